/*
 * Turns the numbers of a calculation into rectangles, first in the sheet's units and then scaled
 * for display. The layout is built in stages, sheet and printable area, then the block, then
 * single pieces, and stops early when a stage has nothing valid to show or too much. The flags set
 * on the way tell the caption and the screen how far it got.
 */
#include "quoting/flat/sheetlayoutdrawing.h"

#include "core/numbertext.h"

#include <cmath>

namespace brellow {

namespace {

bool finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

QRectF scaled(const QRectF& r, double scale, const QPointF& offset)
{
    return QRectF(r.x() * scale + offset.x(), r.y() * scale + offset.y(), r.width() * scale, r.height() * scale);
}

}  // namespace

SheetLayoutDrawing sheetLayoutDrawing(const FlatSheetLayout& layout, double flatW, double flatH,
                                      const FlatSheetQuote& quote)
{
    SheetLayoutDrawing d;
    const double W = layout.sheetWidth, H = layout.sheetHeight;
    const double B = layout.myBleed, M = layout.myMargin;
    // An entry value never filled in is NaN and ends here too, with drawable still false.
    if (!finite({W, H, B, M, flatW, flatH}) || W <= 0 || H <= 0)
        return d;
    d.drawable = true;
    d.sheet = QRectF(0, 0, W, H);
    d.printable = QRectF(M, M, W - 2 * M, H - 2 * M);
    d.turned = quote.orientation == PieceOrientation::Turned;
    // Without a full set of positive counts only the sheet and its printable area are drawn, and
    // across and down stay 0.
    d.grid = quote.gridLayout && quote.numberOut > 0 && quote.across > 0 && quote.down > 0;
    if (!d.grid)
        return d;
    d.across = quote.across;
    d.down = quote.down;

    // A piece's cell is its finished size with the bleed on every edge, in the orientation that won.
    const double pieceW = d.turned ? flatH : flatW;
    const double pieceH = d.turned ? flatW : flatH;
    // Neighbours do not share bleed, so it counts twice per cell. A 3.5 x 2 piece with bleed 0.125
    // takes 3.75 x 2.25; 3 across and 7 down make a block of 11.25 x 15.75, which on a 12 x 18
    // sheet starts at (0.375, 1.125).
    const double cellW = pieceW + 2 * B;
    const double cellH = pieceH + 2 * B;
    const double blockW = cellW * d.across;
    const double blockH = cellH * d.down;
    d.block = QRectF(d.printable.center().x() - blockW / 2, d.printable.center().y() - blockH / 2, blockW, blockH);

    // The product is taken in 64 bits so that large counts cannot overflow the test; past it, the
    // int products below are at most maxPiecesDrawn.
    if (std::int64_t(d.across) * d.down > SheetLayoutDrawing::maxPiecesDrawn) {
        d.blockOnly = true;
        return d;
    }
    d.bleeds.reserve(d.across * d.down);
    d.trims.reserve(d.across * d.down);
    for (int row = 0; row < d.down; ++row) {
        for (int column = 0; column < d.across; ++column) {
            const QRectF cell(d.block.x() + column * cellW, d.block.y() + row * cellH, cellW, cellH);
            d.bleeds.append(cell);
            d.trims.append(QRectF(cell.x() + B, cell.y() + B, pieceW, pieceH));
        }
    }
    return d;
}

SheetLayoutDrawing SheetLayoutDrawing::fittedTo(const QSizeF& box) const
{
    // An undrawable sheet has zero size and would make the scale a division by zero.
    if (!drawable || box.isEmpty())
        return *this;
    SheetLayoutDrawing out = *this;
    // The tighter side decides. A 12 x 18 sheet in a 330 x 300 box gets min(27.5, 16.67), so it is
    // 200 wide and moves 65 to the right.
    const double scale = std::min(box.width() / sheet.width(), box.height() / sheet.height());
    const QPointF offset((box.width() - sheet.width() * scale) / 2, (box.height() - sheet.height() * scale) / 2);
    out.sheet = scaled(sheet, scale, offset);
    out.printable = scaled(printable, scale, offset);
    out.block = scaled(block, scale, offset);
    for (QRectF& r : out.bleeds)
        r = scaled(r, scale, offset);
    for (QRectF& r : out.trims)
        r = scaled(r, scale, offset);
    return out;
}

QString sheetLayoutCaption(const SheetLayoutDrawing& drawing, std::int32_t numberOut)
{
    if (!drawing.drawable)
        return QStringLiteral("No sheet to draw");
    // Tested before grid, because a piece that does not fit has no grid either and would otherwise
    // read "0 up".
    if (numberOut <= 0)
        return QStringLiteral("The piece does not fit on this sheet");
    if (!drawing.grid)
        return numberQText(numberOut) + QStringLiteral(" up");
    return numberQText(drawing.across) + QStringLiteral(" across \u00d7 ") + numberQText(drawing.down)
           + QStringLiteral(" down, ") + (drawing.turned ? QStringLiteral("turned") : QStringLiteral("upright"));
}

}  // namespace brellow
