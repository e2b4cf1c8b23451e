#pragma once
#include "quoting/booklet/bookletpricing.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace brellow {

// The cover sheet with the booklet's units as a calculation laid them out (the inside sheets are
// laid out on the same sheet), in the sheet's own units: inches, origin at the top-left corner, x
// along its width. Pure geometry from the numbers the calculation used: the sheet, margin and
// bleed, the unit (a spread of two pages, or one page) and the counts across and down that won.
struct BookletImpositionDrawing
{
    // More units than this are drawn as one block: a sheet of tiny pages stays cheap to draw.
    static constexpr int maxUnitsDrawn = 600;

    bool drawable = false;    // false: the numbers give no sheet to draw
    QRectF sheet;
    QRectF printable;         // the sheet less the margin on every edge
    QRectF block;             // the area the units with their bleed take, centred in printable
    QList<QRectF> bleeds;     // each unit with its bleed, row by row
    QList<QRectF> units;      // each finished unit
    QList<QRectF> pages;      // each page of the units, in unit order
    int across = 0, down = 0;
    bool turned = false;
    bool grid = false;        // units across × down to draw
    bool exactFit = false;    // one unit the size of the sheet, without margin or bleed
    bool blockOnly = false;   // too many units to draw one by one: only the block is drawn
    int pagesPerSide = 0;     // pages printed on one side of the sheet

    // The same picture scaled to fit box (keeping proportions) and centred in it.
    BookletImpositionDrawing fittedTo(const QSizeF& box) const;
};

BookletImpositionDrawing bookletImpositionDrawing(const BookletQuote& quote);

// A short account for the caption: "2 across × 1 down, turned · 4 pages a side".
QString bookletImpositionCaption(const BookletImpositionDrawing& drawing, std::int32_t numberOut);

}  // namespace brellow
