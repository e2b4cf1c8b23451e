// The booklet job entry driven as a finger drives it: the preselected stocks and their records,
// "None" out of reach, the colour choices and the Next rule decided at each change, the smaller
// side as the width, the walk-through's hold on Next, the paper picker for either stock, the quote
// screen above (Back keeping every choice, Start Over from either screen) and the start screen
// below. Time is the manual clock.
#include "app/startscreen/startscreen.h"
#include "quoting/booklet/bookletjobvalues.h"
#include "quoting/booklet/bookletspecs1.h"
#include "quoting/booklet/bookletspecs2.h"
#include "settings/paperstocks1.h"
#include "store/store.h"
#include "support/dropdeleted.h"
#include "support/testcontext.h"
#include "widgets/scroller.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// The two "None" controls are left out because they take no touches. Checks that loop over this
// list also catch a control that is lit when it should be dark.
const QStringList colourControls = {"CoverColorFull", "CoverColorBlack", "InsideColorFull", "InsideColorBlack"};

struct Run : TestContext
{
    // A derived destructor runs before its base's, so screens and pickers waiting for deletion go
    // while the context they were built on still exists.
    ~Run() { test::dropDeleted(); }
};

// The default catalogue, as the start-up's priming of the catalogue screen writes it, with the
// walk-through behind the broker unless a test says otherwise.
void prime(TestContext& t, bool walkThroughDone = true)
{
    PaperStocks1 catalogue(t.context());
    catalogue.leave();
    // This key decides whether Next opens the quote screen. Without it Next still sets the
    // booklet's values, and some tests use exactly that.
    if (walkThroughDone)
        t->stores().open(firstRunStore).set("firstRun2", QString("done"));
}

// Returns a reference into the live job, so a test can plant values before a screen is built and
// afterwards read what the screen wrote.
BookletSpecs1Values& entry(TestContext& t) { return t->bookletJob().entry; }

// An unset colour becomes the text "null", so a data row can expect "no colour" in the same column
// as a colour's name.
QString colourText(const std::optional<QString>& colour) { return colour.value_or("null"); }

// Not the plain opposite of nextDimmed: both look at touch and opacity together, so a button that
// is faint but still tappable satisfies neither.
bool nextActive(const Screen& s)
{
    const Control& next = s.at("BookletNext");
    return next.takesTouches() && next.opacity() == 1;
}

bool nextDimmed(const Screen& s)
{
    const Control& next = s.at("BookletNext");
    return !next.takesTouches() && next.opacity() == 0.5;
}

// A booklet ready for Next: sizes typed, full colour cover, black inside.
void describeBooklet(BookletSpecs1& s, const QString& width = "5.5", const QString& height = "8.5")
{
    // The results of typing and tapping are not checked here, because some callers describe a
    // booklet that is still not ready for Next. The height is typed last, which leaves the focus
    // in that field.
    s.typeText("BookletWidth", width);
    s.typeText("BookletHeight", height);
    s.tap("CoverColorFull");
    s.tap("InsideColorBlack");
}

}  // namespace

// Qt Test runs the private slots in turn and pairs a slot with the one of the same name ending in
// _data, running it once for each row. The tests build their own Run, so no job or store carries
// over between them.
class BookletEntry : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheDefaultStocks();
    void aNewBookletStartsClean();
    void noneIsOutOfReach();
    void colourChoices_data();
    void colourChoices();
    void sizesDecideNextAtOnce_data();
    void sizesDecideNextAtOnce();
    void nextTakesTheSmallerSideAsTheWidth_data();
    void nextTakesTheSmallerSideAsTheWidth();
    void walkThroughHoldsTheQuoteScreen();
    void offlineBoxSetsTheMaking();
    void pickerForEitherStock_data();
    void pickerForEitherStock();
    void shortCatalogueChoosesNoStock();
    void quoteBackKeepsEveryChoice();
    void quoteStartOverEndsTheJob();
    void fromTheStartScreenAndBack_data();
    void fromTheStartScreenAndBack();
};

void BookletEntry::opensOnTheDefaultStocks()
{
    Run t;
    prime(t);
    BookletSpecs1 s(t.context());
    const QStringList& stocks = t->paperCatalogue().names();
    // The third stock for the cover, the first for the inside pages.
    QCOMPARE(s.at("coverPaperBtn").text(), stocks.at(2));
    // The two labels are compared with the catalogue itself, so they would follow a change in its
    // order. The literal names below would not, and so pin which stocks the third and the first
    // place hold.
    QCOMPARE(s.at("insidePaperBtn").text(), stocks.at(0));
    QCOMPARE(entry(t).coverPaperName, QString("50# Offset 12x18"));
    QCOMPARE(entry(t).coverPaperWidth, 12.0);
    QCOMPARE(entry(t).coverPaperHeigt, 18.0);
    QCOMPARE(entry(t).coverPaperCost, 0.0);
    QCOMPARE(entry(t).insidePaperName, QString("100# C2S Cover 12x18"));
    QCOMPARE(entry(t).insidePaperWidth, 12.0);
    // Both stocks are already chosen here, so it is the missing sizes and colours that hold Next
    // back.
    QVERIFY(nextDimmed(s));
    QCOMPARE(s.at("BookletWidth").restrict(), QString(".0-9"));
    QCOMPARE(s.at("BookletHeight").restrict(), QString(".0-9"));
    QVERIFY(!s.at("BookCheckBox").isOn());
    QVERIFY(!s.picker());
}

void BookletEntry::aNewBookletStartsClean()
{
    Run t;
    prime(t);
    // What the last booklet left behind: a remembered quantity and its colours.
    t->stores().open(generalSettingsStore).set("Bookqty", QString("500"));
    // The old colours have to be planted before the screen is built, since it is the opening of
    // the screen that clears them.
    entry(t).coverColorName = QString("Black");
    entry(t).coverColorCost = 0.23;
    entry(t).insideColorName = QString("Full Color");
    entry(t).insideColorCost = 0.43;
    {
        // The inner block ends the screen's life before the context is reopened further down.
        BookletSpecs1 s(t.context());
        QVERIFY(!t->stores().open(generalSettingsStore).contains("Bookqty"));
        QCOMPARE(colourText(entry(t).coverColorName), QString("null"));
        QCOMPARE(colourText(entry(t).insideColorName), QString("null"));
        QCOMPARE(entry(t).coverColorCost, 0.0);
        QCOMPARE(entry(t).insideColorCost, 0.0);
        for (const QString& name : colourControls)
            QVERIFY2(!s.at(name).isOn(), qPrintable(name));
        // One tap on Full Color chooses it.
        QVERIFY(s.tap("CoverColorFull"));
        // A colour tapped twice is taken back, so a leftover "Full Color" in the screen's state
        // could make this first tap switch it off instead of on.
        QCOMPARE(colourText(entry(t).coverColorName), QString("Full Color"));
    }
    // Written through: the next start finds the quantity gone as well.
    t.reopen();
    QVERIFY(!t->stores().open(generalSettingsStore).contains("Bookqty"));
}

void BookletEntry::noneIsOutOfReach()
{
    Run t;
    prime(t);
    BookletSpecs1 s(t.context());
    for (const QString none : {"CoverColorNone", "InsideColorNone"}) {
        QCOMPARE(s.at(none).opacity(), 0.4);
        QVERIFY(!s.at(none).takesTouches());
        // The tap itself is tried too: it returns false when the control refuses the touch.
        QVERIFY(!s.tap(none));
    }
}

void BookletEntry::colourChoices_data()
{
    // The sizes are the same for every row, so the "next" column depends on the colours alone: it
    // is true just where both cover and inside have one.
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QString>("inside");
    QTest::addColumn<double>("coverCost");
    QTest::addColumn<double>("insideCost");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<bool>("next");

    QTest::newRow("nothing chosen") << QStringList{} << "null" << "null" << 0.0 << 0.0 << QStringList{} << false;
    QTest::newRow("the cover alone") << QStringList{"CoverColorFull"} << "Full Color" << "null" << 0.43 << 0.0
                                     << QStringList{"CoverColorFull"} << false;
    QTest::newRow("the inside alone") << QStringList{"InsideColorBlack"} << "null" << "Black" << 0.0 << 0.23
                                      << QStringList{"InsideColorBlack"} << false;
    QTest::newRow("both") << QStringList{"CoverColorFull", "InsideColorBlack"} << "Full Color" << "Black" << 0.43
                          << 0.23 << QStringList{"CoverColorFull", "InsideColorBlack"} << true;
    // The second tap on the cover's full colour resets the name to null and the cost from 0.43 to
    // 0.0. The inside keeps Black at 0.23, and Next goes dim because the cover has no colour any
    // more.
    QTest::newRow("full colour twice takes the cover back")
        << QStringList{"InsideColorBlack", "CoverColorFull", "CoverColorFull"} << "null" << "Black" << 0.0 << 0.23
        << QStringList{"InsideColorBlack"} << false;
    QTest::newRow("black twice takes the inside back")
        << QStringList{"CoverColorBlack", "InsideColorBlack", "InsideColorBlack"} << "Black" << "null" << 0.23
        << 0.0 << QStringList{"CoverColorBlack"} << false;
    // The cover goes from 0.43 to 0.23: the new colour's cost replaces the old one and is not
    // added to it. Cover and inside are separate groups, so the same colour name may be on in
    // either.
    QTest::newRow("another colour replaces the first")
        << QStringList{"CoverColorFull", "CoverColorBlack", "InsideColorFull"} << "Black" << "Full Color" << 0.23
        << 0.43 << QStringList{"CoverColorBlack", "InsideColorFull"} << true;
}

void BookletEntry::colourChoices()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, cover);
    QFETCH(QString, inside);
    QFETCH(double, coverCost);
    QFETCH(double, insideCost);
    QFETCH(QStringList, lit);
    QFETCH(bool, next);

    Run t;
    prime(t);
    BookletSpecs1 s(t.context());
    // Valid sizes go in before the taps, so that they cannot be the reason for a dimmed Next.
    s.typeText("BookletWidth", "5.5");
    s.typeText("BookletHeight", "8.5");
    for (const QString& tap : taps)
        QVERIFY2(s.tap(tap), qPrintable(tap));
    QCOMPARE(colourText(entry(t).coverColorName), cover);
    QCOMPARE(colourText(entry(t).insideColorName), inside);
    QCOMPARE(entry(t).coverColorCost, coverCost);
    QCOMPARE(entry(t).insideColorCost, insideCost);
    // Checks the dark controls as well as the lit ones, so a colour left on beside its replacement
    // fails the row.
    for (const QString& name : colourControls)
        QVERIFY2(s.at(name).isOn() == lit.contains(name), qPrintable(name));
    // Decided at the tap itself, with no time passing.
    QCOMPARE(nextActive(s), next);
    // Checked apart from nextActive, so that a button in a half-way state, such as faint but
    // tappable, does not pass for a dimmed one.
    QCOMPARE(nextDimmed(s), !next);
}

void BookletEntry::sizesDecideNextAtOnce_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("next");
    QTest::newRow("both sizes") << "5.5" << "8.5" << true;
    QTest::newRow("no width") << "" << "8.5" << false;
    QTest::newRow("no height") << "5.5" << "" << false;
    // The field's restriction drops the letter, so "5a.5" arrives as "5.5" and counts as a good
    // size.
    QTest::newRow("letters do not get in") << "5a.5" << "8.5" << true;
    // Dots pass the restriction, so this text does reach the field. It has to be turned down as a
    // number, and so does "5..5" in the next row.
    QTest::newRow("a dot alone") << "." << "8.5" << false;
    QTest::newRow("two dots") << "5..5" << "8.5" << false;
    QTest::newRow("zero") << "0" << "8.5" << false;
    // Zero is judged by its value and not by its spelling: "0.00" holds Next back just as "0"
    // does.
    QTest::newRow("zero with decimals") << "5.5" << "0.00" << false;
}

void BookletEntry::sizesDecideNextAtOnce()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, next);
    Run t;
    prime(t);
    // Opened through the screen stack and not as a local object, because the Next at the end of
    // the test opens the quote screen above this one.
    BookletSpecs1& s = *t->screens().open<BookletSpecs1>(t.context());
    s.tap("CoverColorFull");
    s.tap("InsideColorBlack");
    // Colours alone are not enough, so the change to active below must come from the sizes.
    QVERIFY(nextDimmed(s));
    s.typeText("BookletWidth", width);
    s.typeText("BookletHeight", height);
    // Each key release decides at once: no timer has to come round first.
    QCOMPARE(nextActive(s), next);
    // Emptying a field must dim Next again, and retyping must bring it back. This shows that the
    // rule is decided anew in both directions and is not latched by the first good entry.
    if (next) {
        s.typeText("BookletHeight", "");
        QVERIFY(nextDimmed(s));
        s.typeText("BookletHeight", height);
        QVERIFY(nextActive(s));
    }
    // A dimmed Next must also refuse the tap, and a refused tap must leave no quote screen behind.
    QCOMPARE(s.tap("BookletNext"), next);
    QCOMPARE(s.quoteScreen() != nullptr, next);
}

void BookletEntry::nextTakesTheSmallerSideAsTheWidth_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<double>("bookletW");
    QTest::addColumn<double>("bookletH");
    // Typed as 11 wide and 8.5 high, the booklet is stored as 8.5 x 11. The next row types the
    // sides the other way round and expects the same record, and a square stays as it is.
    QTest::newRow("11 x 8.5") << "11" << "8.5" << 8.5 << 11.0;
    QTest::newRow("8.5 x 11") << "8.5" << "11" << 8.5 << 11.0;
    QTest::newRow("a square") << "6" << "6" << 6.0 << 6.0;
}

void BookletEntry::nextTakesTheSmallerSideAsTheWidth()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(double, bookletW);
    QFETCH(double, bookletH);
    Run t;
    prime(t);
    BookletSpecs1& s = *t->screens().open<BookletSpecs1>(t.context());
    describeBooklet(s, width, height);
    // Tapping the colours after typing has left the focus in the height field, so the check after
    // Next shows that Next itself takes it away.
    QVERIFY(s.at("BookletHeight").isFocused());
    QVERIFY(s.tap("BookletNext"));
    QCOMPARE(entry(t).bookletW, bookletW);
    QCOMPARE(entry(t).bookletH, bookletH);
    QVERIFY(!s.at("BookletHeight").isFocused());
    QVERIFY(s.quoteScreen());
    QCOMPARE(t->screens().top(), s.quoteScreen());
    // A second Next while the quote screen is up opens no second one.
    s.release("BookletNext");
    // The two are the entry screen and the one quote screen above it.
    QCOMPARE(t->screens().screens().size(), std::size_t(2));
}

void BookletEntry::walkThroughHoldsTheQuoteScreen()
{
    Run t;
    prime(t, false);
    BookletSpecs1& s = *t->screens().open<BookletSpecs1>(t.context());
    describeBooklet(s, "11", "8.5");
    QVERIFY(s.tap("BookletNext"));
    // The values are set; nothing opens.
    QCOMPARE(entry(t).bookletW, 8.5);
    QCOMPARE(entry(t).bookletH, 11.0);
    QVERIFY(!s.quoteScreen());
    // The stack is compared whole, so a screen of another kind opened by Next would fail here too.
    QCOMPARE(t->screens().screens(), std::vector<Screen*>{&s});
    // Once the walk-through is done, the same Next opens the quote screen.
    t->stores().open(firstRunStore).set("firstRun2", QString("done"));
    // The same screen object opens the quote screen now, so the walk-through's state is read at
    // the tap and not kept from the time the screen was built.
    QVERIFY(s.tap("BookletNext"));
    QVERIFY(s.quoteScreen());
}

void BookletEntry::offlineBoxSetsTheMaking()
{
    Run t;
    // With the walk-through unfinished, Next sets the values and opens nothing. The test can
    // therefore tap it twice on one screen and read the record after each tap.
    prime(t, false);
    BookletSpecs1 s(t.context());
    describeBooklet(s);
    s.tap("BookletNext");
    // The box and the flag are opposites: unticked means in-line making, ticked means off-line.
    // The flag is read after a Next in both cases.
    QVERIFY(entry(t).inlineBookletMaking);
    QVERIFY(s.tap("BookCheckBox"));
    QVERIFY(s.at("BookCheckBox").isOn());
    s.tap("BookletNext");
    QVERIFY(!entry(t).inlineBookletMaking);
}

void BookletEntry::pickerForEitherStock_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("steps");
    // The cover starts on the third stock, yet Done without a step gives the first. The picker
    // therefore opens at the start of the catalogue, whatever the button shows, and "steps" is the
    // index of the stock chosen.
    QTest::newRow("cover, done at once: the first stock") << "coverPaperBtn" << 0;
    QTest::newRow("cover, one step") << "coverPaperBtn" << 1;
    QTest::newRow("inside, two steps") << "insidePaperBtn" << 2;
}

void BookletEntry::pickerForEitherStock()
{
    QFETCH(QString, button);
    QFETCH(int, steps);
    Run t;
    prime(t);
    BookletSpecs1 s(t.context());
    describeBooklet(s);
    const bool cover = button == "coverPaperBtn";
    const QString other = cover ? "insidePaperBtn" : "coverPaperBtn";
    const QString otherBefore = s.at(other).text();
    QVERIFY(s.tap(button));
    // A QPointer turns null when its object is deleted, which lets the end of the test see that
    // the picker is really gone.
    QPointer<scroller> picker = s.picker();
    QVERIFY(picker);
    QCOMPARE(s.pickingCover(), cover);
    // The sheet starts at its hidden position and slides to a smaller y: it is on its way after
    // 100 ms and at rest after 300 ms in all.
    QCOMPARE(picker->y(), scroller::sheetHiddenY);
    t.clock.advance(100);
    QVERIFY(picker->y() < scroller::sheetHiddenY);
    t.clock.advance(200);
    QCOMPARE(picker->y(), scroller::sheetRestingY);
    // While the picker is up, neither paper button opens a second one.
    s.tap(other);
    QCOMPARE(s.popups().size(), std::size_t(1));
    for (int i = 0; i < steps; ++i) {
        // After a tap the arrow is locked for arrowLockMs, so the clock must move on before the
        // next step or the second goRight would not be taken.
        QVERIFY(picker->tap("goRight"));
        t.clock.advance(scroller::arrowLockMs);
    }
    QVERIFY(picker->tap("doneBtn"));
    const QString chosen = t->paperCatalogue().names().at(steps);
    QCOMPARE(s.at(button).text(), chosen);
    // Choosing one stock must leave the other button alone, since both buttons use the same kind
    // of picker and pickingCover tells which stock it is for.
    QCOMPARE(s.at(other).text(), otherBefore);
    QCOMPARE(cover ? entry(t).coverPaperName : entry(t).insidePaperName, chosen);
    // The picker leaves the list of popups at once, but the object lives until the pending
    // deletions are run, so the two are checked separately.
    QVERIFY(s.popups().empty());
    test::dropDeleted();
    QVERIFY(picker.isNull());
    QVERIFY(nextActive(s));
}

void BookletEntry::shortCatalogueChoosesNoStock()
{
    Run t;
    // The store is written by hand instead of calling prime, which would bring in the default
    // catalogue. A stock's fields are keyed by its name followed by the field, as in "OneWidth".
    Store store = t->stores().open(paperCatalogueStore);
    const QStringList stocks{"One", "Two"};
    for (const QString& stock : stocks) {
        store.set(stock + "Name", stock);
        store.set(stock + "Width", QString("12"));
        store.set(stock + "Height", QString("18"));
        store.set(stock + "Cost", QString("0.05"));
    }
    store.set("paperArray", stocks);
    // The list of names in memory is set along with the stored one. The screen gets its stocks
    // from a catalogue of two, so index 2, the cover's default, does not exist.
    t->paperCatalogue().setNames(stocks);
    BookletSpecs1 s(t.context());
    // Too short for a third stock: the cover has none yet, the inside has the first.
    QCOMPARE(s.at("coverPaperBtn").text(), BookletSpecs1::noStockLabel);
    QCOMPARE(entry(t).coverPaperName, QString("undefined"));
    QVERIFY(std::isnan(entry(t).coverPaperWidth));
    QCOMPARE(s.at("insidePaperBtn").text(), QString("One"));
    describeBooklet(s);
    // Sizes and colours are complete here, so the missing cover stock alone keeps Next dimmed.
    QVERIFY(nextDimmed(s));
    s.tap("coverPaperBtn");
    s.picker()->tap("doneBtn");
    QCOMPARE(s.at("coverPaperBtn").text(), QString("One"));
    // The width was stored as the text "12" and reaches the entry's record as a number, in place
    // of the NaN.
    QCOMPARE(entry(t).coverPaperWidth, 12.0);
    QVERIFY(nextActive(s));
}

void BookletEntry::quoteBackKeepsEveryChoice()
{
    Run t;
    prime(t);
    BookletSpecs1* s = t->screens().open<BookletSpecs1>(t.context());
    // Watches the entry screen itself: closing the quote screen with Back must not pass on as a
    // request to close this one, which is why the count below stays 0.
    QSignalSpy entryClosed(s, &Screen::closeRequested);
    describeBooklet(*s, "11", "8.5");
    s->tap("BookCheckBox");
    s->tap("insidePaperBtn");
    s->picker()->tap("goRight");
    // Waits out the arrow's lock before Done is tapped.
    t.clock.advance(scroller::arrowLockMs);
    s->picker()->tap("doneBtn");
    const QString inside = s->at("insidePaperBtn").text();
    s->tap("BookletNext");
    QPointer<BookletSpecs2> quote = s->quoteScreen();
    QVERIFY(quote);
    quote->tap("glossCoatingBtn");
    quote->tap("perfectBtn");
    QVERIFY(quote->tap("BookBack2"));
    test::dropDeleted();
    QVERIFY(quote.isNull());
    QCOMPARE(t->screens().top(), s);
    QCOMPARE(entryClosed.count(), 0);
    // The entry screen's reset of the quote screen's switches.
    const BookletSpecs2Values& v = t->bookletJob().choices;
    // The reset leaves a null string, which differs from the text "None" that a quote screen sets
    // when it opens.
    QVERIFY(v.FSCoating.isNull());
    QVERIFY(!v.perfectBindSwitch && !v.variableSwitch && !v.laminationSwitch);
    // Every choice here is as it was.
    QCOMPARE(s->at("BookletWidth").text(), QString("11"));
    QCOMPARE(s->at("BookletHeight").text(), QString("8.5"));
    QCOMPARE(s->at("insidePaperBtn").text(), inside);
    QVERIFY(s->at("CoverColorFull").isOn() && s->at("InsideColorBlack").isOn());
    QVERIFY(s->at("BookCheckBox").isOn());
    QVERIFY(nextActive(*s));
    // Next opens a new quote screen, with the choices remembered by Back.
    QVERIFY(s->tap("BookletNext"));
    QVERIFY(s->quoteScreen());
    // The job's own switches were just seen to be reset, so these come from what Back stored. No
    // quantity was typed on the first quote screen, and the choices are restored all the same.
    QVERIFY(s->quoteScreen()->at("glossCoatingBtn").isOn());
    QVERIFY(s->quoteScreen()->at("perfectBtn").isOn());
}

void BookletEntry::quoteStartOverEndsTheJob()
{
    Run t;
    prime(t);
    BookletSpecs1* s = t->screens().open<BookletSpecs1>(t.context());
    QSignalSpy entryClosed(s, &Screen::closeRequested);
    describeBooklet(*s);
    s->tap("BookletNext");
    BookletSpecs2* quote = s->quoteScreen();
    quote->tap("UVCoatingBtn");
    quote->tap("variableDataBtn");
    QVERIFY(quote->tap("StartOverBtn"));
    // Unlike Back, the quote screen's Start Over passes through to the entry screen, which asks
    // once to be closed.
    QCOMPARE(entryClosed.count(), 1);
    QVERIFY(!s->quoteScreen());
    QVERIFY(t->bookletJob().choices.FSCoating.isNull());
    QVERIFY(!t->bookletJob().choices.variableSwitch);
    // The entry screen takes no more touches.
    QVERIFY(!s->tap("CoverColorBlack"));
}

void BookletEntry::fromTheStartScreenAndBack_data()
{
    QTest::addColumn<QString>("leaveBy");
    QTest::newRow("Back") << "BookletBack";
    QTest::newRow("Start Over") << "StartOverBtn";
}

void BookletEntry::fromTheStartScreenAndBack()
{
    QFETCH(QString, leaveBy);
    Run t;
    prime(t);
    t->stores().open(generalSettingsStore).set("firstRunUnitPref", QString("standard"));
    StartScreen* start = t->screens().open<StartScreen>(t.context());
    QVERIFY(start->tap("BookletBtn"));
    // The cast gives null if the button opened some other kind of screen, so the check on the next
    // line also proves what was opened.
    auto* s = qobject_cast<BookletSpecs1*>(t->screens().top());
    QVERIFY(s);
    describeBooklet(*s);
    QVERIFY(s->tap(leaveBy));
    test::dropDeleted();
    // Both ways out must leave the start screen alone on the stack, and it must be the same object
    // as before.
    QCOMPARE(t->screens().screens(), std::vector<Screen*>{start});
    // Nothing was stored for the next booklet.
    QVERIFY(!t->stores().open(generalSettingsStore).contains("Bookqty"));
}

// Runs the tests on a core application without a GUI, as the screens are driven by calls and not
// by window events.
QTEST_GUILESS_MAIN(BookletEntry)
#include "tst_bookletspecs1.moc"
