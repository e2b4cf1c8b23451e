// The booklet's press sheet as the calculation laid it out: the spreads of the saddle-stitched
// worked example turned on the sheet, the pages of the perfect-bound one upright, the exact fit
// without margin or bleed, nothing drawn when nothing fits, the block for a crowded sheet, and
// the picture fitted to its box.
#include "quoting/booklet/bookletimpositiondrawing.h"
#include "support/pricingsettings.h"

#include <QtTest>

using namespace brellow;

namespace {

// A booklet priced on the default tables, full colour cover and black inside.
BookletQuote priced(double w, double h, double pages, bool perfect, double sheetW = 12, double sheetH = 18)
{
    BookletJob job;
    job.bookletW = w;
    job.bookletH = h;
    job.coverPaperWidth = sheetW;
    job.coverPaperHeigt = sheetH;
    job.coverColorCost = 0.43;
    job.insideColorCost = 0.23;
    job.quantity = 100;
    job.pages = pages;
    job.perfectBindSwitch = perfect;
    const MemoryStoreView stores = test::storesWith({});
    return priceBooklet(job, bookletCoverSheet(job, stores), stores);
}

bool within(const QRectF& inner, const QRectF& outer)
{
    constexpr double e = 1e-9;
    return inner.left() >= outer.left() - e && inner.top() >= outer.top() - e && inner.right() <= outer.right() + e
           && inner.bottom() <= outer.bottom() + e;
}

}  // namespace

class BookletImpositionDrawingTest : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void exactFitIsTheSheet();
    void nothingFits();
    void crowdedSheetIsABlock();
    void fittedToItsBox();
};

void BookletImpositionDrawingTest::layouts_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<bool>("perfect");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<bool>("turned");
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<int>("pagesPerSide");
    QTest::addColumn<QString>("caption");
    // Example A: one 17 x 11 spread, its width down the sheet's 18.
    QTest::newRow("8.5 x 11 saddle-stitched") << 8.5 << 11.0 << false << 1 << 1 << true << QSizeF(11, 8.5) << 2
                                              << "1 across \u00d7 1 down, turned \u00b7 2 pages a side";
    // Example B: 2 x 2 pages upright.
    QTest::newRow("5.5 x 8.5 perfect bound") << 5.5 << 8.5 << true << 2 << 2 << false << QSizeF(5.5, 8.5) << 4
                                             << "2 across \u00d7 2 down, upright \u00b7 4 pages a side";
    // 11 x 8.5 spreads, one across and two down the sheet's height.
    QTest::newRow("5.5 x 8.5 saddle-stitched") << 5.5 << 8.5 << false << 1 << 2 << false << QSizeF(5.5, 8.5) << 4
                                               << "1 across \u00d7 2 down, upright \u00b7 4 pages a side";
}

void BookletImpositionDrawingTest::layouts()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(bool, perfect);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(bool, turned);
    QFETCH(QSizeF, page);
    QFETCH(int, pagesPerSide);
    QFETCH(QString, caption);
    const BookletQuote q = priced(w, h, 16, perfect);
    QVERIFY(q.priced);
    QCOMPARE(q.numberOut, across * down);
    const BookletImpositionDrawing d = bookletImpositionDrawing(q);
    QVERIFY(d.drawable && d.grid);
    QCOMPARE(d.sheet, QRectF(0, 0, 12, 18));
    QCOMPARE(d.printable, QRectF(0.25, 0.25, 11.5, 17.5));
    QCOMPARE(d.across, across);
    QCOMPARE(d.down, down);
    QCOMPARE(d.turned, turned);
    QCOMPARE(d.units.size(), across * down);
    QCOMPARE(d.pages.size(), across * down * (perfect ? 1 : 2));
    QCOMPARE(d.pagesPerSide, pagesPerSide);
    QVERIFY(within(d.block, d.printable));
    for (int i = 0; i < d.units.size(); ++i) {
        QVERIFY(within(d.bleeds[i], d.printable));
        QVERIFY(within(d.units[i], d.bleeds[i]));
        QCOMPARE(d.bleeds[i].width(), d.units[i].width() + 0.25);
    }
    for (const QRectF& p : d.pages)
        QCOMPARE(p.size(), page);
    // A spread's two pages share its fold.
    if (!perfect)
        QCOMPARE(d.pages[0].united(d.pages[1]), d.units[0]);
    QCOMPARE(bookletImpositionCaption(d, q.numberOut), caption);
}

void BookletImpositionDrawingTest::exactFitIsTheSheet()
{
    // A 9 x 12 booklet: the 18 x 12 spread is the 12 x 18 sheet, margin and bleed aside.
    const BookletQuote q = priced(9, 12, 16, false);
    QCOMPARE(q.numberOut, 1);
    const BookletImpositionDrawing d = bookletImpositionDrawing(q);
    QVERIFY(d.exactFit && !d.grid);
    QCOMPARE(d.units, QList<QRectF>{d.sheet});
    QCOMPARE(d.pages, (QList<QRectF>{QRectF(0, 0, 12, 9), QRectF(0, 9, 12, 9)}));
    QCOMPARE(bookletImpositionCaption(d, q.numberOut),
             QString("The sheet itself, without margin or bleed \u00b7 2 pages a side"));
}

void BookletImpositionDrawingTest::nothingFits()
{
    const BookletQuote q = priced(12, 18, 16, false);
    QVERIFY(!q.priced);
    const BookletImpositionDrawing d = bookletImpositionDrawing(q);
    QVERIFY(!d.grid && d.units.isEmpty());
    QCOMPARE(bookletImpositionCaption(d, q.numberOut), QString("The booklet does not fit on this sheet"));
    QVERIFY(!bookletImpositionDrawing(BookletQuote{}).drawable);
}

void BookletImpositionDrawingTest::crowdedSheetIsABlock()
{
    const BookletQuote q = priced(0.2, 0.3, 16, true, 40, 60);
    QVERIFY(q.numberOut > BookletImpositionDrawing::maxUnitsDrawn);
    const BookletImpositionDrawing d = bookletImpositionDrawing(q);
    QVERIFY(d.blockOnly);
    QVERIFY(d.units.isEmpty() && d.pages.isEmpty());
    QVERIFY(within(d.block, d.printable));
}

void BookletImpositionDrawingTest::fittedToItsBox()
{
    const BookletImpositionDrawing d = bookletImpositionDrawing(priced(5.5, 8.5, 16, true)).fittedTo(QSizeF(170, 250));
    // 12 x 18 in 170 x 250: the height decides, 250 / 18 a unit, centred across.
    const double scale = 250.0 / 18;
    QCOMPARE(d.sheet.height(), 250.0);
    QCOMPARE(d.sheet.width(), 12 * scale);
    QCOMPARE(d.sheet.x(), (170 - 12 * scale) / 2);
    QCOMPARE(d.pages.size(), 4);
    for (const QRectF& p : d.pages)
        QVERIFY(within(p, d.printable));
}

QTEST_GUILESS_MAIN(BookletImpositionDrawingTest)
#include "tst_bookletimpositiondrawing.moc"
