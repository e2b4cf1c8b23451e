// The flat-sheet job entry driven as a finger drives it: the preselected stock and its record,
// the colour choices and the Next rule, the paper picker sliding in and handing its stock over,
// a catalogue too short to preselect, Next handing the job on to the quote screen, and the way
// back from it (Back, Start Over) down to the start screen. Time is the manual clock.
#include "app/startscreen/startscreen.h"
#include "quoting/flat/flatsheetspecs1.h"
#include "quoting/flat/flatsheetspecs2.h"
#include "quoting/flat/flatsheetvalues.h"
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

const QStringList colourControls = {"FSFrontFull", "FSFrontBlack", "FSFrontNone",
                                    "FSBackFull",  "FSBackBlack",  "FSBackNone"};

// A test's app run: screens and pop-ups removed during the test go while their context is
// still there.
struct Run : TestContext
{
    ~Run() { test::dropDeleted(); }
};

// The default catalogue, as the start-up's priming of the catalogue screen writes it.
void primeCatalogue(TestContext& t)
{
    PaperStocks1 catalogue(t.context());
    catalogue.leave();
}

// A catalogue of the given stocks; each one named in `withRecord` gets a record of its own
// (width 10 + i, height 20 + i, cost as typed "0.i5").
void useCatalogue(TestContext& t, const QStringList& stocks, const QStringList& withRecord)
{
    Store store = t->stores().open("paperpage1");
    for (int i = 0; i < withRecord.size(); ++i) {
        const QString& s = withRecord.at(i);
        store.set(s + "Name", s);
        store.set(s + "Width", QString::number(10 + i));
        store.set(s + "Height", QString::number(20 + i));
        store.set(s + "Cost", "0." + QString::number(i) + "5");
    }
    store.set("paperArray", stocks);
    t->paperCatalogue().setNames(stocks);
}

FlatSheetSpecs1Values& job(TestContext& t) { return t->flatJob().entry; }

QString colourText(const std::optional<QString>& colour) { return colour.value_or("null"); }

bool nextActive(const Screen& s)
{
    const Control& next = s.at("FSNext1");
    return next.takesTouches() && next.opacity() == 1;
}

bool nextDimmed(const Screen& s)
{
    const Control& next = s.at("FSNext1");
    return !next.takesTouches() && next.opacity() == 0.5;
}

// A job ready for Next: sizes typed, full colour front.
void describeJob(FlatSheetSpecs1& s, const QString& width = "3.5", const QString& height = "2")
{
    s.typeText("FlatWidth", width);
    s.typeText("FlatHeight", height);
    s.tap("FSFrontFull");
}

}  // namespace

class FlatSheetEntry : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheThirdStockWithItsRecord();
    void aNewJobStartsClean();
    void colourChoices_data();
    void colourChoices();
    void sizesDecideNextAtOnce_data();
    void sizesDecideNextAtOnce();
    void pickerSlidesInFromBelow();
    void pickerDoneWithoutMovingTakesTheFirstStock();
    void pickerHandsOverTheRecordOfTheChosenStock();
    void shortCatalogue_data();
    void shortCatalogue();
    void emptyCatalogueOffersNothing();
    void nextHandsTheJobOn();
    void quoteBackReturnsToTheEntries();
    void quoteStartOverEndsTheJob();
    void backAndStartOverStopListening_data();
    void backAndStartOverStopListening();
    void fromTheStartScreenAndBack();
};

void FlatSheetEntry::opensOnTheThirdStockWithItsRecord()
{
    Run t;
    primeCatalogue(t);
    FlatSheetSpecs1 s(t.context());
    QCOMPARE(s.at("paperStockName").text(), QString("50# Offset 12x18"));
    QCOMPARE(job(t).FSpaperName, QString("50# Offset 12x18"));
    QCOMPARE(job(t).FSpaperWidth, 12.0);
    QCOMPARE(job(t).FSpaperHeigt, 18.0);
    QCOMPARE(job(t).FSpaperCost, 0.0);
    QVERIFY(nextDimmed(s));
    QCOMPARE(s.at("FlatWidth").restrict(), QString(".0-9"));
    QCOMPARE(s.at("FlatHeight").restrict(), QString(".0-9"));
    QVERIFY(!s.at("ZeroBleedCheckBox").isOn());
    QVERIFY(s.picker() == nullptr);
}

void FlatSheetEntry::aNewJobStartsClean()
{
    Run t;
    primeCatalogue(t);
    // What the last job left behind: a remembered quantity and its colours.
    t->stores().open("generalsettings").set("FSqty", QString("1000"));
    job(t).FSfrontColor = QString("Black");
    job(t).FSfrontClick = 0.23;
    job(t).FSbackColor = QString("Full Color");
    job(t).FSbackClick = 0.43;

    {
        FlatSheetSpecs1 s(t.context());
        QVERIFY(!t->stores().open("generalsettings").contains("FSqty"));
        QCOMPARE(colourText(job(t).FSfrontColor), QString("null"));
        QCOMPARE(colourText(job(t).FSbackColor), QString("null"));
        QCOMPARE(job(t).FSfrontClick, 0.0);
        QCOMPARE(job(t).FSbackClick, 0.0);
        for (const QString& name : colourControls)
            QVERIFY2(!s.at(name).isOn(), qPrintable(name));
    }

    // Written through: the next start finds the quantity gone as well.
    t.reopen();
    QVERIFY(!t->stores().open("generalsettings").contains("FSqty"));
}

void FlatSheetEntry::colourChoices_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("back");
    QTest::addColumn<double>("frontClick");
    QTest::addColumn<double>("backClick");
    QTest::addColumn<QStringList>("lit");
    QTest::addColumn<bool>("next");

    QTest::newRow("nothing chosen") << QStringList{} << "null" << "null" << 0.0 << 0.0 << QStringList{} << false;
    QTest::newRow("none and none prints nothing")
        << QStringList{"FSFrontNone", "FSBackNone"} << "None" << "None" << 0.0 << 0.0
        << QStringList{"FSFrontNone", "FSBackNone"} << false;
    QTest::newRow("none and black") << QStringList{"FSFrontNone", "FSBackBlack"} << "None" << "Black" << 0.0 << 0.23
                                    << QStringList{"FSFrontNone", "FSBackBlack"} << true;
    QTest::newRow("full colour front") << QStringList{"FSFrontFull"} << "Full Color" << "null" << 0.43 << 0.0
                                       << QStringList{"FSFrontFull"} << true;
    QTest::newRow("full colour twice clears the front")
        << QStringList{"FSFrontFull", "FSFrontFull"} << "null" << "null" << 0.0 << 0.0 << QStringList{} << false;
    QTest::newRow("none twice clears the side too")
        << QStringList{"FSBackNone", "FSBackNone"} << "null" << "null" << 0.0 << 0.0 << QStringList{} << false;
    QTest::newRow("another choice replaces the side's colour")
        << QStringList{"FSFrontFull", "FSFrontBlack"} << "Black" << "null" << 0.23 << 0.0
        << QStringList{"FSFrontBlack"} << true;
    QTest::newRow("sides are separate") << QStringList{"FSFrontFull", "FSBackBlack", "FSBackBlack"} << "Full Color"
                                        << "null" << 0.43 << 0.0 << QStringList{"FSFrontFull"} << true;
    QTest::newRow("full colour both sides") << QStringList{"FSBackFull", "FSFrontFull"} << "Full Color"
                                            << "Full Color" << 0.43 << 0.43
                                            << QStringList{"FSFrontFull", "FSBackFull"} << true;
    QTest::newRow("printing side cleared, the other prints nothing")
        << QStringList{"FSFrontBlack", "FSBackNone", "FSFrontBlack"} << "null" << "None" << 0.0 << 0.0
        << QStringList{"FSBackNone"} << false;
}

void FlatSheetEntry::colourChoices()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, front);
    QFETCH(QString, back);
    QFETCH(double, frontClick);
    QFETCH(double, backClick);
    QFETCH(QStringList, lit);
    QFETCH(bool, next);

    Run t;
    primeCatalogue(t);
    FlatSheetSpecs1 s(t.context());
    s.typeText("FlatWidth", "3.5");
    s.typeText("FlatHeight", "2");
    for (const QString& tap : taps) {
        QVERIFY2(s.tap(tap), qPrintable(tap));
    }
    QCOMPARE(colourText(job(t).FSfrontColor), front);
    QCOMPARE(colourText(job(t).FSbackColor), back);
    QCOMPARE(job(t).FSfrontClick, frontClick);
    QCOMPARE(job(t).FSbackClick, backClick);
    for (const QString& name : colourControls)
        QVERIFY2(s.at(name).isOn() == lit.contains(name), qPrintable(name));
    // Decided at the tap itself, with no time passing.
    QCOMPARE(nextActive(s), next);
    QCOMPARE(nextDimmed(s), !next);
}

void FlatSheetEntry::sizesDecideNextAtOnce_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("next");
    QTest::addColumn<double>("flatW");  // NaN: no number

    const double nan = std::nan("");
    QTest::newRow("both sizes") << "3.5" << "2" << true << 3.5;
    QTest::newRow("no width") << "" << "2" << false << 0.0;
    QTest::newRow("no height") << "3.5" << "" << false << 3.5;
    QTest::newRow("letters do not get in") << "3a.5x" << "2" << true << 3.5;
    QTest::newRow("only letters leave the field empty") << "abc" << "2" << false << 0.0;
    QTest::newRow("a leading dot") << ".5" << "2" << true << 0.5;
    QTest::newRow("a trailing dot") << "3." << "2" << true << 3.0;
    // A size must be a number above 0: the layout has nothing to go on otherwise.
    QTest::newRow("a dot alone") << "." << "2" << false << nan;
    QTest::newRow("a dot alone for the height") << "3.5" << "." << false << 3.5;
    QTest::newRow("two dots") << "1..5" << "2" << false << nan;
    QTest::newRow("zero") << "0" << "2" << false << 0.0;
    QTest::newRow("zero with decimals") << "3.5" << "0.00" << false << 3.5;
}

void FlatSheetEntry::sizesDecideNextAtOnce()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, next);
    QFETCH(double, flatW);

    Run t;
    primeCatalogue(t);
    FlatSheetSpecs1 s(t.context());
    s.tap("FSBackBlack");
    QVERIFY(nextDimmed(s));
    s.typeText("FlatWidth", width);
    s.typeText("FlatHeight", height);
    // Each key release decides at once: no timer has to come round first.
    QCOMPARE(nextActive(s), next);
    if (next) {
        // Emptying a field takes Next away again at that key release.
        s.typeText("FlatHeight", "");
        QVERIFY(nextDimmed(s));
        s.typeText("FlatHeight", height);
        QVERIFY(nextActive(s));
        QVERIFY(s.tap("FSNext1"));
        if (std::isnan(flatW))
            QVERIFY(std::isnan(job(t).flatW));
        else
            QCOMPARE(job(t).flatW, flatW);
    } else {
        QVERIFY(!s.tap("FSNext1"));
        QVERIFY(s.quoteScreen() == nullptr);
    }
}

void FlatSheetEntry::pickerSlidesInFromBelow()
{
    Run t;
    primeCatalogue(t);
    FlatSheetSpecs1 s(t.context());
    QVERIFY(s.tap("paperBtn"));
    scroller* picker = s.picker();
    QVERIFY(picker);
    QCOMPARE(s.popups(), std::vector<Screen*>{picker});
    QCOMPARE(picker->y(), scroller::sheetHiddenY);
    t.clock.advance(100);
    QVERIFY(picker->y() < scroller::sheetHiddenY);
    QVERIFY(picker->y() > scroller::sheetRestingY);
    // At rest by the first frame that comes at 0.2 s or after it.
    t.clock.advance(100 + 1000 / FrameTicker::framesPerSecond + 1);
    QCOMPARE(picker->y(), scroller::sheetRestingY);
    t.clock.advance(1000);
    QCOMPARE(picker->y(), scroller::sheetRestingY);

    // While the picker is up, the paper button opens no second one.
    s.tap("paperBtn");
    QCOMPARE(s.popups().size(), std::size_t(1));
}

void FlatSheetEntry::pickerDoneWithoutMovingTakesTheFirstStock()
{
    Run t;
    primeCatalogue(t);
    FlatSheetSpecs1 s(t.context());
    describeJob(s);
    QVERIFY(nextActive(s));
    s.tap("paperBtn");
    QPointer<scroller> picker = s.picker();
    t.clock.advance(200);
    QVERIFY(picker->tap("doneBtn"));
    // The picker's starting stock, the first listed, not the one preselected here.
    QCOMPARE(s.at("paperStockName").text(), QString("100# C2S Cover 12x18"));
    QCOMPARE(job(t).FSpaperName, QString("100# C2S Cover 12x18"));
    QCOMPARE(job(t).FSpaperWidth, 12.0);
    QVERIFY(s.popups().empty());
    QVERIFY(s.picker() == nullptr);
    test::dropDeleted();
    QVERIFY(picker.isNull());
    QVERIFY(nextActive(s));
}

void FlatSheetEntry::pickerHandsOverTheRecordOfTheChosenStock()
{
    Run t;
    useCatalogue(t, {"A Stock", "B Stock", "C Stock", "Split"}, {"A Stock", "B Stock", "C Stock"});
    FlatSheetSpecs1 s(t.context());
    QCOMPARE(s.at("paperStockName").text(), QString("C Stock"));
    QCOMPARE(job(t).FSpaperWidth, 12.0);

    // One step with the arrow: the second stock.
    s.tap("paperBtn");
    scroller* picker = s.picker();
    t.clock.advance(200);
    QVERIFY(picker->tap("goRight"));
    t.clock.advance(1000);
    QVERIFY(picker->tap("doneBtn"));
    QCOMPARE(s.at("paperStockName").text(), QString("B Stock"));
    QCOMPARE(job(t).FSpaperName, QString("B Stock"));
    QCOMPARE(job(t).FSpaperWidth, 11.0);
    QCOMPARE(job(t).FSpaperHeigt, 21.0);
    QCOMPARE(job(t).FSpaperCost, 0.15);  // stored as the text "0.15"
    test::dropDeleted();

    // A listed stock without a record (split from a name with a comma): nothing to read.
    s.tap("paperBtn");
    picker = s.picker();
    for (int i = 0; i < 3; ++i) {
        picker->tap("goRight");
        t.clock.advance(1000);
    }
    picker->tap("doneBtn");
    QCOMPARE(s.at("paperStockName").text(), QString("Split"));
    QCOMPARE(job(t).FSpaperName, QString("undefined"));
    QVERIFY(std::isnan(job(t).FSpaperWidth));
    QVERIFY(std::isnan(job(t).FSpaperHeigt));
    QVERIFY(std::isnan(job(t).FSpaperCost));
    // The screen opened on a preselected stock: Next follows sizes and colours as ever.
    describeJob(s);
    QVERIFY(nextActive(s));
}

void FlatSheetEntry::shortCatalogue_data()
{
    QTest::addColumn<QStringList>("stocks");
    QTest::addColumn<QStringList>("withRecord");
    QTest::addColumn<int>("steps");  // arrow steps before Done
    QTest::addColumn<bool>("next");  // after Done

    QTest::newRow("one stock with its record") << QStringList{"Only"} << QStringList{"Only"} << 0 << true;
    QTest::newRow("two stocks, the second") << QStringList{"One", "Two"} << QStringList{"One", "Two"} << 1 << true;
    QTest::newRow("a stock without a record") << QStringList{"Bare", "Kept"} << QStringList{"Kept"} << 0 << false;
}

void FlatSheetEntry::shortCatalogue()
{
    QFETCH(QStringList, stocks);
    QFETCH(QStringList, withRecord);
    QFETCH(int, steps);
    QFETCH(bool, next);

    Run t;
    useCatalogue(t, stocks, withRecord);
    FlatSheetSpecs1 s(t.context());
    QCOMPARE(s.at("paperStockName").text(), QString("Choose a stock"));
    QCOMPARE(job(t).FSpaperName, QString("undefined"));
    QVERIFY(std::isnan(job(t).FSpaperWidth));
    // Everything else is there, but there is no stock to price on yet.
    describeJob(s);
    QVERIFY(nextDimmed(s));

    s.tap("paperBtn");
    scroller* picker = s.picker();
    for (int i = 0; i < steps; ++i) {
        picker->tap("goRight");
        t.clock.advance(1000);
    }
    picker->tap("doneBtn");
    const QString chosen = stocks.at(steps);
    QCOMPARE(s.at("paperStockName").text(), chosen);
    QCOMPARE(nextActive(s), next);
    QCOMPARE(job(t).FSpaperName, withRecord.contains(chosen) ? chosen : QString("undefined"));
}

void FlatSheetEntry::emptyCatalogueOffersNothing()
{
    Run t;
    useCatalogue(t, {}, {});
    FlatSheetSpecs1 s(t.context());
    describeJob(s);
    s.tap("paperBtn");
    QVERIFY(s.picker());
    s.picker()->tap("doneBtn");
    QVERIFY(s.popups().empty());
    QCOMPARE(s.at("paperStockName").text(), QString("Choose a stock"));
    QCOMPARE(job(t).FSpaperName, QString("undefined"));
    QVERIFY(nextDimmed(s));
}

void FlatSheetEntry::nextHandsTheJobOn()
{
    Run t;
    primeCatalogue(t);
    FlatSheetSpecs1* s = t->screens().open<FlatSheetSpecs1>(t.context());
    s->typeText("FlatWidth", "3.5");
    s->typeText("FlatHeight", "2");
    s->tap("FSFrontFull");
    s->tap("FSBackBlack");
    s->tap("ZeroBleedCheckBox");
    QVERIFY(s->at("ZeroBleedCheckBox").isOn());
    s->typeText("FlatWidth", "3.5");
    QVERIFY(s->at("FlatWidth").isFocused());

    QVERIFY(s->tap("FSNext1"));
    QCOMPARE(job(t).zeroBleed, true);
    QCOMPARE(job(t).flatW, 3.5);
    QCOMPARE(job(t).flatH, 2.0);
    QVERIFY(!s->at("FlatWidth").isFocused());
    auto* quote = qobject_cast<FlatSheetSpecs2*>(t->screens().top());
    QVERIFY(quote);
    QCOMPARE(s->quoteScreen(), quote);
    QCOMPARE(t->screens().screens().size(), std::size_t(2));
    // A second Next while the quote screen is up opens no second one.
    s->tap("FSNext1");
    QCOMPARE(t->screens().screens().size(), std::size_t(2));

    // Unticked at the next Next: "No" again.
    quote->tap("FSBack2");
    test::dropDeleted();
    s->tap("ZeroBleedCheckBox");
    QVERIFY(!s->at("ZeroBleedCheckBox").isOn());
    s->typeText("FlatHeight", "4");
    s->tap("FSNext1");
    QCOMPARE(job(t).zeroBleed, false);
    QCOMPARE(job(t).flatH, 4.0);
}

void FlatSheetEntry::quoteBackReturnsToTheEntries()
{
    Run t;
    primeCatalogue(t);
    FlatSheetSpecs1* s = t->screens().open<FlatSheetSpecs1>(t.context());
    QSignalSpy entryClosed(s, &Screen::closeRequested);
    describeJob(*s);
    s->tap("FSBackBlack");
    s->tap("FSNext1");
    QPointer<FlatSheetSpecs2> quote = s->quoteScreen();
    QVERIFY(quote);

    // The broker switched the custom logo on meanwhile; the badge follows when the job returns.
    t->stores().open("EmailSettings").set("customLogoSwitch", QString("true"));
    QCOMPARE(s->badge()->artworkOpacity(), 1.0);
    FlatSheetSpecs2Values& choices = t->flatJob().choices;
    choices.FSCoating = "Gloss Coating";
    choices.variableSwitch = choices.foldingSwitch = choices.laminationSwitch = true;
    choices.AOArray = {"Variable Data", "Folding"};

    QVERIFY(quote->tap("FSBack2"));
    QCOMPARE(t->screens().screens(), std::vector<Screen*>{s});
    QVERIFY(s->quoteScreen() == nullptr);
    test::dropDeleted();
    QVERIFY(quote.isNull());
    QVERIFY(choices.FSCoating.isNull());
    QCOMPARE(choices.variableSwitch, false);
    QCOMPARE(choices.foldingSwitch, false);
    QCOMPARE(choices.laminationSwitch, false);
    QVERIFY(choices.AOArray.isEmpty());
    QCOMPARE(s->badge()->artworkOpacity(), 0.0);
    QCOMPARE(entryClosed.count(), 0);

    // The entries are as they were, and still answer.
    QCOMPARE(s->at("FlatWidth").text(), QString("3.5"));
    QCOMPARE(s->at("FlatHeight").text(), QString("2"));
    QCOMPARE(s->at("paperStockName").text(), QString("50# Offset 12x18"));
    QVERIFY(s->at("FSFrontFull").isOn());
    QVERIFY(s->at("FSBackBlack").isOn());
    QVERIFY(nextActive(*s));
    QVERIFY(s->tap("FSNext1"));
    QVERIFY(qobject_cast<FlatSheetSpecs2*>(t->screens().top()));
}

void FlatSheetEntry::quoteStartOverEndsTheJob()
{
    Run t;
    primeCatalogue(t);
    FlatSheetSpecs1* s = t->screens().open<FlatSheetSpecs1>(t.context());
    QSignalSpy entryClosed(s, &Screen::closeRequested);
    describeJob(*s);
    s->tap("FSNext1");
    FlatSheetSpecs2* quote = s->quoteScreen();
    FlatSheetSpecs2Values& choices = t->flatJob().choices;
    choices.laminationSwitch = true;
    choices.AOArray = {"Lamination"};

    QVERIFY(quote->tap("StartOverBtn"));
    // The quote screen goes, then the entry screen asks its opener to remove it.
    QVERIFY(!t->screens().contains(quote));
    QCOMPARE(entryClosed.count(), 1);
    QCOMPARE(choices.laminationSwitch, false);
    QVERIFY(choices.AOArray.isEmpty());
    QVERIFY(!s->hasHandler("FSFrontFull", Screen::Event::Click));
}

void FlatSheetEntry::backAndStartOverStopListening_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Back") << "FSBack1";
    QTest::newRow("Start Over") << "StartOverBtn";
}

void FlatSheetEntry::backAndStartOverStopListening()
{
    QFETCH(QString, control);
    Run t;
    primeCatalogue(t);
    FlatSheetSpecs1 s(t.context());
    QSignalSpy closed(&s, &Screen::closeRequested);
    s.typeText("FlatWidth", "3");
    s.press(control);
    QCOMPARE(closed.count(), 0);
    QVERIFY(s.release(control));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!s.at("FlatWidth").isFocused());
    for (const QString& name : colourControls + QStringList{"paperBtn", "FSNext1", "FSBack1", "StartOverBtn"})
        QVERIFY2(!s.tap(name), qPrintable(name));
    QCOMPARE(closed.count(), 1);
}

void FlatSheetEntry::fromTheStartScreenAndBack()
{
    Run t;
    primeCatalogue(t);
    t->stores().open("generalsettings").set("firstRunUnitPref", QString("standard"));
    StartScreen* start = t->screens().open<StartScreen>(t.context());
    const auto only = std::vector<Screen*>{start};

    // In by the flat-sheet button (on its press), out by Back.
    QVERIFY(start->press("FlatSheetBtn"));
    auto* entry = qobject_cast<FlatSheetSpecs1*>(t->screens().top());
    QVERIFY(entry);
    entry->tap("FSBack1");
    QCOMPARE(t->screens().screens(), only);
    test::dropDeleted();

    // In again, on to the quote screen, out by its Start Over: both go.
    start->press("FlatSheetBtn");
    entry = qobject_cast<FlatSheetSpecs1*>(t->screens().top());
    QVERIFY(entry);
    describeJob(*entry);
    entry->tap("FSNext1");
    QCOMPARE(t->screens().screens().size(), std::size_t(3));
    qobject_cast<FlatSheetSpecs2*>(t->screens().top())->tap("StartOverBtn");
    QCOMPARE(t->screens().screens(), only);
    test::dropDeleted();

    // A new job: no colours, whatever the last one used.
    start->press("FlatSheetBtn");
    entry = qobject_cast<FlatSheetSpecs1*>(t->screens().top());
    for (const QString& name : colourControls)
        QVERIFY2(!entry->at(name).isOn(), qPrintable(name));
    QVERIFY(!job(t).FSfrontColor.has_value());
    QCOMPARE(entry->at("FlatWidth").text(), QString());
    entry->tap("StartOverBtn");
    QCOMPARE(t->screens().screens(), only);
}

QTEST_GUILESS_MAIN(FlatSheetEntry)
#include "tst_flatsheetspecs1.moc"
