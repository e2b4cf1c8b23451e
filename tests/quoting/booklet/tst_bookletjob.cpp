// Whole booklet jobs as a broker does them, tap by tap on the manual clock: from the start screen
// the size, the inside stock picked on the drum, the colours, Next, the quantity and the pages,
// Calculate, the quoted price, the job details with the sheet drawing, Back and Next bringing the
// choices back, Start Over. A 16-page saddle-stitched 5.5 x 8.5 booklet and a 96-page
// perfect-bound 6 x 9 book.
#include "app/startscreen/startscreen.h"
#include "platform/frameticker.h"
#include "quoting/booklet/bookletspecs1.h"
#include "quoting/booklet/bookletspecs2.h"
#include "quoting/booklet/jobdetailsforbook.h"
#include "settings/paperstocks1.h"
#include "support/bookletsupport.h"
#include "support/dropdeleted.h"
#include "widgets/scroller.h"

#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

struct Run : TestContext
{
    ~Run() { test::dropDeleted(); }
};

template <typename T> T* top(TestContext& t) { return qobject_cast<T*>(t->screens().top()); }

}  // namespace

class WholeBookletJob : public QObject
{
    Q_OBJECT
private slots:
    void fromTheStartScreen_data();
    void fromTheStartScreen();
};

void WholeBookletJob::fromTheStartScreen_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("perfect");
    QTest::addColumn<QString>("finalQuote");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QString>("caption");

    // Typed height first: the smaller side is the width. Two spreads a sheet, 2000 sheets.
    QTest::newRow("16-page saddle-stitched 5.5 x 8.5")
        << "8.5" << "5.5" << "16" << "1000" << false << "$2751"
        << QStringList{"Finished Size: 5.5 x 8.5", "Cover Stock: 50# Offset 12x18", "Inside Stock: 50# Offset 12x18",
                       "Cover Color: Full Color", "Inside Color: Black", "Quantity: 1000", "Coating: None", "",
                       "Number Out: 8", "Sheets Required: 2000", "Cost: 1965", "Markup: 40%", "Profit: 786",
                       "Quoted Price: $2751"}
        << "1 across \u00d7 2 down, upright \u00b7 4 pages a side";
    // Two pages a sheet side, turned; 24 sheets a book.
    QTest::newRow("96-page perfect-bound 6 x 9")
        << "6" << "9" << "96" << "250" << true << "$4522"
        << QStringList{"Finished Size: 6 x 9", "Cover Stock: 50# Offset 12x18", "Inside Stock: 50# Offset 12x18",
                       "Cover Color: Full Color", "Inside Color: Black", "Quantity: 250", "Coating: None",
                       "Perfect Binding", "Number Out: 4", "Sheets Required: 6000", "Cost: 3230", "Markup: 40%",
                       "Profit: 1292", "Quoted Price: $4522"}
        << "1 across \u00d7 2 down, turned \u00b7 2 pages a side";
}

void WholeBookletJob::fromTheStartScreen()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, pages);
    QFETCH(QString, quantity);
    QFETCH(bool, perfect);
    QFETCH(QString, finalQuote);
    QFETCH(QStringList, details);
    QFETCH(QString, caption);

    Run t;
    // The start-up's priming, a mark-up of 40, and the walk-through behind the broker.
    PaperStocks1(t.context()).leave();
    test::primeBookletSettings(t);
    test::saveMarkUp(t, 40);
    t->stores().open(generalSettingsStore).set("firstRunUnitPref", QString("standard"));
    t->stores().open(firstRunStore).set("firstRun2", QString("done"));
    StartScreen* start = t->screens().open<StartScreen>(t.context());

    QVERIFY(start->tap("BookletBtn"));
    BookletSpecs1* entry = top<BookletSpecs1>(t);
    QVERIFY(entry);
    QVERIFY(entry->typeText("BookletWidth", width));
    QVERIFY(entry->typeText("BookletHeight", height));

    // The inside stock: the drum slides up, the arrows step it to "50# Offset 12x18".
    QVERIFY(entry->tap("insidePaperBtn"));
    scroller* picker = entry->picker();
    QVERIFY(picker);
    t.clock.advance(scroller::slideMs + 1000 / FrameTicker::framesPerSecond + 1);
    const qsizetype steps = t->paperCatalogue().names().indexOf("50# Offset 12x18");
    QVERIFY(steps > 0);
    for (qsizetype i = 0; i < steps; ++i) {
        QVERIFY(picker->tap("goRight"));
        t.clock.advance(scroller::arrowLockMs);
    }
    QVERIFY(picker->tap("doneBtn"));
    test::dropDeleted();
    QCOMPARE(entry->at("insidePaperBtn").text(), QString("50# Offset 12x18"));

    QVERIFY(entry->tap("CoverColorFull"));
    QVERIFY(entry->tap("InsideColorBlack"));
    QVERIFY(entry->tap("BookletNext"));
    BookletSpecs2* quote = top<BookletSpecs2>(t);
    QVERIFY(quote);

    QVERIFY(quote->typeText("BookletQuantity", quantity));
    QVERIFY(quote->typeText("NumberOfPages", pages));
    if (perfect)
        QVERIFY(quote->tap("perfectBtn"));
    QVERIFY(quote->tap("BookCalculate"));
    QCOMPARE(quote->at("FinalQuote").text(), finalQuote);
    QVERIFY(quote->at("BookEmail").takesTouches());
    QVERIFY(!quote->at("pricePerSheet").isVisible());
    QCOMPARE(quote->pagesNote(), QString());

    QVERIFY(quote->tap("DetailsBtn"));
    jobDetailsForBook* popup = quote->details();
    QVERIFY(popup);
    QStringList shown;
    for (const QString& name : jobDetailsForBook::textFields())
        shown << popup->at(name).text();
    QCOMPARE(shown, details);
    QCOMPARE(popup->layoutCaption(), caption);
    QVERIFY(popup->sheetDrawing().grid);
    QVERIFY(popup->tap("closeBtn"));
    test::dropDeleted();

    // Back and Next again: the choices come back and price the same.
    QVERIFY(quote->tap("BookBack2"));
    test::dropDeleted();
    QCOMPARE(t->screens().top(), entry);
    QVERIFY(entry->tap("BookletNext"));
    quote = top<BookletSpecs2>(t);
    QVERIFY(quote);
    QCOMPARE(quote->at("BookletQuantity").text(), quantity);
    QCOMPARE(quote->at("NumberOfPages").text(), pages);
    QCOMPARE(quote->at("perfectBtn").isOn(), perfect);
    QCOMPARE(quote->at("FinalQuote").text(), QString());
    QVERIFY(quote->tap("BookCalculate"));
    QCOMPARE(quote->at("FinalQuote").text(), finalQuote);

    // Start Over: back to the start screen alone.
    QVERIFY(quote->tap("StartOverBtn"));
    test::dropDeleted();
    QCOMPARE(t->screens().screens(), std::vector<Screen*>{start});
}

QTEST_GUILESS_MAIN(WholeBookletJob)
#include "tst_bookletjob.moc"
