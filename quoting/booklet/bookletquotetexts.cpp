/*
 * Turns the booklet's entry values, choices and last calculation into the texts of its quote
 * e-mail and quote record. bookletQuoteTexts gathers them in one pass, and bookletQuoteProject
 * then reshapes that result for the send, going back to the calculation for the numeric prices.
 * Both therefore need the same choices, or texts and prices would come from different
 * calculations. The page note stands apart and depends on its two arguments alone.
 */
#include "quoting/booklet/bookletquotetexts.h"

#include "core/numbertext.h"
#include "quoting/booklet/bookletjobvalues.h"

#include <cmath>

namespace brellow {

namespace {

QString number(double value) { return numberQText(value); }

// Stands in for a colour or coating that is unset, in the e-mail lines and the record alike.
const QString null = QStringLiteral("null");

}  // namespace

// The remainder decides: 6 pages leave 2 over a sheet of four, so saddle stitching gets its note,
// while perfect binding gets none.
QString bookletPagesNote(double pages, bool perfectBound)
{
    // A NaN remainder compares unequal to 0, so without this test an unreadable count would bring
    // up the note.
    if (!std::isfinite(pages) || pages <= 0)
        return QString();
    if (perfectBound)
        return std::fmod(pages, 2) != 0 ? perfectPagesNote : QString();
    return std::fmod(pages, 4) != 0 ? saddlePagesNote : QString();
}

// Taken by value because replace edits in place: "80# Gloss" becomes "80lb. Gloss" and the
// caller's name keeps its "#".
QString emailStockName(QString name) { return name.replace(QLatin1Char('#'), QStringLiteral("lb.")); }

BookletQuoteTexts bookletQuoteTexts(const BookletSpecs1Values& e, const BookletSpecs2Values& v,
                                    const QString& pagesFieldText, const QString& finalQuoteText)
{
    // Before any calculation the default quote gives zero counts and prices.
    const BookletQuote q = v.quote.value_or(BookletQuote{});
    const QString size = number(e.bookletW) + QStringLiteral(" x ") + number(e.bookletH);
    const QString coverColor = e.coverColorName.value_or(null);
    const QString insideColor = e.insideColorName.value_or(null);
    // Tests for null, not empty: leaving the quote screen sets a null text, while an empty one
    // would pass through unchanged.
    const QString coating = v.FSCoating.isNull() ? null : v.FSCoating;
    const QString operations = v.AOArray.join(QLatin1Char(','));
    // For a priced booklet this gives back the shop's price: 1590 less a profit of 590 is 1000.
    // Widening first keeps the subtraction from overflowing 32 bits.
    const QString cost = number(double(std::int64_t(q.finalQuote) - q.profit));

    BookletQuoteTexts t;
    t.projectLines = {
        {QStringLiteral("Finished Size: "), size},
        {QStringLiteral("Quantity: "), number(q.bookletQuantity)},
        {QStringLiteral("Number of Pages: "), pagesFieldText},
        {QStringLiteral("Cover Stock: "), emailStockName(e.coverPaperName)},
        {QStringLiteral("Inside Stock: "), emailStockName(e.insidePaperName)},
        {QStringLiteral("Cover Color: "), coverColor},
        {QStringLiteral("Inside Pages Color: "), insideColor},
    };
    t.coating = coating;
    t.additionalOperations = operations;
    t.customerPrice = finalQuoteText;
    t.quotedPrice = number(q.finalQuote);
    t.yourCost = cost;
    t.profit = number(q.profit);
    // bookletQuoteProject picks out the two prices by these exact names, so a rename here must be
    // made there too.
    t.recordFields = {
        {QStringLiteral("ProjectType"), QStringLiteral("Booklet")},
        {QStringLiteral("Colors"), QStringLiteral("Cover: ") + coverColor + QStringLiteral(", Inside: ") + insideColor},
        {QStringLiteral("PaperStock"),
         QStringLiteral("Cover: ") + e.coverPaperName + QStringLiteral(", Inside: ") + e.insidePaperName},
        {QStringLiteral("FinishedSize"), size},
        {QStringLiteral("TrimAndBleedNeeded"), QStringLiteral("N/A")},
        {QStringLiteral("AdditionalOperations"), operations},
        {QStringLiteral("Coating"), coating},
        {QStringLiteral("ApplyToAll"), v.applyToAll ? QStringLiteral("Yes") : QStringLiteral("No")},
        {QStringLiteral("NumberUp"), number(q.numberOut)},
        {QStringLiteral("NumberOfSheets"), q.sheetsRequired},
        {QStringLiteral("Pages"), number(q.bookletPages)},
        {QStringLiteral("Quantity"), number(q.bookletQuantity)},
        {QStringLiteral("QuotedPrice"), number(q.finalQuote)},
        {QStringLiteral("PriceToBill"), cost},
    };
    return t;
}

QuoteProject bookletQuoteProject(const BookletQuoteTexts& texts, const BookletSpecs2Values& choices)
{
    const BookletQuote q = choices.quote.value_or(BookletQuote{});
    QuoteProject p;
    // The record's prices come from the calculation itself: the send adds them.
    for (const QuoteLine& field : texts.recordFields)
        if (field.first != QLatin1String("QuotedPrice") && field.first != QLatin1String("PriceToBill"))
            p.recordFields.append(field);
    // Each label already ends in its own colon and space.
    for (const QuoteLine& line : texts.projectLines)
        p.specificationLines.append(line.first + line.second);
    p.specificationLines.append(QStringLiteral("Coating: ") + texts.coating);
    p.additionalOperations = texts.additionalOperations;
    p.finalQuote = q.finalQuote;
    p.profit = q.profit;
    p.FinalQuote = texts.customerPrice;
    return p;
}

}  // namespace brellow
