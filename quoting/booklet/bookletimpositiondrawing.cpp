/*
 * Turns a quote's imposition figures into rectangles for a sheet diagram, in the imposition's own
 * length unit with the origin at the sheet's corner. The drawing is filled in stages and returned
 * early where a stage does not apply: unusable sizes, an exact fit, no grid, or too many units to
 * draw. fittedTo scales the result into a box, and the caption puts the same flags and counts into
 * words.
 */
#include "quoting/booklet/bookletimpositiondrawing.h"

#include "core/numbertext.h"

#include <cmath>
#include <initializer_list>

namespace brellow {

namespace {

// NaN makes comparisons such as W <= 0 false, so it would slip past the range checks without this
// test.
bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

QRectF scaled(const QRectF& r, double scale, const QPointF& offset)
{
    // The offset is added after scaling, so it is measured in the target's units.
    return QRectF(r.x() * scale + offset.x(), r.y() * scale + offset.y(), r.width() * scale, r.height() * scale);
}

// The pages of one unit: a spread holds two pages side by side along the spread's width, which
// runs across the sheet (splitAcross) or down it.
void appendPages(QList<QRectF>& pages, const QRectF& unit, int pagesPerUnit, bool splitAcross)
{
    if (pagesPerUnit != 2) {
        pages.append(unit);
        return;
    }
    if (splitAcross) {
        const double half = unit.width() / 2;
        pages.append(QRectF(unit.x(), unit.y(), half, unit.height()));
        pages.append(QRectF(unit.x() + half, unit.y(), half, unit.height()));
    } else {
        const double half = unit.height() / 2;
        pages.append(QRectF(unit.x(), unit.y(), unit.width(), half));
        pages.append(QRectF(unit.x(), unit.y() + half, unit.width(), half));
    }
}

}  // namespace

BookletImpositionDrawing bookletImpositionDrawing(const BookletQuote& quote)
{
    BookletImpositionDrawing d;
    const BookletImposition& i = quote.imposition;
    const double W = i.sheetWidth, H = i.sheetHeight, M = i.margin, B = i.bleed;
    if (!finite({W, H, M, B, i.unitWidth, i.unitHeight}) || W <= 0 || H <= 0)
        return d;
    d.drawable = true;
    d.sheet = QRectF(0, 0, W, H);
    d.printable = QRectF(M, M, W - 2 * M, H - 2 * M);
    d.turned = i.turned;
    // Counts pages, not units: 4 out with 2 pages per unit gives 8.
    d.pagesPerSide = quote.numberOut > 0 ? quote.numberOut * i.pagesPerUnit : 0;

    if (i.kind == BookletImposition::Kind::ExactFit) {
        // The unit is the sheet itself; its pages lie along the side that holds two of them.
        d.exactFit = true;
        d.across = d.down = 1;
        d.block = d.sheet;
        d.bleeds.append(d.sheet);
        d.units.append(d.sheet);
        // The sheet's width is two pages' width or two pages' height: the pages lie across it.
        const double pageW = i.unitWidth / 2;
        // For a 17 by 11 spread, a sheet 17 wide matches the first test and splits across into two
        // 8.5 by 11 pages. A sheet 11 wide matches neither 17 nor 22 and splits down its 17 side.
        appendPages(d.pages, d.sheet, i.pagesPerUnit, W == 2 * pageW || W == 2 * i.unitHeight);
        return d;
    }
    // Any other kind, or a grid lacking rows or columns, keeps only the sheet, the printable area
    // and the page count.
    d.grid = i.kind == BookletImposition::Kind::Grid && i.across > 0 && i.down > 0;
    if (!d.grid)
        return d;
    d.across = i.across;
    d.down = i.down;

    // A unit's cell is its finished size with the bleed on every edge, in the orientation that won.
    const double unitW = d.turned ? i.unitHeight : i.unitWidth;
    const double unitH = d.turned ? i.unitWidth : i.unitHeight;
    const double cellW = unitW + 2 * B;
    const double cellH = unitH + 2 * B;
    const double blockW = cellW * d.across;
    const double blockH = cellH * d.down;
    // Centred in the printable area. On a 19 by 13 sheet with margin 0.5, two 8.5 by 11 units
    // across with bleed 0.125 make a 17.5 by 11.25 block, placed at 0.75, 0.875.
    d.block = QRectF(d.printable.center().x() - blockW / 2, d.printable.center().y() - blockH / 2, blockW, blockH);
    // Widened before multiplying, as 100,000 by 100,000 would overflow 32 bits. Past the limit the
    // block alone stands for the grid: the counts stay set, the lists stay empty.
    if (std::int64_t(d.across) * d.down > BookletImpositionDrawing::maxUnitsDrawn) {
        d.blockOnly = true;
        return d;
    }
    for (int row = 0; row < d.down; ++row) {
        for (int column = 0; column < d.across; ++column) {
            const QRectF cell(d.block.x() + column * cellW, d.block.y() + row * cellH, cellW, cellH);
            // Each cell carries its own bleed, so neighbouring units lie two bleeds apart. The
            // lists grow in step, row by row, so a unit and its bleed share an index.
            const QRectF unit(cell.x() + B, cell.y() + B, unitW, unitH);
            d.bleeds.append(cell);
            d.units.append(unit);
            appendPages(d.pages, unit, i.pagesPerUnit, !d.turned);
        }
    }
    return d;
}

BookletImpositionDrawing BookletImpositionDrawing::fittedTo(const QSizeF& box) const
{
    // Without a sheet size or a box with area there is no usable scale, so the drawing comes back
    // unscaled.
    if (!drawable || box.isEmpty())
        return *this;
    // Copying carries the flags and counts over; only the rectangles change below.
    BookletImpositionDrawing out = *this;
    // The smaller ratio keeps the whole sheet inside. A 20 by 10 sheet in a 100 by 100 box gets
    // scale 5, not 10, and an offset of 0, 25.
    const double scale = std::min(box.width() / sheet.width(), box.height() / sheet.height());
    const QPointF offset((box.width() - sheet.width() * scale) / 2, (box.height() - sheet.height() * scale) / 2);
    out.sheet = scaled(sheet, scale, offset);
    out.printable = scaled(printable, scale, offset);
    out.block = scaled(block, scale, offset);
    for (QList<QRectF>* list : {&out.bleeds, &out.units, &out.pages})
        for (QRectF& r : *list)
            r = scaled(r, scale, offset);
    return out;
}

QString bookletImpositionCaption(const BookletImpositionDrawing& drawing, std::int32_t numberOut)
{
    if (!drawing.drawable)
        return QStringLiteral("No sheet to draw");
    // numberOut comes from the caller and the rest from the drawing, so both must belong to the
    // same quote.
    if (numberOut <= 0)
        return QStringLiteral("The booklet does not fit on this sheet");
    const QString pages = numberQText(drawing.pagesPerSide) + QStringLiteral(" pages a side");
    if (drawing.exactFit)
        return QStringLiteral("The sheet itself, without margin or bleed \u00b7 ") + pages;
    // There are no rows and columns to state here, so the number out is given instead.
    if (!drawing.grid)
        return numberQText(numberOut) + QStringLiteral(" out \u00b7 ") + pages;
    return numberQText(drawing.across) + QStringLiteral(" across \u00d7 ") + numberQText(drawing.down)
           + QStringLiteral(" down, ") + (drawing.turned ? QStringLiteral("turned") : QStringLiteral("upright"))
           + QStringLiteral(" \u00b7 ") + pages;
}

}  // namespace brellow
