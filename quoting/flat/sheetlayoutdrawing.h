#pragma once
#include "quoting/flat/flatpricing.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace brellow {

// The press sheet with its pieces as a calculation laid them out, in the sheet's own units
// (inches, origin at the sheet's top-left corner, x along its width). Pure geometry from the
// numbers the calculation used: the working sheet, the bleed and margin, the finished size and the
// orientation and counts that won.
struct SheetLayoutDrawing
{
    // More pieces than this are drawn as one block: a sheet of tiny pieces stays cheap to draw.
    static constexpr int maxPiecesDrawn = 600;

    bool drawable = false;    // false: the sizes give no sheet to draw (not a number, not positive)
    QRectF sheet;             // the press sheet
    QRectF printable;         // the sheet less the margin on every edge
    QRectF block;             // the area the pieces with their bleed take, centred in printable
    QList<QRectF> bleeds;     // each piece with its bleed, row by row
    QList<QRectF> trims;      // each finished piece
    int across = 0, down = 0; // pieces across the sheet's width and down its height
    bool turned = false;
    bool grid = false;        // the number-up is across × down; false: no grid to draw
    bool blockOnly = false;   // too many pieces to draw one by one: only the block is drawn

    // The same picture scaled to fit box (keeping proportions) and centred in it.
    SheetLayoutDrawing fittedTo(const QSizeF& box) const;
};

SheetLayoutDrawing sheetLayoutDrawing(const FlatSheetLayout& layout, double flatW, double flatH,
                                      const FlatSheetQuote& quote);

// A short account of the layout for the drawing's caption: "3 across × 7 down, upright".
QString sheetLayoutCaption(const SheetLayoutDrawing& drawing, std::int32_t numberOut);

}  // namespace brellow
