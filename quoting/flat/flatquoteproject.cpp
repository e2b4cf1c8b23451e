/*
 * Builds the description of a flat-sheet job that the quote e-mail and its record use. It reads
 * the entry values, the later choices and the last calculated quote together, so the caller
 * decides the moment the job is captured. Texts used in both the record fields and the
 * specification lines are formed once, which keeps the two in agreement. Only the paper name
 * differs between them.
 */
#include "quoting/flat/flatquoteproject.h"

#include "core/numbertext.h"
#include "quoting/flat/flatsheetvalues.h"

namespace brellow {

namespace {

// An unset colour reads as the screens show it.
QString colourText(const std::optional<QString>& colour) { return colour.value_or(QStringLiteral("null")); }

QString yesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

}  // namespace

QuoteProject flatQuoteProject(const FlatJobValues& job, const QString& emailPaperName)
{
    const FlatSheetSpecs1Values& e = job.entry;
    const FlatSheetSpecs2Values& v = job.choices;
    // A job that was never calculated is described by a default quote: number-up 0, sheets "0",
    // quantity 0 and an empty price text.
    const FlatSheetQuote result = v.quote.value_or(FlatSheetQuote{});

    const QString size = numberQText(e.flatW) + QStringLiteral(" x ") + numberQText(e.flatH);
    // The quantity comes from the calculated quote, so it is the one the price was worked out for.
    const QString quantity = numberQText(result.fsQuantity);
    const QString front = colourText(e.FSfrontColor);
    const QString back = colourText(e.FSbackColor);
    const QString operations = v.AOArray.join(QLatin1Char(','));
    const QString notApplicable = QStringLiteral("N/A");

    QuoteProject p;
    p.recordFields = {
        {QStringLiteral("ProjectType"), QStringLiteral("Flat Sheet")},
        {QStringLiteral("Colors"), QStringLiteral("Front: ") + front + QStringLiteral(", Back: ") + back},
        {QStringLiteral("PaperStock"), e.FSpaperName},
        {QStringLiteral("FinishedSize"), size},
        {QStringLiteral("TrimAndBleedNeeded"), yesNo(e.zeroBleed)},
        {QStringLiteral("AdditionalOperations"), operations},
        {QStringLiteral("Coating"), v.FSCoating},
        {QStringLiteral("ApplyToAll"), notApplicable},
        {QStringLiteral("NumberUp"), QString::number(result.numberOut)},
        {QStringLiteral("NumberOfSheets"), result.sheetsRequired},
        {QStringLiteral("Pages"), notApplicable},
        {QStringLiteral("Quantity"), quantity},
    };
    p.specificationLines = {
        QStringLiteral("Finished Size: ") + size,
        QStringLiteral("Quantity: ") + quantity,
        QStringLiteral("Paper Stock: ") + emailPaperName,
        QStringLiteral("Front Color: ") + front,
        QStringLiteral("Back Color: ") + back,
        QStringLiteral("Coating: ") + v.FSCoating,
    };
    p.additionalOperations = operations;
    p.finalQuote = result.finalQuote;
    // A profit the quote leaves unset is passed on as 0.
    p.profit = result.profit.value_or(0);
    p.FinalQuote = result.FinalQuote;
    return p;
}

}  // namespace brellow
