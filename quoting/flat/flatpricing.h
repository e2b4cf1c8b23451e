#pragma once
#include "quoting/pricingtables.h"
#include "quoting/printchoices.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <optional>

namespace brellow {

// A flat-sheet job as the entry and quote screens describe it.
struct FlatSheetJob
{
    double flatW = 0, flatH = 0;                  // finished size
    double FSpaperWidth = 0, FSpaperHeigt = 0;    // the stock's sheet, as its record holds it
    double FSpaperCost = 0;                       // per sheet
    double FSfrontClick = 0, FSbackClick = 0;     // per printed side of a sheet
    bool zeroBleed = false;
    double quantity = 0;                          // number of the quantity text
    Coating FSCoating = Coating::None;
    bool variableSwitch = false, foldingSwitch = false, laminationSwitch = false;
};

// The working sheet and allowances, fixed when the quote screen opens.
struct FlatSheetLayout
{
    double sheetWidth, sheetHeight;  // in inches: the stock's size, divided by 25.4 in metric mode
    double myBleed, myMargin;
};

// Working sheet size, bleed and margin: the stock's size (converted from millimetres in metric
// mode, always from the record's own values so reopening never converts twice); bleed and margin
// from the general settings unless the job asks for none or the piece shares an edge length with
// the sheet.
FlatSheetLayout flatSheetLayout(const FlatSheetJob& job, const GeneralPricing& general);
FlatSheetLayout flatSheetLayout(const FlatSheetJob& job, const StoreView& stores);

// How a piece lies on the sheet: upright keeps its width along the sheet's width.
enum class PieceOrientation { Upright, Turned };

// Why a job was not priced, so the broker is told what to change.
enum class FlatPricingFailure {
    None,         // priced
    NothingFits,  // no piece fits on the sheet with its bleed and margin
    TooLarge,     // a count or an amount does not fit the whole numbers a price is made of
    NoNumber,     // the piece's or the sheet's size, the quantity or the stock's cost is not a number
    Settings,     // the shop's pricing settings give no price (a setting that is no number, a gap in the ranges)
};

// The reason as the quote screen words it: "nothing fits on this sheet".
QString flatPricingFailureText(FlatPricingFailure failure);

struct FlatSheetQuote
{
    // False when FinalQuote shows "Error": nothing fits, or the price is no number or out of range.
    bool priced = false;
    FlatPricingFailure failure = FlatPricingFailure::None;  // why not, when not priced
    std::int32_t numberOut = 0;  // pieces per sheet
    // The layout the number-up was taken from: the orientation that won, with its pieces across
    // the sheet's width and down its height. When the number-up came from a sum of the two counts
    // rather than their product, the pieces form no grid (gridLayout false).
    PieceOrientation orientation = PieceOrientation::Upright;
    std::int32_t across = 0, down = 0;
    bool gridLayout = false;
    double fsQuantity = 0;
    std::int32_t sheets = 0;
    QString sheetsRequired = QStringLiteral("0");  // the sheet count as text
    std::int32_t Quote = 0;      // the shop's price to the broker, whole dollars
    std::int32_t finalQuote = 0; // the quoted price after mark-up
    // finalQuote − Quote; nullopt when it keeps the previous calculation's value (a layout that
    // fits although the sheet is smaller than the piece, possible only with negative allowances).
    std::optional<std::int32_t> profit;
    QString FinalQuote;                    // "$217" or "Error"
    std::optional<QString> pricePerSheet;  // "$3.2291666666666665"; nullopt: keeps its previous text
    QStringList AOArray;                   // extra operations charged, coatings not listed
    double UpChargeSetup = std::numeric_limits<double>::quiet_NaN();  // set-up of the range used; NaN: none
};

// The layout and price of a flat-sheet job.
FlatSheetQuote priceFlatSheet(const FlatSheetJob& job, const FlatSheetLayout& layout, const PricingTables& tables);
// Reads the settings at this moment, then prices.
FlatSheetQuote priceFlatSheet(const FlatSheetJob& job, const FlatSheetLayout& layout, const StoreView& stores);

}  // namespace brellow
