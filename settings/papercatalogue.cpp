/*
 * Holds the rules for stock names, their order and their display, with one object that keeps the
 * current list and signals its changes. The other functions work from their arguments alone and
 * open no store. Those that look for a problem return a finished message, or an empty text when
 * the caller may go on.
 */
#include "settings/papercatalogue.h"

#include "core/numbertext.h"
#include "store/settingsfilerules.h"

#include <algorithm>
#include <cmath>

namespace brellow {

void PaperCatalogue::setNames(const QStringList& names)
{
    // Order counts in this comparison, so the same names in another order are a change and are
    // signalled.
    if (names == m_names)
        return;
    m_names = names;
    emit namesChanged();
}

PaperRecordKeys paperRecordKeys(const QString& stock)
{
    // Nothing separates the name from the suffix: the stock "Bond" has its width under
    // "BondWidth".
    return {stock + QStringLiteral("Name"), stock + QStringLiteral("Width"), stock + QStringLiteral("Height"),
            stock + QStringLiteral("Cost")};
}

void sortPaperStocks(QStringList& stocks)
{
    std::sort(stocks.begin(), stocks.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

QString catalogueFullProblem(qsizetype stocks)
{
    // The count is the one before the addition, so a catalogue one short of the limit still takes
    // a stock.
    if (stocks < qsizetype(settingsfile::maxStocks))
        return {};
    return QStringLiteral("The catalogue holds at most %1 stocks: delete one before adding another. Nothing was saved.")
        .arg(settingsfile::maxStocks);
}

QString stockNameProblem(const QString& name)
{
    // Trimming serves this test only; the name itself is left as typed.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Give the stock a name. Nothing was saved.");
    if (name.contains(QLatin1Char(',')))
        return QStringLiteral("A stock name cannot contain a comma. Nothing was saved.");
    // The service refuses a settings file with a longer name: no installation would get it.
    if (!settingsfile::isAcceptableStockName(name.toUtf8().toStdString()))
        return QStringLiteral("A stock name can be at most %1 characters long. Nothing was saved.")
            .arg(settingsfile::maxStockNameLength);
    return {};
}

namespace {

QString costText(const StoredValue& cost)
{
    const QString text = toText(cost);
    const double value = textToNumber(text);
    // A text that reads as no number is shown as it stands, without a dollar sign.
    if (std::isnan(value) || isAbsent(cost))
        return text;
    // Cents at least, more digits only when the shop priced a sheet finer than a cent.
    const QString shortest = numberQText(value);
    const qsizetype dot = shortest.indexOf(QLatin1Char('.'));
    // 0.125 has three decimals and shows as $0.125, while 0.5 goes on to the line below and shows
    // as $0.50. Exponent forms take two decimals as well.
    if (dot >= 0 && shortest.size() - dot - 1 > 2 && !shortest.contains(QLatin1Char('e')))
        return QStringLiteral("$") + shortest;
    return QStringLiteral("$") + QString::number(value, 'f', 2);
}

}  // namespace

QString sheetSizeUnit(const StoredValue& unitPreference)
{
    return isText(unitPreference, metricUnits) ? QStringLiteral("mm") : QStringLiteral("in");
}

QString paperStockSummary(const StoredValue& width, const StoredValue& height, const StoredValue& cost,
                          const QString& unit)
{
    // One value on record is enough to build the full line.
    if (isAbsent(width) && isAbsent(height) && isAbsent(cost))
        return QStringLiteral("No size or cost on record");
    return toText(width) + QStringLiteral(" \u00D7 ") + toText(height) + QLatin1Char(' ') + unit
           + QStringLiteral(" \u00B7 ") + costText(cost);
}

}  // namespace brellow
