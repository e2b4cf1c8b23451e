// The drawing of the press sheet in the job details: for each layout the calculation decides
// (upright or turned, the counts across and down), the pieces form that grid, each with its bleed,
// all within the sheet less its margins, and the picture scaled into its box keeps that.
#include "quoting/flat/sheetlayoutdrawing.h"
#include "quoting/memorystoreview.h"
#include "quoting/pricingtables.h"

#include <QtTest>
#include <cmath>

using namespace brellow;

namespace {

// Runs each case through the flat sheet layout and pricing on the default tables, then checks the
// picture built from that result. lay() returns the layout and the quote together because
// sheetLayoutDrawing() takes both, so the expected counts are held against the priced count as
// well as the drawn grid. The rectangle helpers share one rounding tolerance, used in sheet units
// for the plain drawing and in box units for the fitted one. The three tests cover ordinary grids,
// a grid drawn only as one block, and input that yields no pieces.
constexpr double tolerance = 1e-9;

// Edges may coincide, since a full row of pieces can end exactly on the margin; the tolerance
// keeps a rounding error there from failing the test. A NaN edge makes a comparison false and so
// counts as outside.
bool within(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - tolerance && inner.top() >= outer.top() - tolerance
           && inner.right() <= outer.right() + tolerance && inner.bottom() <= outer.bottom() + tolerance;
}

// Neighbours in the grid share an edge, which must not count as overlapping, so the tolerance is
// taken off here where within() adds it.
bool overlap(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() - tolerance && b.left() < a.right() - tolerance && a.top() < b.bottom() - tolerance
           && b.top() < a.bottom() - tolerance;
}

// Keeps the quote beside the layout it was priced from, so that a test cannot pair a drawing with
// figures from another job.
struct Laid
{
    FlatSheetLayout layout;
    FlatSheetQuote quote;
};

Laid lay(double w, double h, double W, double H, bool zeroBleed)
{
    FlatSheetJob job;
    job.flatW = w;
    job.flatH = h;
    job.FSpaperWidth = W;
    job.FSpaperHeigt = H;
    job.zeroBleed = zeroBleed;
    // The tests read the count per sheet and no price, so one fixed quantity serves every row.
    job.quantity = 1000;
    const MemoryStoreView stores = pricingDefaults();
    // The layout has to be stored first: pricing takes it as input, and the quote stays empty
    // until the next line.
    Laid out{flatSheetLayout(job, stores), {}};
    out.quote = priceFlatSheet(job, out.layout, stores);
    return out;
}

}  // namespace

// Qt Test runs the private slots in the order declared and feeds each one the rows of the slot
// with the same name plus _data.
class SheetLayoutDrawingTest : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void tinyPiecesAreOneBlock();
    void nothingToDraw_data();
    void nothingToDraw();
};

void SheetLayoutDrawingTest::layouts_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("W");
    QTest::addColumn<double>("H");
    QTest::addColumn<bool>("zeroBleed");
    QTest::addColumn<int>("numberOut");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<bool>("turned");
    QTest::addColumn<QString>("caption");

    // With a 0.125 bleed and a 0.25 margin, a card takes 3.75 x 2.25 of a printable 11.5 x 17.5: 3
    // x 7 = 21 upright against 5 x 4 = 20 turned.
    QTest::newRow("business cards") << 3.5 << 2.0 << 12.0 << 18.0 << false << 21 << 3 << 7 << false
                                    << "3 across \u00d7 7 down, upright";
    QTest::newRow("business cards, tall") << 2.0 << 3.5 << 12.0 << 18.0 << false << 21 << 3 << 7 << true
                                          << "3 across \u00d7 7 down, turned";
    // Six across at 2 wide need the full 12 of the sheet, so this count holds only if zero bleed
    // drops the margin too. Turned gives 6 x 5 = 30, upright 3 x 9 = 27.
    QTest::newRow("no bleed turns") << 3.5 << 2.0 << 12.0 << 18.0 << true << 30 << 6 << 5 << true
                                    << "6 across \u00d7 5 down, turned";
    // Both ways give four, 2 x 2 upright and 1 x 4 turned; turning needs a strictly larger count.
    // The next row has the same tie with the piece lying wide, which shows that the rule follows
    // the piece as entered and not its longer side.
    QTest::newRow("tie keeps upright") << 4.0 << 6.0 << 12.0 << 18.0 << false << 4 << 2 << 2 << false
                                       << "2 across \u00d7 2 down, upright";
    QTest::newRow("tie, wide piece") << 6.0 << 4.0 << 12.0 << 18.0 << false << 4 << 1 << 4 << false
                                     << "1 across \u00d7 4 down, upright";
    // A piece as wide as the sheet leaves no room for a bleed or a margin. Counting two here, with
    // the pieces still inside the printable area, requires both to be zero in the layout.
    QTest::newRow("shared edge, no allowances") << 12.0 << 9.0 << 12.0 << 18.0 << false << 2 << 1 << 2 << false
                                                << "1 across \u00d7 2 down, upright";
    QTest::newRow("sheet size") << 12.0 << 18.0 << 12.0 << 18.0 << false << 1 << 1 << 1 << false
                                << "1 across \u00d7 1 down, upright";
    QTest::newRow("sheet size, turned") << 18.0 << 12.0 << 12.0 << 18.0 << false << 1 << 1 << 1 << true
                                        << "1 across \u00d7 1 down, turned";
    QTest::newRow("letter on a large sheet") << 8.5 << 11.0 << 19.0 << 13.0 << false << 2 << 2 << 1 << false
                                             << "2 across \u00d7 1 down, upright";
    // With the same allowances as above, two pieces of 6.25 fill the printable width of 12.5
    // exactly, so a rounding error in the division would show as a lost column.
    QTest::newRow("postcards") << 6.0 << 4.0 << 13.0 << 19.0 << false << 8 << 2 << 4 << false
                               << "2 across \u00d7 4 down, upright";
}

void SheetLayoutDrawingTest::layouts()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(double, W);
    QFETCH(double, H);
    QFETCH(bool, zeroBleed);
    QFETCH(int, numberOut);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(bool, turned);
    QFETCH(QString, caption);

    const Laid laid = lay(w, h, W, H, zeroBleed);
    // Checked before the drawing, so that a changed calculation fails here and not as a wrong
    // picture.
    QCOMPARE(laid.quote.numberOut, numberOut);
    const SheetLayoutDrawing d = sheetLayoutDrawing(laid.layout, w, h, laid.quote);
    QVERIFY(d.drawable && d.grid && !d.blockOnly);
    QCOMPARE(d.across, across);
    QCOMPARE(d.down, down);
    QCOMPARE(d.turned, turned);
    // The grid is drawn from across and down while the price uses numberOut; the two must describe
    // the same number of pieces.
    QCOMPARE(d.across * d.down, numberOut);
    QCOMPARE(sheetLayoutCaption(d, laid.quote.numberOut), caption);

    // Taken from the layout and not from the settings, because the calculation may have dropped
    // them for this piece.
    const double B = laid.layout.myBleed, M = laid.layout.myMargin;
    QCOMPARE(d.sheet, QRectF(0, 0, W, H));
    QCOMPARE(d.printable, QRectF(M, M, W - 2 * M, H - 2 * M));
    QCOMPARE(d.bleeds.size(), numberOut);
    QCOMPARE(d.trims.size(), numberOut);
    QVERIFY(within(d.block, d.printable));
    // A turned piece swaps its sides: the 2 x 3.5 card is drawn 3.5 wide and 2 high.
    const double pieceW = turned ? h : w, pieceH = turned ? w : h;
    for (int i = 0; i < numberOut; ++i) {
        const QRectF& bleed = d.bleeds[i];
        const QRectF& trim = d.trims[i];
        QVERIFY2(within(bleed, d.printable), qPrintable(QString::number(i)));
        QCOMPARE(trim.size(), QSizeF(pieceW, pieceH));
        // The bleed surrounds the trim by the same amount on all four sides, so a 3.75 x 2.25
        // bleed with 0.125 around it leaves 3.5 x 2.
        QCOMPARE(trim, bleed.adjusted(B, B, -B, -B));
        // Each pair is compared once, against the earlier pieces only: 210 comparisons for 21
        // pieces.
        for (int j = 0; j < i; ++j)
            QVERIFY2(!overlap(bleed, d.bleeds[j]), qPrintable(QString("%1 and %2").arg(i).arg(j)));
    }

    // Fitted into a box: the proportions stay, and the pieces stay within the margins.
    const QSizeF box(330, 300);
    const SheetLayoutDrawing f = d.fittedTo(box);
    QVERIFY(within(f.sheet, QRectF(QPointF(0, 0), box)));
    // At least one side must fill the box, or the picture would be smaller than it could be. A 12
    // x 18 sheet is limited by the height and becomes 200 x 300; a 19 x 13 sheet is limited by the
    // width of 330.
    QVERIFY(std::abs(f.sheet.width() - box.width()) < tolerance || std::abs(f.sheet.height() - box.height()) < tolerance);
    QVERIFY(std::abs(f.sheet.width() / f.sheet.height() - W / H) < 1e-9);
    QCOMPARE(f.bleeds.size(), numberOut);
    // The printable area is scaled along with the pieces, so both sides of this comparison are in
    // box units.
    for (const QRectF& r : f.bleeds)
        QVERIFY(within(r, f.printable));
}

void SheetLayoutDrawingTest::tinyPiecesAreOneBlock()
{
    // 0.1 has no exact binary form, so these counts also show that 12 / 0.1 and 18 / 0.1 do not
    // lose a column or row to rounding.
    const Laid laid = lay(0.1, 0.1, 12, 18, true);
    QCOMPARE(laid.quote.numberOut, 120 * 180);
    const SheetLayoutDrawing d = sheetLayoutDrawing(laid.layout, 0.1, 0.1, laid.quote);
    QVERIFY(d.blockOnly);
    // A block-only drawing carries no piece rectangles although 21600 pieces are counted; the
    // number of pieces must come from the grid or the quote, never from the size of this list.
    QVERIFY(d.bleeds.isEmpty());
    QCOMPARE(d.across * d.down, laid.quote.numberOut);
    QVERIFY(within(d.block, d.printable));
}

void SheetLayoutDrawingTest::nothingToDraw_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("W");
    QTest::addColumn<bool>("drawable");
    QTest::addColumn<QString>("caption");
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // At 30 x 2 the piece is longer than either side of a 12 x 18 sheet. The sheet itself is still
    // valid, so it stays drawable and gets a caption of its own.
    QTest::newRow("too large") << 30.0 << 12.0 << true << "The piece does not fit on this sheet";
    // A NaN in the piece or in the sheet, or a sheet without width, leaves nothing to scale, so
    // these rows are not drawable at all.
    QTest::newRow("size no number") << nan << 12.0 << false << "No sheet to draw";
    QTest::newRow("sheet no number") << 3.5 << nan << false << "No sheet to draw";
    QTest::newRow("sheet of no width") << 3.5 << 0.0 << false << "No sheet to draw";
}

void SheetLayoutDrawingTest::nothingToDraw()
{
    QFETCH(double, w);
    QFETCH(double, W);
    QFETCH(bool, drawable);
    QFETCH(QString, caption);
    const Laid laid = lay(w, 2, W, 18, false);
    const SheetLayoutDrawing d = sheetLayoutDrawing(laid.layout, w, 2, laid.quote);
    QCOMPARE(d.drawable, drawable);
    QVERIFY(d.bleeds.isEmpty());
    // The count is passed as well, because the caption has to tell a valid sheet with no pieces
    // from one that cannot be drawn.
    QCOMPARE(sheetLayoutCaption(d, laid.quote.numberOut), caption);
    // Scaling an empty picture is harmless.
    QCOMPARE(d.fittedTo(QSizeF(330, 300)).bleeds.size(), 0);
}

// The drawing is only rectangles and text, so the test runs without a display.
QTEST_GUILESS_MAIN(SheetLayoutDrawingTest)
#include "tst_sheetlayoutdrawing.moc"
