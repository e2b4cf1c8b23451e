// A whole flat-sheet job as a broker does it, tap by tap on the manual clock: the mark-up saved in
// the general settings, then from the start screen the size, the stock picked on the drum, the
// colours, Next, the quantity, gloss and Calculate, the quoted price of the worked business-card
// job, the job details with the sheet drawing, Back and Next bringing the choices back, Start Over.
#include "app/settingsmenu/settings.h"
#include "app/startscreen/startscreen.h"
#include "platform/frameticker.h"
#include "quoting/flat/flatsheetspecs1.h"
#include "quoting/flat/flatsheetspecs2.h"
#include "quoting/flat/jobdetails.h"
#include "settings/paperstocks1.h"
#include "support/dropdeleted.h"
#include "support/quotesupport.h"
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

bool within(const QRectF& inner, const QRectF& outer)
{
    constexpr double e = 1e-9;
    return inner.left() >= outer.left() - e && inner.top() >= outer.top() - e && inner.right() <= outer.right() + e
           && inner.bottom() <= outer.bottom() + e;
}

}  // namespace

class FlatJob : public QObject
{
    Q_OBJECT
private slots:
    void businessCardsFromTheStartScreen();
};

void FlatJob::businessCardsFromTheStartScreen()
{
    Run t;
    // The start-up's priming: every settings screen built once and left.
    PaperStocks1(t.context()).leave();
    test::primeSettings(t);
    t->stores().open(generalSettingsStore).set("firstRunUnitPref", QString("standard"));
    StartScreen* start = t->screens().open<StartScreen>(t.context());

    // The mark-up of 40, saved in the general settings.
    QVERIFY(start->tap("SettingsBtn"));
    Settings* menu = top<Settings>(t);
    QVERIFY(menu);
    QVERIFY(menu->tap("generalBtn"));
    auto* general = top<GeneralSettings>(t);
    QVERIFY(general);
    QVERIFY(general->typeText("MarkUpEntry", "40"));
    QVERIFY(general->tap("generalSave"));
    QVERIFY(general->tap("generalBack"));
    QCOMPARE(t->screens().top(), menu);
    QVERIFY(menu->tap("SettingsBack"));
    QCOMPARE(t->screens().top(), start);
    test::dropDeleted();

    // The flat-sheet button opens the entry screen; 3.5 by 2.
    QVERIFY(start->tap("FlatSheetBtn"));
    FlatSheetSpecs1* entry = top<FlatSheetSpecs1>(t);
    QVERIFY(entry);
    QVERIFY(entry->typeText("FlatWidth", "3.5"));
    QVERIFY(entry->typeText("FlatHeight", "2"));

    // The drum slides up; the arrow steps it to "50# Offset 12x18", one stock a second.
    QVERIFY(entry->tap("paperBtn"));
    scroller* picker = entry->picker();
    QVERIFY(picker);
    // The glide lands on the first frame after its 0.2 s.
    t.clock.advance(scroller::slideMs + 1000 / FrameTicker::framesPerSecond + 1);
    QCOMPARE(picker->y(), scroller::sheetRestingY);
    const qsizetype steps = t->paperCatalogue().names().indexOf("50# Offset 12x18");
    QVERIFY(steps > 0);
    for (qsizetype i = 0; i < steps; ++i) {
        QVERIFY(picker->tap("goRight"));
        t.clock.advance(scroller::arrowLockMs);
    }
    QCOMPARE(picker->returnData(), std::optional<QString>("50# Offset 12x18"));
    QVERIFY(picker->tap("doneBtn"));
    test::dropDeleted();
    QVERIFY(!entry->picker());
    QCOMPARE(entry->at("paperStockName").text(), QString("50# Offset 12x18"));

    // Full colour front, black back, Next.
    QVERIFY(entry->tap("FSFrontFull"));
    QVERIFY(entry->tap("FSBackBlack"));
    QVERIFY(entry->tap("FSNext1"));
    FlatSheetSpecs2* quote = top<FlatSheetSpecs2>(t);
    QVERIFY(quote);
    QCOMPARE(entry->quoteScreen(), quote);

    // 1000, gloss, Calculate: the quoted price of the worked example.
    QVERIFY(quote->typeText("FSQuantity", "1000"));
    QVERIFY(quote->tap("glossCoatingBtn"));
    QVERIFY(quote->tap("FSCalculate"));
    QCOMPARE(quote->at("FinalQuote").text(), QString("$217"));
    QVERIFY(!quote->at("pricePerSheet").isVisible());  // a broker, not an administrator
    QVERIFY(quote->at("FSEmail").takesTouches());

    // The details, with the sheet as the calculation laid it out.
    QVERIFY(quote->tap("DetailsBtn"));
    jobDetails* details = quote->details();
    QVERIFY(details);
    QCOMPARE(details->at("trimSize").text(), QString("Trim Size: 3.5 x 2"));
    QCOMPARE(details->at("paperStock").text(), QString("Paper Stock: 50# Offset 12x18"));
    QCOMPARE(details->at("numberUp").text(), QString("Number Up: 21"));
    QCOMPARE(details->at("frontColors").text(), QString("Front Colors: Full Color"));
    QCOMPARE(details->at("backColors").text(), QString("Back Colors: Black"));
    QCOMPARE(details->at("quantity").text(), QString("Quantity: 1000"));
    QCOMPARE(details->at("coating").text(), QString("Coating: Gloss Coating"));
    QCOMPARE(details->at("additionalOperations1").text(), QString());
    QCOMPARE(details->at("quotedPrice").text(), QString("Quoted Price: $217"));
    QCOMPARE(details->at("markup").text(), QString("Markup: 40%"));
    QCOMPARE(details->at("cost").text(), QString("Cost: 155"));
    QCOMPARE(details->at("profit").text(), QString("Profit: 62"));
    QCOMPARE(details->at("sheetsRequired").text(), QString("Sheets Required: 48"));
    const SheetLayoutDrawing& drawing = details->sheetDrawing();
    QCOMPARE(drawing.sheet, QRectF(0, 0, 12, 18));
    QCOMPARE(drawing.printable, QRectF(0.25, 0.25, 11.5, 17.5));
    QCOMPARE(drawing.across, 3);
    QCOMPARE(drawing.down, 7);
    QVERIFY(!drawing.turned);
    QCOMPARE(drawing.bleeds.size(), 21);
    for (int i = 0; i < drawing.bleeds.size(); ++i) {
        QVERIFY(within(drawing.bleeds[i], drawing.printable));
        QCOMPARE(drawing.bleeds[i].size(), QSizeF(3.75, 2.25));
        QCOMPARE(drawing.trims[i].size(), QSizeF(3.5, 2));
    }
    QVERIFY(details->tap("closeBtn"));
    test::dropDeleted();
    QVERIFY(!quote->details());

    // Back and Next again: the choices come back and price the same.
    QVERIFY(quote->tap("FSBack2"));
    test::dropDeleted();
    QCOMPARE(t->screens().top(), entry);
    QVERIFY(entry->tap("FSNext1"));
    quote = top<FlatSheetSpecs2>(t);
    QVERIFY(quote);
    QCOMPARE(quote->at("FSQuantity").text(), QString("1000"));
    QVERIFY(quote->at("glossCoatingBtn").isOn());
    QCOMPARE(quote->at("FinalQuote").text(), QString());
    QVERIFY(quote->tap("FSCalculate"));
    QCOMPARE(quote->at("FinalQuote").text(), QString("$217"));

    // Start Over: back to the start screen alone.
    QVERIFY(quote->tap("StartOverBtn"));
    test::dropDeleted();
    QCOMPARE(t->screens().screens(), std::vector<Screen*>{start});
}

QTEST_GUILESS_MAIN(FlatJob)
#include "tst_flatjob.moc"
