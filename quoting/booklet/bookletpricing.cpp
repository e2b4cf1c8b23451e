#include "quoting/booklet/bookletpricing.h"

#include "quoting/pricetexts.h"
#include "quoting/pricingmath.h"

#include <cmath>

namespace brellow {

namespace {

// A large cover sheet makes one book cost more by this factor.
constexpr double largeSheetFactor = 1.3;
// Least paper and printing cost of one book, before the large-sheet factor.
constexpr double minimumBookCost = 0.75;

// The error result: a price that cannot be trusted is never shown as one.
BookletQuote failed(const BookletQuote& r) { return pricing::errorResult(r, QStringLiteral("ERROR")); }

// A negative count can only come from a sheet narrower than its two margins: nothing fits there.
double placed(double count) { return count < 0 ? 0 : count; }

bool singleOrNone(double count) { return count == 0 || count == 1; }

struct Counts
{
    double out1X, out1Y, out2X, out2Y;
};

// The layout behind the winning candidate: out1 lays the unit's width down the sheet's height,
// out2 along its width; out3 and out4 are sums, except an exact fit, which is one unit.
BookletImposition imposition(int winner, std::int32_t numberOut, bool exactFit, const Counts& c)
{
    BookletImposition i;
    if (numberOut <= 0)
        return i;
    switch (winner) {
    case 0:
        i.kind = BookletImposition::Kind::Grid;
        i.turned = true;
        i.across = int(c.out1Y);
        i.down = int(c.out1X);
        break;
    case 1:
        i.kind = BookletImposition::Kind::Grid;
        i.across = int(c.out2X);
        i.down = int(c.out2Y);
        break;
    case 3:
        i.kind = exactFit && numberOut == 1 ? BookletImposition::Kind::ExactFit : BookletImposition::Kind::Count;
        break;
    default:
        i.kind = BookletImposition::Kind::Count;
        break;
    }
    if (i.kind == BookletImposition::Kind::ExactFit)
        i.across = i.down = 1;
    return i;
}

}  // namespace

BookletCoverSheet bookletCoverSheet(const BookletJob& job, const GeneralPricing& general)
{
    if (general.metric)
        return {job.coverPaperWidth / pricing::millimetresPerInch, job.coverPaperHeigt / pricing::millimetresPerInch};
    return {job.coverPaperWidth, job.coverPaperHeigt};
}

BookletCoverSheet bookletCoverSheet(const BookletJob& job, const StoreView& stores)
{
    return bookletCoverSheet(job, readGeneralPricing(stores));
}

BookletQuote priceBooklet(const BookletJob& job, const BookletCoverSheet& sheet, const PricingTables& tables)
{
    BookletQuote r;
    const double W = job.bookletW;
    const double H = job.bookletH;
    const double SW = sheet.width;
    const double SH = sheet.height;
    const double M = tables.general.sheetMargin;
    const double B = tables.general.bleedAmount;
    const double P = job.pages;
    const double Q = job.quantity;
    const bool perfect = job.perfectBindSwitch;
    r.bookletQuantity = Q;
    r.bookletPages = P;

    // Saddle stitching lays out spreads of two pages side by side, perfect binding single pages.
    const double w = perfect ? W : 2 * W;
    const double out1X = placed(std::floor((SH - 2 * M) / (w + 2 * B)));
    const double out1Y = placed(std::floor((SW - 2 * M) / (H + 2 * B)));
    const double out2X = placed(std::floor((SW - 2 * M) / (w + 2 * B)));
    const double out2Y = placed(std::floor((SH - 2 * M) / (H + 2 * B)));
    double out[4] = {out1X * out1Y, out2X * out2Y, out1X + out1Y, out2X + out2Y};
    if (singleOrNone(out1X) || singleOrNone(out1Y))
        out[2] = 0;
    if (singleOrNone(out2X) || singleOrNone(out2Y))
        out[3] = 0;
    // A unit of exactly the sheet's size fits once, without margin or bleed.
    const bool exactFit = perfect ? (H == SH && W == SW) || (W == SH && H == SW)
                                  : (2 * H == SH && W == SW) || (2 * W == SH && H == SW) || (H == SH && 2 * W == SW)
                                        || (W == SH && 2 * H == SW);
    if (exactFit)
        out[3] = 1;

    // The first candidate not smaller than any other; none qualifies when one of them is NaN.
    double best = 0;
    int winner = -1;
    for (int i = 0; i < 4; ++i) {
        bool largest = true;
        for (int j = 0; j < 4; ++j)
            largest = largest && (i == j || out[i] >= out[j]);
        if (largest) {
            best = out[i];
            winner = i;
            break;
        }
    }
    const auto numberOut = pricing::wholeCount(best);
    if (!numberOut)
        return failed(r);
    r.numberOut = *numberOut;
    r.nothingFits = r.numberOut == 0;
    r.imposition = imposition(winner, r.numberOut, exactFit, {out1X, out1Y, out2X, out2Y});
    r.imposition.pagesPerUnit = perfect ? 1 : 2;
    r.imposition.unitWidth = w;
    r.imposition.unitHeight = H;
    r.imposition.sheetWidth = SW;
    r.imposition.sheetHeight = SH;
    r.imposition.margin = M;
    r.imposition.bleed = B;
    const double n = r.numberOut;

    const bool large = pricing::isLargeSheet(SW);
    const double sheetSetup = large ? pricing::largeSheetSetup : 0;

    // Every sheet is printed on both sides, whether the booklet is made in-line or not.
    r.totalCoverCost = (job.coverColorCost * 2 + job.coverPaperCost) / n;
    r.totalInsideCost = (job.insideColorCost * 2 + job.insidePaperCost) / n;
    const double C = r.totalCoverCost;
    const double I = r.totalInsideCost;

    // One book: the cover's positions at the cover's cost, the rest at the inside cost.
    double book;
    if (P >= 8)
        book = perfect ? (C - I) * 2 + I * (P / 2) : C - I + I * (P / 4);
    else if (P == 4)
        book = C;
    else
        book = pricing::notANumber;
    if (book < minimumBookCost)
        book = minimumBookCost;
    if (large)
        book = book * largeSheetFactor;

    // Press sheets for the run; with nothing out there are none and the job is an error below.
    if (r.numberOut != 0) {
        const double run = perfect ? pricing::roundHalfUp(P / 2 / n) * Q : P / 4 / n * Q;
        const auto sheets = std::isfinite(run) ? pricing::wholeCount(run) : std::nullopt;
        if (!sheets)
            return failed(r);
        r.sheets = *sheets;
    }
    r.sheetsRequired = countText(r.sheets);
    const double N = r.sheets;

    const double material = book * Q;

    const UpCharge up = upCharge(tables.bookletRanges, N);
    r.UpChargeSetup = up.setup;

    // Operations: coating, variable data, binding, lamination; each adds its set-up, then its units.
    double operations = 0;
    if (const auto coating = coatingOperation(job.FSCoating))
        operations = pricing::withOperation(operations, tables.operations[*coating], job.applyToAll ? N : Q);
    if (job.variableSwitch) {
        operations = pricing::withOperation(operations, tables.operations[Operation::VariableData], Q);
        r.AOArray.append(QStringLiteral("Variable Data"));
    }
    operations = pricing::withOperation(operations, perfect ? tables.perfectBind : tables.saddleStitch, Q);
    if (perfect)
        r.AOArray.append(QStringLiteral("Perfect Binding"));
    if (job.laminationSwitch) {
        operations = pricing::withOperation(operations, tables.operations[Operation::Lamination], Q);
        r.AOArray.append(QStringLiteral("Lamination"));
    }

    const auto quote = pricing::shopPrice(((material + up.amount) + operations) + sheetSetup);
    if (!quote)
        return failed(r);
    r.Quote = *quote;

    // MarkUp is read with the other settings, at the moment of the calculation.
    const auto finalQuote = pricing::markedUp(r.Quote, tables.general.markUp);
    if (!finalQuote)
        return failed(r);
    r.finalQuote = *finalQuote;

    if (r.numberOut == 0)
        return failed(r);

    const std::int64_t profit = std::int64_t(r.finalQuote) - r.Quote;
    if (!pricing::fitsCount(profit))
        return failed(r);
    r.priced = true;
    r.profit = std::int32_t(profit);
    r.FinalQuote = dollarText(r.finalQuote);
    r.pricePerSheet = dollarText(double(r.Quote) / N);
    return r;
}

BookletQuote priceBooklet(const BookletJob& job, const BookletCoverSheet& sheet, const StoreView& stores)
{
    return priceBooklet(job, sheet, readPricingTables(stores));
}

}  // namespace brellow
