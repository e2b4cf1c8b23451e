#include "quoting/flat/flatpricing.h"

#include "quoting/pricetexts.h"
#include "quoting/pricingmath.h"

#include <algorithm>
#include <cmath>

namespace brellow {

namespace {

// A large sheet's cost is raised by this factor.
constexpr double extraLargeFactor = 1.35;

// The error result: a price that cannot be trusted is never shown as one.
FlatSheetQuote failed(const FlatSheetQuote& r, FlatPricingFailure why)
{
    FlatSheetQuote out = pricing::errorResult(r, QStringLiteral("Error"));
    out.failure = why;
    return out;
}

// Why a value gives no price: it is no number at all, or too large; the two call for different mends.
FlatPricingFailure unpriceable(double value, FlatPricingFailure whenNaN)
{
    return std::isnan(value) ? whenNaN : FlatPricingFailure::TooLarge;
}

// A negative count can only come from a sheet narrower than its two margins: nothing fits there.
std::int64_t placed(std::int32_t count) { return std::max<std::int32_t>(count, 0); }

bool singleOrNone(std::int64_t count) { return count == 0 || count == 1; }

}  // namespace

FlatSheetLayout flatSheetLayout(const FlatSheetJob& job, const GeneralPricing& general)
{
    double W = job.FSpaperWidth;
    double H = job.FSpaperHeigt;
    if (general.metric) {
        W = W / pricing::millimetresPerInch;
        H = H / pricing::millimetresPerInch;
    }
    double B = 0;
    double M = 0;
    if (!job.zeroBleed) {
        B = general.bleedAmount;
        M = general.sheetMargin;
    }
    // A piece that shares an edge length with the sheet is cut from it without bleed or margin.
    if (job.flatH == H || job.flatW == W || job.flatW == H || job.flatH == W) {
        B = 0;
        M = 0;
    }
    return {W, H, B, M};
}

FlatSheetLayout flatSheetLayout(const FlatSheetJob& job, const StoreView& stores)
{
    return flatSheetLayout(job, readGeneralPricing(stores));
}

FlatSheetQuote priceFlatSheet(const FlatSheetJob& job, const FlatSheetLayout& layout, const PricingTables& tables)
{
    FlatSheetQuote r;
    const double W = layout.sheetWidth;
    const double H = layout.sheetHeight;
    const double B = layout.myBleed;
    const double M = layout.myMargin;
    const double w = job.flatW;
    const double h = job.flatH;

    // Extra-large sheets are told by their width alone.
    const bool extraLarge = pricing::isLargeSheet(W);
    const double largeSheetSetup = extraLarge ? pricing::largeSheetSetup : 0;

    const double quantity = job.quantity;
    r.fsQuantity = quantity;

    double sheetCost = (job.FSfrontClick + job.FSbackClick) + job.FSpaperCost;
    if (extraLarge)
        sheetCost = sheetCost * extraLargeFactor;

    // Pieces across and down, upright (1) and turned (2).
    const auto across1 = pricing::wholeCount((W - 2 * M) / (w + 2 * B));
    const auto down1 = pricing::wholeCount((H - 2 * M) / (h + 2 * B));
    const auto across2 = pricing::wholeCount((W - 2 * M) / (h + 2 * B));
    const auto down2 = pricing::wholeCount((H - 2 * M) / (w + 2 * B));
    if (!across1 || !down1 || !across2 || !down2)
        return failed(r, FlatPricingFailure::TooLarge);
    const std::int64_t x1 = placed(*across1), y1 = placed(*down1);
    const std::int64_t x2 = placed(*across2), y2 = placed(*down2);

    // The first candidate at least as large as every other wins, so a tie keeps the upright layout.
    const std::int64_t a = x1 * y1;
    const std::int64_t b = x2 * y2;
    const std::int64_t c = singleOrNone(x1) || singleOrNone(y1) ? 0 : x1 + y1;
    std::int64_t d = singleOrNone(x2) || singleOrNone(y2) ? 0 : x2 + y2;
    if ((w == W && h == H) || (w == H && h == W))
        d = 1;
    std::int64_t numberUp;
    bool turned;
    if (a >= b && a >= c && a >= d) {
        numberUp = a;
        turned = false;
        r.gridLayout = true;
    } else if (b >= a && b >= c && b >= d) {
        numberUp = b;
        turned = true;
        r.gridLayout = true;
    } else if (c >= a && c >= b && c >= d) {
        numberUp = c;
        turned = false;
    } else {
        numberUp = d;
        turned = true;
    }
    // What was decided is kept for the job details' drawing of the sheet.
    r.orientation = turned ? PieceOrientation::Turned : PieceOrientation::Upright;
    r.across = std::int32_t(turned ? x2 : x1);
    r.down = std::int32_t(turned ? y2 : y1);
    if (!pricing::fitsCount(numberUp))
        return failed(r, FlatPricingFailure::TooLarge);
    r.numberOut = std::int32_t(numberUp);

    // With nothing up the count stays 0 and the job is reported as an error below.
    if (numberUp != 0) {
        const double rounded = std::ceil(quantity / double(numberUp));
        const auto sheets = std::isfinite(rounded) ? pricing::wholeCount(rounded) : std::nullopt;
        if (!sheets)
            return failed(r, unpriceable(rounded, FlatPricingFailure::NoNumber));
        r.sheets = *sheets;
    }
    r.sheetsRequired = countText(r.sheets);
    const double sheets = r.sheets;

    const double paperAndClicks = sheetCost * sheets;

    const UpCharge up = upCharge(tables.flatRanges, sheets);
    r.UpChargeSetup = up.setup;

    // Extra operations: the coating first, then the switched-on operations in a fixed order.
    double operations = 0;
    if (const auto coating = coatingOperation(job.FSCoating))
        operations = pricing::withOperation(operations, tables.operations[*coating], sheets);
    if (job.variableSwitch) {
        operations = pricing::withOperation(operations, tables.operations[Operation::VariableData], quantity);
        r.AOArray.append(QStringLiteral("Variable Data"));
    }
    if (job.foldingSwitch) {
        operations = pricing::withOperation(operations, tables.operations[Operation::Folding], sheets);
        r.AOArray.append(QStringLiteral("Folding"));
    }
    if (job.laminationSwitch) {
        operations = pricing::withOperation(operations, tables.operations[Operation::Lamination], sheets);
        r.AOArray.append(QStringLiteral("Lamination"));
    }

    const double cost = ((paperAndClicks + up.amount) + operations) + largeSheetSetup;
    const auto quote = pricing::shopPrice(cost);
    if (!quote) {
        // No number: from the job's own values if one of them is none, else from the settings.
        const bool jobHasNoNumber = std::isnan(sheetCost) || std::isnan(quantity);
        return failed(r,
                      unpriceable(cost, jobHasNoNumber ? FlatPricingFailure::NoNumber : FlatPricingFailure::Settings));
    }
    r.Quote = *quote;

    // MarkUp is read with the other settings, at the moment of the calculation.
    const auto finalQuote = pricing::markedUp(r.Quote, tables.general.markUp);
    if (!finalQuote)
        return failed(r, unpriceable(tables.general.markUp, FlatPricingFailure::Settings));
    r.finalQuote = *finalQuote;

    // Nothing up still leaves the quoted price of the empty run in finalQuote.
    if (r.numberOut == 0) {
        const bool sized = !std::isnan(w) && !std::isnan(h) && !std::isnan(W) && !std::isnan(H);
        return failed(r, sized ? FlatPricingFailure::NothingFits : FlatPricingFailure::NoNumber);
    }

    if ((H >= h && W >= w) || (H >= w && W >= h)) {
        const std::int64_t profit = std::int64_t(r.finalQuote) - r.Quote;
        if (!pricing::fitsCount(profit))
            return failed(r, FlatPricingFailure::TooLarge);
        r.profit = std::int32_t(profit);
    }
    r.priced = true;
    r.FinalQuote = dollarText(r.finalQuote);
    r.pricePerSheet = dollarText(double(r.Quote) / sheets);
    return r;
}

QString flatPricingFailureText(FlatPricingFailure failure)
{
    switch (failure) {
    case FlatPricingFailure::None: break;
    case FlatPricingFailure::NothingFits: return QStringLiteral("nothing fits on this sheet");
    case FlatPricingFailure::TooLarge: return QStringLiteral("the numbers are too large to price");
    case FlatPricingFailure::NoNumber: return QStringLiteral("the stock, a size or the quantity is not a number");
    case FlatPricingFailure::Settings: return QStringLiteral("the shop's pricing settings give no price for it");
    }
    return QString();
}

FlatSheetQuote priceFlatSheet(const FlatSheetJob& job, const FlatSheetLayout& layout, const StoreView& stores)
{
    return priceFlatSheet(job, layout, readPricingTables(stores));
}

}  // namespace brellow
