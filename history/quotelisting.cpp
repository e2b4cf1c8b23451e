/*
 * Turns parsed quote records into display order, finds one by number and builds its labelled
 * texts. Fields are read by position and stay text except where a number is compared or
 * subtracted. A position beyond the record's end reads as empty, so a short record gives bare
 * labels.
 */
#include "history/quotelisting.h"

#include "core/numbertext.h"
#include "core/storedvalue.h"

#include <algorithm>
#include <cmath>

namespace brellow {

ListedQuotes listedQuotes(QList<QStringList> parsed)
{
    ListedQuotes out;
    if (parsed.size() < 2) {
        out.records = std::move(parsed);
        return out;
    }
    std::reverse(parsed.begin(), parsed.end());
    // A reply that ends with the record separator parses to a trailing near-empty entry, which the
    // reversal has moved to the front. Two quotes thus arrive as three entries and leave as two.
    // Only this entry is tested; short records elsewhere stay.
    if (parsed.first().size() < 2)
        parsed.removeFirst();
    out.records = std::move(parsed);
    out.shown = true;
    return out;
}

QString quoteFieldText(const QStringList& record, int position)
{
    return record.value(position);
}

double entryQuoteNumber(const QString& quoteNum)
{
    return textToNumber(quoteNum);
}

std::optional<QStringList> findQuote(const QList<QStringList>& records, double number)
{
    std::optional<QStringList> found;
    // Compared as numbers, so differently written texts of equal value match, while NaN matches
    // nothing. In the order listedQuotes() gives, the last match is the one earliest in the reply.
    for (const QStringList& record : records)
        if (textToNumber(quoteFieldText(record, quoteField::number)) == number)
            found = record;  // the last match prevails
    return found;
}

QuoteDetailsTexts quoteDetailsTexts(const QStringList& r)
{
    using namespace quoteField;
    const auto f = [&r](int position) { return quoteFieldText(r, position); };
    QuoteDetailsTexts t;
    t.custEmail = f(customerEmail);
    t.trimSize = QStringLiteral("Trim Size: ") + f(trimSize);
    t.paperStock = QStringLiteral("Paper: ") + f(paperStock);
    t.numberUp = QStringLiteral("Number Up: ") + f(numberUp);
    t.sheetsRequired = QStringLiteral("Sheets Required: ") + f(sheetsRequired);
    t.frontColors = QStringLiteral("Colors: ") + f(colors);
    t.coating = QStringLiteral("Coating: ") + f(coating);
    t.quantity = QStringLiteral("Quantity: ") + f(quantity);
    t.pages = f(jobType) == QLatin1String("Booklet") ? QStringLiteral("Pages: ") + f(pages) : QString();
    t.additionalOperations1 = f(additionalOperations);
    t.cost = QStringLiteral("Cost: ") + f(cost);
    t.markup = QStringLiteral("Mark Up: ") + f(markUp) + QLatin1Char('%');
    // Not rounded: 110.7 and 100 give 10.700000000000003.
    t.profit = QStringLiteral("Profit: ") + numberQText(textToNumber(f(quotedPrice)) - textToNumber(f(cost)));
    t.quotedPrice = QLatin1Char('$') + f(quotedPrice);
    return t;
}

QString quoteNumText(double number)
{
    return QStringLiteral("Quote# ") + numberQText(number);
}

}  // namespace brellow
