#pragma once
#include "quoting/email/quotedocument.h"

#include <QList>
#include <QPair>
#include <QString>

namespace brellow {

struct BookletSpecs1Values;
struct BookletSpecs2Values;

// The quiet word under the price on a page count the binding does not print as it is counted
// (the price stays as the calculation gives it): saddle stitching folds sheets of four pages,
// perfect binding glues leaves of two. Empty for a count that prints as counted, and for none.
QString bookletPagesNote(double pages, bool perfectBound);
inline const QString saddlePagesNote = QStringLiteral("Saddle-stitched booklets are printed in multiples of 4 pages");
inline const QString perfectPagesNote = QStringLiteral("Perfect-bound books are printed in an even number of pages");

// A line or a field: its label or name, and its text.
using QuoteLine = QPair<QString, QString>;

// What a booklet quote puts into its e-mail documents and its quote record, taken in one go from
// the booklet's values: the quote e-mail passes these on as they are. Stock names in the lines
// have every "#" read out as "lb."; the record keeps them as stored.
struct BookletQuoteTexts
{
    // "Project Specifications:" in order: finished size, quantity, pages, stocks, colours.
    QList<QuoteLine> projectLines;
    QString coating;                 // "Coating: " line
    QString additionalOperations;    // after "Additional Operations: ", joined with ","
    QString customerPrice;           // the customer's "Price: ": the text FinalQuote shows
    QString quotedPrice, yourCost, profit;  // the broker's copy, whole dollars
    // The record's project fields and prices, in order: ProjectType ... Quantity, QuotedPrice,
    // PriceToBill. MarkUp and the two addresses are the send's own.
    QList<QuoteLine> recordFields;
};

// pagesFieldText: the page-count field as it reads at this moment (the record's Pages is the
// count of the last calculation); finalQuoteText: what FinalQuote shows.
BookletQuoteTexts bookletQuoteTexts(const BookletSpecs1Values& entry, const BookletSpecs2Values& choices,
                                    const QString& pagesFieldText, const QString& finalQuoteText);

// The booklet as the quote e-mail's send takes it: the texts' specification lines (the coating's
// last) and project record fields, with the prices of the last calculation.
QuoteProject bookletQuoteProject(const BookletQuoteTexts& texts, const BookletSpecs2Values& choices);

// A stock's name as the e-mail writes it.
QString emailStockName(QString name);

}  // namespace brellow
