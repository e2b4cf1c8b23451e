#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brellow {

// The rules of the quote history that need no screen: which records the list shows, what the
// details screen shows of one, and the lookup of a quote by its number.

// Field positions of a listing record.
namespace quoteField {
inline constexpr int number = 0, jobType = 1, colors = 2, paperStock = 3, trimSize = 4, additionalOperations = 6,
                     coating = 7, quantity = 9, pages = 10, numberUp = 11, sheetsRequired = 12, quotedPrice = 13,
                     cost = 14, markUp = 15, customerEmail = 17;
}

// The records as the list keeps them, from the parsed listing (quoteListing of the reply): with
// one record or none (no "~~~" in the reply) they stay as they are and none is shown; with more
// their order is reversed and the first, when it has no field at position 1 (the empty piece
// after the final "~~~"), is dropped.
struct ListedQuotes
{
    QList<QStringList> records;  // the class-level quotesArray
    bool shown = false;          // whether the list shows entries for them
};
ListedQuotes listedQuotes(QList<QStringList> parsed);

// A record's field, or the empty text where the record has none.
QString quoteFieldText(const QStringList& record, int position);

// The number an entry opens: its quote number text as a number (NaN for text that is no number).
double entryQuoteNumber(const QString& quoteNum);

// The last record whose field 0, as a number, equals the number; none for NaN.
std::optional<QStringList> findQuote(const QList<QStringList>& records, double number);

// What the details screen shows of a stored quote.
struct QuoteDetailsTexts
{
    QString custEmail, trimSize, paperStock, numberUp, sheetsRequired, frontColors, coating, quantity, pages,
        additionalOperations1, cost, markup, profit, quotedPrice;
};
QuoteDetailsTexts quoteDetailsTexts(const QStringList& record);

// "Quote# " and the number in its shortest text form ("Quote# NaN" for no number).
QString quoteNumText(double number);

}  // namespace brellow
