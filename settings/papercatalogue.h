#pragma once
#include "core/storedvalue.h"
#include "store/storenames.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace brellow {

// The paper stock catalogue as the store `paperpage1` keeps it: the list of stock names
// (paperListKey) and, per stock, a record of four texts under keys formed from its list name.
// The entry screens and the paper picker read it through these names too.

// The catalogue's list of stock names as the screens see it: the entry screen's preselected
// stock, the picker's rows, the catalogue screen's list. The catalogue screen and the settings
// install set it; it is not read back from the store on its own.
class PaperCatalogue : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QStringList& names() const { return m_names; }
    // Replaces the list; namesChanged follows when it differs from the one before.
    void setNames(const QStringList& names);

signals:
    void namesChanged();

private:
    QStringList m_names;
};

struct PaperRecordKeys
{
    QString name;
    QString width;
    QString height;
    QString cost;
};

// The four keys of a stock's record: list name + "Name", "Width", "Height", "Cost".
PaperRecordKeys paperRecordKeys(const QString& stock);

// The catalogue's order: character code by character code (UTF-16 units), so digits come
// before letters and "100# ..." before "50# ...". The entry screens pick stocks by position,
// so this order is part of what a quote means.
void sortPaperStocks(QStringList& stocks);

// Why a typed stock name cannot be saved, or an empty text when it can. The list travels in the
// settings file joined by ",", so a comma would split the stock into entries without records at
// the next start; an empty name would be a row nobody can read; a name longer than the settings
// file allows would make the service refuse the file.
QString stockNameProblem(const QString& name);

// Why a catalogue of this many stocks takes no further one (the settings file's limit), or an
// empty text when it does.
QString catalogueFullProblem(qsizetype stocks);

// The unit of the catalogue's sheet sizes under the stored unit preference: "mm" when it is
// "metric" (the calculations then read the sizes as millimetres), else "in".
QString sheetSizeUnit(const StoredValue& unitPreference);

// A row's second line: "12 × 18 in · $0.00" from the record's texts as stored, in the unit given.
// A stock with no record (a name split at a comma by an older file) says so.
QString paperStockSummary(const StoredValue& width, const StoredValue& height, const StoredValue& cost,
                          const QString& unit);

}  // namespace brellow
