#pragma once
#include "quoting/pricingtables.h"
#include "quoting/printchoices.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <optional>

namespace brellow {

// A booklet job as the entry and quote screens describe it.
struct BookletJob
{
    double bookletW = 0, bookletH = 0;                 // finished page: smaller and larger side
    double coverPaperWidth = 0, coverPaperHeigt = 0;   // the cover stock's sheet, as its record holds it
    double coverPaperCost = 0, insidePaperCost = 0;    // per press sheet
    double coverColorCost = 0, insideColorCost = 0;    // per printed side of a press sheet
    bool inlineBookletMaking = false;
    double quantity = 0;                               // books
    double pages = 0;                                  // pages per book, cover included
    bool perfectBindSwitch = false;                    // perfect binding, else saddle stitching
    Coating FSCoating = Coating::None;
    bool applyToAll = false;                           // the coating goes on every press sheet
    bool variableSwitch = false, laminationSwitch = false;
};

// The cover sheet the layout is worked out on, in inches.
struct BookletCoverSheet
{
    double width, height;
};

// The cover stock's sheet, converted from millimetres in metric mode; always from the record's
// own values, so reopening the quote screen never converts twice.
BookletCoverSheet bookletCoverSheet(const BookletJob& job, const GeneralPricing& general);
BookletCoverSheet bookletCoverSheet(const BookletJob& job, const StoreView& stores);

// How the winning count was laid out on the cover sheet, in the calculation's own numbers: the
// job details draw it. The unit is a spread (two pages side by side) for saddle stitching and a
// page for perfect binding.
struct BookletImposition
{
    enum class Kind {
        None,      // nothing fits, or the calculation stopped before its layout
        Grid,      // across × down units, each with its bleed, inside the margins
        ExactFit,  // one unit the size of the sheet, without margin or bleed
        Count,     // a count that is no grid (a sum of two counts)
    };
    Kind kind = Kind::None;
    int across = 0, down = 0;  // units along the sheet's width and down its height
    bool turned = false;       // the unit's width runs down the sheet's height
    int pagesPerUnit = 0;      // 2: a spread, 1: a page
    double unitWidth = 0, unitHeight = 0;   // the finished unit, upright
    double sheetWidth = 0, sheetHeight = 0;
    double margin = 0, bleed = 0;
};

struct BookletQuote
{
    // False when FinalQuote shows "ERROR": nothing fits, or the price is no number or out of range.
    bool priced = false;
    double bookletQuantity = 0;
    double bookletPages = 0;
    std::int32_t numberOut = 0;   // spreads (saddle-stitched) or pages (perfect-bound) per sheet side
    bool nothingFits = false;     // the layout placed no unit on the cover sheet
    BookletImposition imposition;
    double totalCoverCost = 0;    // one position on a cover sheet
    double totalInsideCost = 0;   // one position on an inside sheet
    std::int32_t sheets = 0;
    QString sheetsRequired = QStringLiteral("0");  // press sheets for the run, as text
    double UpChargeSetup = std::numeric_limits<double>::quiet_NaN();  // set-up of the range used; NaN: none
    QStringList AOArray;          // "Variable Data", "Perfect Binding", "Lamination" as charged
    std::int32_t Quote = 0;       // the shop's price to the broker, whole dollars
    std::int32_t finalQuote = 0;  // the quoted price after mark-up
    std::int32_t profit = 0;      // finalQuote − Quote
    QString FinalQuote;                    // "$1590" or "ERROR"
    std::optional<QString> pricePerSheet;  // "$0.795"; nullopt: keeps its previous text
};

// The imposition and price of a booklet.
BookletQuote priceBooklet(const BookletJob& job, const BookletCoverSheet& sheet, const PricingTables& tables);
// Reads the settings at this moment, then prices.
BookletQuote priceBooklet(const BookletJob& job, const BookletCoverSheet& sheet, const StoreView& stores);

}  // namespace brellow
