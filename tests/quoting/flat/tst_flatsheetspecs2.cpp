// The flat-sheet quote screen: what it shows when it opens, the coating choices and the switches,
// Calculate with the worked business-card job, the E-mail rule, the job details' texts, Back with
// the remembered choices and their restore, and Start Over.
#include "quoting/flat/flatsheetspecs2.h"
#include "quoting/flat/jobdetails.h"
#include "support/quotesupport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

// Lets QTest::addColumn and QFETCH carry a StoredValue, so a data row can hold a saved text or the
// absent value.
Q_DECLARE_METATYPE(brellow::StoredValue)

namespace {

// The order of both lists is the order of the expected flags: indicators(s, coatings + switches)
// gives the three coatings first, then the three switches.
const QStringList coatings = {"glossCoatingBtn", "lustrelBtn", "UVCoatingBtn"};
const QStringList switches = {"variableDataBtn", "foldingBtn", "laminationBtn"};

// Hands out the job's own values by reference, so a test can plant leftovers before the screen
// opens and read what a tap wrote without fetching again.
FlatSheetSpecs2Values& choices(TestContext& t) { return t->flatJob().choices; }
// The three switches as the tables spell them: variable data, folding, lamination.
QStringList switchTexts(const FlatSheetSpecs2Values& v)
{
    QStringList out;
    for (bool on : {v.variableSwitch, v.foldingSwitch, v.laminationSwitch})
        out << (on ? "Yes" : "No");
    return out;
}
// Opens the store in which Back leaves the choices and from which the next opening restores them.
Store general(TestContext& t) { return t->stores().open(generalSettingsStore); }

// A primed installation with the business cards entered and a mark-up of 40 saved.
struct Job
{
    // Whatever the screen reads when it opens has to be in place before open(). A test that needs
    // another mark-up, piece size or unit changes it between building the Job and calling open().
    Job()
    {
        test::primeSettings(t);
        test::saveMarkUp(t, 40);
        test::enterBusinessCards(t);
    }
    // Gives a reference into the screen list of the context. It dangles once screens().remove()
    // and the deferred delete have run, so the tests that replace the screen keep a pointer and
    // assign it again.
    FlatSheetSpecs2& open() { return *t->screens().open<FlatSheetSpecs2>(t.context()); }
    TestContext t;
};

// Reads the controls' own lit state, not the stored choices. The tests compare the two separately,
// so a control that drifts away from its value shows up.
QList<bool> indicators(const FlatSheetSpecs2& s, const QStringList& names)
{
    QList<bool> out;
    for (const QString& n : names)
        out << s.at(n).isOn();
    return out;
}

// QVERIFY2 returns from the function it stands in. A refused tap therefore marks the test as
// failed and names the control, but the calling test goes on to its next statement.
void tapAll(FlatSheetSpecs2& s, const QStringList& names)
{
    for (const QString& n : names)
        QVERIFY2(s.tap(n), qPrintable(n));
}

}  // namespace

// Each slot builds its own Job, so no test depends on what another saved, and the slots can be
// reordered or run singly. A slot ending in _data supplies the rows for the slot of the same name,
// which runs once per row.
class FlatSheetSpecs2Test : public QObject
{
    Q_OBJECT
private slots:
    void opening();
    void administratorSeesThePricePerSheet_data();
    void administratorSeesThePricePerSheet();
    void quantityTakesDigitsOnly();
    void coatingsExcludeEachOther_data();
    void coatingsExcludeEachOther();
    void switchesToggle_data();
    void switchesToggle();
    void workedExample_data();
    void workedExample();
    void emailFollowsThePrice_data();
    void emailFollowsThePrice();
    void changeClearsTheResult_data();
    void changeClearsTheResult();
    void noQuantityPricesNothing_data();
    void noQuantityPricesNothing();
    void errorSaysWhy_data();
    void errorSaysWhy();
    void errorKeepsThePricePerSheetAndShowsDetails();
    void profitKeptWhenTheResultSaysSo();
    void detailsTexts();
    void detailsJoinTheOperations();
    void detailsCloseAndOpenOnce();
    void backRemembersTheChoices();
    void nextRestoresTheChoices_data();
    void nextRestoresTheChoices();
    void restoredChoicesPriceTheNewPaper();
    void startOverRemembersNothing();
};

void FlatSheetSpecs2Test::opening()
{
    Job job;
    // Leftovers of an earlier job are planted before opening. The checks below show that opening
    // clears the operations and the coating and does not itself produce a quote.
    choices(job.t).AOArray = {"Folding"};
    choices(job.t).FSCoating = "UV Coating";
    choices(job.t).quote.reset();
    FlatSheetSpecs2& s = job.open();

    QVERIFY(choices(job.t).AOArray.isEmpty());
    QCOMPARE(choices(job.t).FSCoating, QString("None"));
    QCOMPARE(choices(job.t).variableSwitch, false);
    QCOMPARE(indicators(s, coatings + switches), QList<bool>(6, false));

    // The layout of the worked example is fixed at once.
    QVERIFY(choices(job.t).layout);
    QCOMPARE(choices(job.t).layout->sheetWidth, 12.0);
    QCOMPARE(choices(job.t).layout->sheetHeight, 18.0);
    QCOMPARE(choices(job.t).layout->myBleed, 0.125);
    QCOMPARE(choices(job.t).layout->myMargin, 0.25);

    // The two result controls wait in different ways: the e-mail button is visible but dead, while
    // the details button is fully transparent as well as dead.
    QVERIFY(!s.at("FSEmail").takesTouches());
    QVERIFY(s.at("FSEmail").isVisible());
    QVERIFY(!s.at("DetailsBtn").takesTouches());
    QCOMPARE(s.at("DetailsBtn").opacity(), 0.0);
    QVERIFY(s.at("FSCalculate").takesTouches());
    QCOMPARE(s.at("FinalQuote").text(), QString());
    // The e-mail spells the stock with "lb."; the job details spell the same stock "50# Offset
    // 12x18", so the two texts must not be merged.
    QCOMPARE(s.emailPaperName(), QString("50lb. Offset 12x18"));
    QCOMPARE(s.at("BRlogo").x(), 18.0);
    QCOMPARE(s.at("BRlogo").width(), 147.0);
    QVERIFY(!choices(job.t).quote);  // no calculation yet
}

void FlatSheetSpecs2Test::administratorSeesThePricePerSheet_data()
{
    // The flag counts only as the exact text "true". An absent value, "false" and a capitalised
    // "True" all leave the price per sheet hidden.
    QTest::addColumn<StoredValue>("admin");
    QTest::addColumn<bool>("shown");
    QTest::newRow("administrator") << StoredValue(QString("true")) << true;
    QTest::newRow("broker") << StoredValue(QString("false")) << false;
    QTest::newRow("never unlocked") << StoredValue() << false;
    QTest::newRow("other text") << StoredValue(QString("True")) << false;
}

void FlatSheetSpecs2Test::administratorSeesThePricePerSheet()
{
    QFETCH(StoredValue, admin);
    QFETCH(bool, shown);
    Job job;
    test::setAdmin(job.t, admin);
    FlatSheetSpecs2& s = job.open();
    // Visibility is settled at opening and Calculate does not change it. The text is filled in for
    // the broker too, just not shown, which is why the last check needs no case for the role.
    QCOMPARE(s.at("pricePerSheet").isVisible(), shown);
    s.typeText("FSQuantity", "1000");
    s.tap("FSCalculate");
    QCOMPARE(s.at("pricePerSheet").isVisible(), shown);
    QCOMPARE(s.at("pricePerSheet").text(), QString("$1.5833333333333333"));  // 76 / 48, no coating
}

void FlatSheetSpecs2Test::quantityTakesDigitsOnly()
{
    Job job;
    FlatSheetSpecs2& s = job.open();
    // The comma, the letter, the point and the space are dropped one by one and the digits around
    // them stay, so a grouped number such as 1,000 can be typed as it is written.
    s.typeText("FSQuantity", "1,0a0.0 ");
    QCOMPARE(s.at("FSQuantity").text(), QString("1000"));
}

void FlatSheetSpecs2Test::coatingsExcludeEachOther_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QString>("coating");
    QTest::addColumn<QList<bool>>("on");
    QTest::addColumn<QString>("price");  // 1000 business cards, mark-up 40

    // The uncoated job costs 76, and 76 × 1.4 = 106.4 reads $106. Prices are shown in whole
    // dollars with the fraction cut off.
    QTest::newRow("none") << QStringList{} << "None" << QList<bool>{false, false, false} << "$106";
    // With gloss the cost is 155, and 155 × 1.4 = 217. UV comes to the same price, so the price
    // alone cannot tell these two apart; the coating name and the flags do.
    QTest::newRow("gloss") << QStringList{"glossCoatingBtn"} << "Gloss Coating" << QList<bool>{true, false, false} << "$217";
    QTest::newRow("UV twice") << QStringList{"UVCoatingBtn", "UVCoatingBtn"} << "None" << QList<bool>{false, false, false}
                              << "$106";
    QTest::newRow("gloss then ultra gloss") << QStringList{"glossCoatingBtn", "lustrelBtn"} << "Ultra Gloss Coating"
                                            << QList<bool>{false, true, false} << "$215";
    QTest::newRow("ultra gloss then UV") << QStringList{"lustrelBtn", "UVCoatingBtn"} << "UV Coating"
                                         << QList<bool>{false, false, true} << "$217";
    // An odd number of taps on one coating ends with it on. A cost of 154 gives 154 × 1.4 = 215.6,
    // shown as $215 and not $216.
    QTest::newRow("off and on again") << QStringList{"lustrelBtn", "lustrelBtn", "lustrelBtn"} << "Ultra Gloss Coating"
                                      << QList<bool>{false, true, false} << "$215";
}

void FlatSheetSpecs2Test::coatingsExcludeEachOther()
{
    QFETCH(QStringList, taps);
    QFETCH(QString, coating);
    QFETCH(QList<bool>, on);
    QFETCH(QString, price);
    Job job;
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", "1000");
    tapAll(s, taps);
    // The coating is stored by the tap itself, before any Calculate, and the indicators have to
    // agree with it at that moment.
    QCOMPARE(choices(job.t).FSCoating, coating);
    QCOMPARE(indicators(s, coatings), on);
    s.tap("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), price);
    QVERIFY(choices(job.t).AOArray.isEmpty());  // coatings are never listed
}

void FlatSheetSpecs2Test::switchesToggle_data()
{
    QTest::addColumn<QStringList>("taps");
    QTest::addColumn<QStringList>("values");  // variable data, folding, lamination
    QTest::addColumn<QStringList>("AOArray");
    QTest::addColumn<QString>("price");

    // One switch raises the uncoated $106 to $295. The table for changeClearsTheResult shows the
    // same step of 189 on top of gloss, from $217 to $406.
    QTest::newRow("variable data") << QStringList{"variableDataBtn"} << QStringList{"Yes", "No", "No"}
                                   << QStringList{"Variable Data"} << "$295";
    // The second tap takes the switch off again, so neither the list nor the price keeps a trace
    // of it.
    QTest::newRow("folding twice") << QStringList{"foldingBtn", "foldingBtn"} << QStringList{"No", "No", "No"}
                                   << QStringList{} << "$106";
    QTest::newRow("lamination") << QStringList{"laminationBtn"} << QStringList{"No", "No", "Yes"}
                                << QStringList{"Lamination"} << "$214";
    // Listed in the fixed order whatever the order of the taps.
    QTest::newRow("all three backwards") << QStringList{"laminationBtn", "foldingBtn", "variableDataBtn"}
                                         << QStringList{"Yes", "Yes", "Yes"}
                                         << QStringList{"Variable Data", "Folding", "Lamination"} << "$512";
}

void FlatSheetSpecs2Test::switchesToggle()
{
    QFETCH(QStringList, taps);
    QFETCH(QStringList, values);
    QFETCH(QStringList, AOArray);
    QFETCH(QString, price);
    Job job;
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", "1000");
    tapAll(s, taps);
    // A reference to the live values, not a copy: the AOArray check after Calculate must see the
    // list as that calculation left it.
    const FlatSheetSpecs2Values& v = choices(job.t);
    QCOMPARE(switchTexts(v), values);
    QList<bool> on;
    for (const QString& value : values)
        on << (value == "Yes");
    QCOMPARE(indicators(s, switches), on);
    s.tap("FSCalculate");
    QCOMPARE(v.AOArray, AOArray);
    QCOMPARE(s.at("FinalQuote").text(), price);
}

void FlatSheetSpecs2Test::workedExample_data()
{
    QTest::addColumn<bool>("admin");
    QTest::newRow("administrator") << true;
    QTest::newRow("broker") << false;
}

void FlatSheetSpecs2Test::workedExample()
{
    QFETCH(bool, admin);
    Job job;
    // The broker here is an installation where the flag was never saved, not one where it says
    // "false".
    test::setAdmin(job.t, admin ? StoredValue(QString("true")) : StoredValue());
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", "1000");
    s.tap("glossCoatingBtn");
    // tap() reports whether the control took the touch. Checking it here keeps a dead Calculate
    // button from passing as a wrong price further down.
    QVERIFY(s.tap("FSCalculate"));

    QCOMPARE(s.at("FinalQuote").text(), QString("$217"));
    QCOMPARE(s.at("pricePerSheet").isVisible(), admin);
    // This is the cost before mark-up divided by the sheets, 155 / 48, shown with all its digits;
    // 217 / 48 would be the marked-up figure.
    QCOMPARE(s.at("pricePerSheet").text(), QString("$3.2291666666666665"));
    QVERIFY(s.at("DetailsBtn").takesTouches());
    QVERIFY(s.at("FSEmail").takesTouches());

    // The quote is an optional and is empty until a calculation has run, so it may be dereferenced
    // only after Calculate.
    const FlatSheetQuote& q = *choices(job.t).quote;
    // Twenty-one pieces come off a sheet: 1000 / 21 = 47.6, rounded up to 48 sheets because a part
    // of a sheet still uses a whole one. The sheet count is kept as text, the number out as a
    // number.
    QCOMPARE(q.numberOut, 21);
    QCOMPARE(q.sheetsRequired, QString("48"));
    // The price and the profit belong together: 155 × 1.4 = 217, and 217 − 155 = 62.
    QCOMPARE(q.finalQuote, 217);
    QCOMPARE(*q.profit, 62);
    QCOMPARE(q.fsQuantity, 1000.0);
    QVERIFY(choices(job.t).AOArray.isEmpty());
    // The layout the count came from: three across the 12 inch width, seven down.
    QCOMPARE(q.orientation, PieceOrientation::Upright);
    // With 0.125 bleed on each side a card takes 3.75 x 2.25, and the 0.25 margins leave 11.5 x
    // 17.5 of the sheet. 11.5 / 3.75 = 3.07 gives 3 across, and 17.5 / 2.25 = 7.78 gives 7 down.
    QCOMPARE(q.across, 3);
    QCOMPARE(q.down, 7);
}

void FlatSheetSpecs2Test::emailFollowsThePrice_data()
{
    QTest::addColumn<double>("pieceWidth");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<double>("markUp");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("email");

    QTest::newRow("priced") << 3.5 << "1000" << 40.0 << "$217" << true;
    // A mark-up of -100 multiplies the cost by 0. The job is priced and is no error, yet a price
    // of $0 is not to be e-mailed.
    QTest::newRow("price of 0") << 3.5 << "1000" << -100.0 << "$0" << false;
    // Nothing fits: the error case still computes a price above 0 (168), but a price that reads
    // "Error" is never sent.
    QTest::newRow("error") << 30.0 << "1000" << 40.0 << "Error" << false;
}

void FlatSheetSpecs2Test::emailFollowsThePrice()
{
    QFETCH(double, pieceWidth);
    QFETCH(QString, quantity);
    QFETCH(double, markUp);
    QFETCH(QString, shown);
    QFETCH(bool, email);
    Job job;
    // Replaces the 40 that Job saved. Like the piece width below, it is set before the screen
    // opens.
    test::saveMarkUp(job.t, markUp);
    job.t->flatJob().entry.flatW = pieceWidth;
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", quantity);
    s.tap("glossCoatingBtn");
    s.tap("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), shown);
    QCOMPARE(s.at("FSEmail").takesTouches(), email);
    // The reason the e-mail rule cannot rest on the number alone: in the error case finalQuote is
    // above 0 although the screen reads "Error".
    if (shown == "Error")
        QVERIFY(choices(job.t).quote->finalQuote > 0);

    // The spy is set up just before the tap, so it counts this tap alone. A disabled button must
    // not only look dead but also emit nothing.
    QSignalSpy spy(&s, &FlatSheetSpecs2::emailRequested);
    s.tap("FSEmail");
    QCOMPARE(spy.count(), email ? 1 : 0);
}

void FlatSheetSpecs2Test::changeClearsTheResult_data()
{
    // "FSQuantity" is typed into with the text of the second column; for the other names the
    // second column stays empty and the control is tapped.
    QTest::addColumn<QString>("control");  // tapped, or typed into
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("repriced");  // the next Calculate

    // 2000 / 21 = 95.2 makes 96 sheets. Twice the sheets do not double the price: it goes from
    // $217 to $267.
    QTest::newRow("another quantity") << "FSQuantity" << "2000" << "$267";
    // With the quantity gone the next Calculate prices nothing, so the price stays blank and both
    // the e-mail and the details stay off.
    QTest::newRow("quantity emptied") << "FSQuantity" << "" << "";
    QTest::newRow("coating taken off") << "glossCoatingBtn" << "" << "$106";
    QTest::newRow("another coating") << "lustrelBtn" << "" << "$215";
    QTest::newRow("variable data") << "variableDataBtn" << "" << "$406";
    QTest::newRow("folding") << "foldingBtn" << "" << "$326";
    QTest::newRow("lamination") << "laminationBtn" << "" << "$324";
}

void FlatSheetSpecs2Test::changeClearsTheResult()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, repriced);
    Job job;
    test::setAdmin(job.t, QString("true"));
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", "1000");
    s.tap("glossCoatingBtn");
    s.tap("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("$217"));
    QVERIFY(s.at("FSEmail").takesTouches());
    // Must be a copy. A reference would follow the stored quote, and the comparison further down
    // would then hold whatever happened to it.
    const FlatSheetQuote last = *choices(job.t).quote;

    // typeText replaces the whole content of the field, so "2000" does not become "10002000" and
    // an empty text clears it.
    if (control == "FSQuantity")
        QVERIFY(s.typeText(control, typed));
    else
        QVERIFY(s.tap(control));

    // The screen is back to its state before the first Calculate.
    QCOMPARE(s.at("FinalQuote").text(), QString());
    QCOMPARE(s.at("pricePerSheet").text(), QString());
    QCOMPARE(s.resultNote(), QString());
    QVERIFY(!s.resultIsError());
    QVERIFY(!s.at("FSEmail").takesTouches());
    QVERIFY(!s.at("DetailsBtn").takesTouches());
    QSignalSpy email(&s, &FlatSheetSpecs2::emailRequested);
    // The refused taps are checked along with their effects: no signal is emitted and no popup
    // opens.
    QVERIFY(!s.tap("FSEmail"));
    QVERIFY(!s.tap("DetailsBtn"));
    QCOMPARE(email.count(), 0);
    QVERIFY(s.popups().empty());
    // The last calculation's outputs stay until the next one.
    QCOMPARE(choices(job.t).quote->finalQuote, last.finalQuote);

    // The next Calculate prices the job as it now stands.
    s.tap("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), repriced);
    // The two controls come back only with a new result, which the emptied quantity does not give.
    QCOMPARE(s.at("FSEmail").takesTouches(), !repriced.isEmpty());
    QCOMPARE(s.at("DetailsBtn").takesTouches(), !repriced.isEmpty());
}

void FlatSheetSpecs2Test::noQuantityPricesNothing_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("calculatedBefore");

    QTest::newRow("empty") << "" << false;
    QTest::newRow("0") << "0" << false;
    // A quantity is judged by its value, not its length: three zeros are as good as none.
    QTest::newRow("zeros") << "000" << false;
    QTest::newRow("0 after a price") << "0" << true;
    QTest::newRow("emptied after a price") << "" << true;
}

void FlatSheetSpecs2Test::noQuantityPricesNothing()
{
    QFETCH(QString, quantity);
    QFETCH(bool, calculatedBefore);
    Job job;
    test::setAdmin(job.t, QString("true"));
    FlatSheetSpecs2& s = job.open();
    // Chosen before any quantity so that the closing Calculate, in every row, gives the $217 of
    // the worked example.
    s.tap("glossCoatingBtn");
    if (calculatedBefore) {
        s.typeText("FSQuantity", "1000");
        s.tap("FSCalculate");
        QCOMPARE(s.at("FinalQuote").text(), QString("$217"));
    }
    // Copies the whole optional, so it also records that there was no quote at all in the rows
    // without an earlier calculation.
    const std::optional<FlatSheetQuote> before = choices(job.t).quote;
    s.typeText("FSQuantity", quantity);
    // Calculate stays touchable without a quantity and answers with a note, which tells the broker
    // what is wanted where a dead button would say nothing.
    QVERIFY(s.tap("FSCalculate"));

    QCOMPARE(s.resultNote(), QString("Enter a quantity"));
    QCOMPARE(s.at("FinalQuote").text(), QString());
    QCOMPARE(s.at("pricePerSheet").text(), QString());
    // A missing quantity is a request, not an error: the note shows, but the price field stays
    // blank and does not read "Error".
    QVERIFY(!s.resultIsError());
    QVERIFY(!s.at("FSEmail").takesTouches());
    QVERIFY(!s.at("DetailsBtn").takesTouches());
    // Nothing was priced: the outputs are the last calculation's, or none.
    QCOMPARE(bool(choices(job.t).quote), bool(before));
    // Retyping the quantity or failing to price must not wipe the earlier quote; its 48 sheets are
    // those of the 1000 pieces.
    if (before)
        QCOMPARE(choices(job.t).quote->sheetsRequired, QString("48"));

    // A quantity typed takes the note away; Calculate prices it.
    s.typeText("FSQuantity", "1000");
    QCOMPARE(s.resultNote(), QString());
    s.tap("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("$217"));
}

void FlatSheetSpecs2Test::errorSaysWhy_data()
{
    QTest::addColumn<double>("pieceWidth");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("note");

    // The control row: an empty note stands for a job that was priced, and the checks below derive
    // every other expectation from it.
    QTest::newRow("priced") << 3.5 << "1000" << false << "";
    // 21 up: the job fits, the sheet count does not fit the whole numbers of a price.
    QTest::newRow("twenty digits") << 3.5 << "99999999999999999999" << false
                                   << "This job cannot be priced: the numbers are too large to price";
    // A 30 inch side is longer than both sides of the 12 x 18 sheet, so turning the piece does not
    // help.
    QTest::newRow("nothing fits") << 30.0 << "1000" << false << "This job cannot be priced: nothing fits on this sheet";
    // The catalogue's 12 x 18 (inches) read as millimetres: no business card fits; the note says
    // how the sizes were read and where that is set.
    QTest::newRow("metric units, a catalogue in inches") << 3.5 << "1000" << true << "This job cannot be priced: nothing fits on this sheet. The shop's paper sizes are read in millimetres (the units are set in General Settings)";
}

void FlatSheetSpecs2Test::errorSaysWhy()
{
    QFETCH(double, pieceWidth);
    QFETCH(QString, quantity);
    QFETCH(bool, metric);
    QFETCH(QString, note);
    Job job;
    // The unit has to be saved before open(), because the sheet is fixed when the screen opens and
    // a later change would not reach it.
    if (metric)
        job.t->stores().open(generalSettingsStore).set("firstRunUnitPref", QString("metric"));
    job.t->flatJob().entry.flatW = pieceWidth;
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", quantity);
    s.tap("FSCalculate");
    QCOMPARE(s.resultNote(), note);
    // The three results move together with the note: a note means the error state, the word
    // "Error" and no e-mail; no note means none of these.
    QCOMPARE(s.resultIsError(), !note.isEmpty());
    QCOMPARE(s.at("FinalQuote").text() == "Error", !note.isEmpty());
    QCOMPARE(s.at("FSEmail").takesTouches(), note.isEmpty());
}

void FlatSheetSpecs2Test::errorKeepsThePricePerSheetAndShowsDetails()
{
    Job job;
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", "1000");
    s.tap("glossCoatingBtn");
    s.tap("FSCalculate");
    QCOMPARE(s.at("pricePerSheet").text(), QString("$3.2291666666666665"));

    // The same screen prices a piece that no longer fits on the sheet fixed at its opening.
    job.t->flatJob().entry.flatW = 30;
    s.tap("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("Error"));
    // An error replaces the price but leaves the price per sheet of the last good calculation
    // standing, while the profit and the number out in the quote do go to 0.
    QCOMPARE(s.at("pricePerSheet").text(), QString("$3.2291666666666665"));
    QCOMPARE(*choices(job.t).quote->profit, 0);
    QCOMPARE(choices(job.t).quote->numberOut, 0);
    // The details can still be opened on an error, unlike the e-mail.
    QVERIFY(s.at("DetailsBtn").takesTouches());
    QVERIFY(!s.at("FSEmail").takesTouches());
}

void FlatSheetSpecs2Test::profitKeptWhenTheResultSaysSo()
{
    // A negative margin lets a piece wider than the sheet fit: the profit stays as it was.
    Job job;
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", "1000");
    s.tap("glossCoatingBtn");
    s.tap("FSCalculate");
    QCOMPARE(*choices(job.t).quote->profit, 62);

    // A margin of -1 widens the printable area of the 12 x 18 sheet to 14 x 20. The 13 x 19 piece,
    // 13.25 x 19.25 with its bleed, then fits although it is larger than the sheet.
    choices(job.t).layout->myMargin = -1;
    job.t->flatJob().entry.flatW = 13;
    job.t->flatJob().entry.flatH = 19;
    s.tap("FSCalculate");
    // Only the dollar sign is compared, because the point is that the job was priced and did not
    // end in "Error".
    QCOMPARE(s.at("FinalQuote").text().left(1), QString("$"));
    // The 62 is the gloss job's profit, carried into the new quote; it is not computed from the
    // price of this job.
    QCOMPARE(*choices(job.t).quote->profit, 62);
}

void FlatSheetSpecs2Test::detailsTexts()
{
    Job job;
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", "1000");
    s.tap("glossCoatingBtn");
    s.tap("FSCalculate");
    // Typing the same number again puts the focus back into the field. The text does not change,
    // so the result is not cleared and the details button still works.
    s.typeText("FSQuantity", "1000");
    QVERIFY(s.at("FSQuantity").isFocused());
    QVERIFY(s.tap("DetailsBtn"));
    QVERIFY(!s.at("FSQuantity").isFocused());

    QCOMPARE(s.popups().size(), size_t(1));
    auto* d = qobject_cast<jobDetails*>(s.popups().front());
    QVERIFY(d);
    // details() and the popup list must name the same object, since other tests reach the popup
    // through details() alone.
    QCOMPARE(d, s.details());
    // The order is that of textFields(). The empty eighth text is the operations line, blank
    // because no switch is on. Cost and profit add up to the quoted price: 155 + 62 = 217.
    const QStringList expected = {"Trim Size: 3.5 x 2", "Paper Stock: 50# Offset 12x18", "Number Up: 21",
                                  "Front Colors: Full Color", "Back Colors: Black", "Quantity: 1000",
                                  "Coating: Gloss Coating", "", "Quoted Price: $217", "Markup: 40%",
                                  "Cost: 155", "Profit: 62", "Sheets Required: 48"};
    QStringList texts;
    for (const QString& name : jobDetails::textFields())
        texts << d->at(name).text();
    QCOMPARE(texts, expected);
    // The texts are for reading only and must not take touches.
    for (const QString& name : jobDetails::textFields())
        QVERIFY2(!d->at(name).takesTouches(), qPrintable(name));

    // The drawing is the calculation's own layout.
    const SheetLayoutDrawing& drawing = d->sheetDrawing();
    QVERIFY(drawing.drawable);
    QCOMPARE(drawing.across * drawing.down, 21);
    QCOMPARE(drawing.bleeds.size(), 21);
    QCOMPARE(drawing.sheet, QRectF(0, 0, 12, 18));
    // The printable area is the sheet less the 0.25 margin on each side: 12 − 0.5 = 11.5 and 18 −
    // 0.5 = 17.5.
    QCOMPARE(drawing.printable, QRectF(0.25, 0.25, 11.5, 17.5));
    QCOMPARE(d->layoutCaption(), QString("3 across \u00d7 7 down, upright"));
    QCOMPARE(d->bleedRects().size(), 21);
    QVERIFY(d->hasBleed());
}

void FlatSheetSpecs2Test::detailsJoinTheOperations()
{
    Job job;
    job.t->flatJob().entry.FSfrontColor.reset();  // never chosen
    general(job.t).set("MarkUp", QString("0"));  // as the default is written: a text
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", "1000");
    // The operations come out in the fixed order, joined by a comma without a space, and folding,
    // which is off, leaves no gap between the other two.
    s.tap("variableDataBtn");
    s.tap("laminationBtn");
    s.tap("FSCalculate");
    s.tap("DetailsBtn");
    const jobDetails& d = *s.details();
    QCOMPARE(d.at("additionalOperations1").text(), QString("Variable Data,Lamination"));
    // A colour that was never chosen is written out as the word "null" and not left blank.
    QCOMPARE(d.at("frontColors").text(), QString("Front Colors: null"));
    QCOMPARE(d.at("coating").text(), QString("Coating: None"));
    QCOMPARE(d.at("markup").text(), QString("Markup: 0%"));
    QCOMPARE(d.at("profit").text(), QString("Profit: 0"));
    // Without a mark-up the price equals the cost, so the expected text is made from the quoted
    // price: its digits after the dollar sign, with "Cost: " in front. The test thus needs no
    // amount of its own.
    QCOMPARE(d.at("cost").text(), d.at("quotedPrice").text().mid(QString("Quoted Price: $").size()).prepend("Cost: "));
}

void FlatSheetSpecs2Test::detailsCloseAndOpenOnce()
{
    Job job;
    FlatSheetSpecs2& s = job.open();
    QVERIFY(!s.tap("DetailsBtn"));  // hidden before the first calculation
    s.typeText("FSQuantity", "1000");
    s.tap("FSCalculate");
    s.tap("DetailsBtn");
    // A second tap while the details are open must not stack another popup on the first.
    s.tap("DetailsBtn");
    QCOMPARE(s.popups().size(), size_t(1));
    QVERIFY(s.details()->tap("closeBtn"));
    QVERIFY(s.popups().empty());
    // Closing takes the popup off the list at once but deletes the object later. No event loop
    // runs here, so the pending delete is delivered by hand; only then does details() go back to
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!s.details());
    // With the old popup gone, the button opens a new one.
    s.tap("DetailsBtn");
    QCOMPARE(s.popups().size(), size_t(1));
}

void FlatSheetSpecs2Test::backRemembersTheChoices()
{
    Job job;
    FlatSheetSpecs2& s = job.open();
    s.typeText("FSQuantity", "2500");
    s.tap("UVCoatingBtn");
    s.tap("foldingBtn");
    s.tap("laminationBtn");
    // Fills AOArray, so that the check after the release shows Back emptying it.
    s.tap("FSCalculate");
    QCOMPARE(choices(job.t).AOArray, (QStringList{"Folding", "Lamination"}));
    // Puts the focus back into the field; Back has to take it away again.
    s.typeText("FSQuantity", "2500");

    QSignalSpy closing(&s, &Screen::closeRequested);
    QSignalSpy left(&s, &Screen::left);
    // Press, release and click are sent one by one because Back works in two steps: the release
    // saves the choices and emits left, and only the click that follows asks for the screen to be
    // closed.
    s.press("FSBack2");
    QVERIFY(s.release("FSBack2"));
    QCOMPARE(left.count(), 1);
    QCOMPARE(closing.count(), 0);
    QVERIFY(choices(job.t).AOArray.isEmpty());
    QVERIFY(!s.at("FSQuantity").isFocused());
    const Store g = general(job.t);
    // The choices are already in the store at the release, before closeRequested, so whoever
    // closes the screen does not have to save them.
    QCOMPARE(toText(g.get("FSqty")), QString("2500"));
    QCOMPARE(toText(g.get("FScoating")), QString("UV Coating"));
    QCOMPARE(toText(g.get("FSvardata")), QString("No"));
    QCOMPARE(toText(g.get("FSfold")), QString("Yes"));
    QCOMPARE(toText(g.get("FSlam")), QString("Yes"));

    // The screen no longer listens, except for the click that completes the release.
    QVERIFY(!s.tap("FSCalculate"));
    QVERIFY(!s.tap("glossCoatingBtn"));
    QVERIFY(s.click("FSBack2"));
    QCOMPARE(closing.count(), 1);

    // Written through: the next start of the app still has them.
    job.t.reopen();
    // Opens the store anew; the handle g was taken before the restart and is not used past it.
    QCOMPARE(toText(general(job.t).get("FSlam")), QString("Yes"));
}

void FlatSheetSpecs2Test::nextRestoresTheChoices_data()
{
    QTest::addColumn<QString>("quantity");
    // The absent value stands for a key that was never written, which differs from the saved text
    // "None" in the row above the last.
    QTest::addColumn<StoredValue>("coating");
    QTest::addColumn<QStringList>("switchValues");  // FSvardata, FSfold, FSlam
    QTest::addColumn<QList<bool>>("on");            // three coatings, three switches

    QTest::newRow("gloss, variable data") << "1000" << StoredValue(QString("Gloss Coating")) << QStringList{"Yes", "No", "No"}
                                          << QList<bool>{true, false, false, true, false, false};
    QTest::newRow("ultra gloss, all") << "50" << StoredValue(QString("Ultra Gloss Coating"))
                                      << QStringList{"Yes", "Yes", "Yes"}
                                      << QList<bool>{false, true, false, true, true, true};
    QTest::newRow("UV, lamination") << "7" << StoredValue(QString("UV Coating")) << QStringList{"No", "No", "Yes"}
                                    << QList<bool>{false, false, true, false, false, true};
    QTest::newRow("none") << "" << StoredValue(QString("None")) << QStringList{"No", "No", "No"}
                          << QList<bool>(6, false);
    QTest::newRow("no coating kept") << "12" << StoredValue() << QStringList{"No", "Yes", "No"}
                                     << QList<bool>{false, false, false, false, true, false};
}

void FlatSheetSpecs2Test::nextRestoresTheChoices()
{
    QFETCH(QString, quantity);
    QFETCH(StoredValue, coating);
    QFETCH(QStringList, switchValues);
    QFETCH(QList<bool>, on);
    Job job;
    {
        // Writes the same five keys that Back writes, and does it before open(), since they are
        // read only as the screen opens.
        Store g = general(job.t);
        g.set("FSqty", quantity);
        // Leaves the key out altogether, so the screen meets a store without it and must fall back
        // to "None".
        if (!isAbsent(coating))
            g.set("FScoating", coating);
        g.set("FSvardata", switchValues[0]);
        g.set("FSfold", switchValues[1]);
        g.set("FSlam", switchValues[2]);
    }
    FlatSheetSpecs2& s = job.open();
    QCOMPARE(s.at("FSQuantity").text(), quantity);
    QCOMPARE(indicators(s, coatings + switches), on);
    const FlatSheetSpecs2Values& v = choices(job.t);
    QCOMPARE(switchTexts(v), switchValues);
    QCOMPARE(v.FSCoating, isAbsent(coating) ? QString("None") : std::get<QString>(coating));
    // Restoring calculates nothing.
    QCOMPARE(s.at("FinalQuote").text(), QString());
    QVERIFY(!s.at("DetailsBtn").takesTouches());
    QVERIFY(!v.quote);
}

void FlatSheetSpecs2Test::restoredChoicesPriceTheNewPaper()
{
    Job job;
    // A pointer, because the test goes on with a second screen after the first is removed.
    FlatSheetSpecs2* s = &job.open();
    s->typeText("FSQuantity", "1000");
    s->tap("glossCoatingBtn");
    s->tap("FSCalculate");
    QCOMPARE(s->at("FinalQuote").text(), QString("$217"));
    s->tap("FSBack2");
    // Removing the screen leaves its deletion pending. Delivering it now makes sure the first
    // screen is really gone before the second one opens on the same job.
    job.t->screens().remove(s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Back on the entry screen the broker picks a stock that costs 0.10 a sheet, then Next.
    job.t->flatJob().entry.FSpaperCost = 0.10;
    s = &job.open();
    QCOMPARE(s->at("FSQuantity").text(), QString("1000"));
    QVERIFY(s->at("glossCoatingBtn").isOn());
    s->tap("FSCalculate");
    // 4.80 more paper: 160.526 → 160, × 1.4 = 224.
    QCOMPARE(s->at("FinalQuote").text(), QString("$224"));
}

void FlatSheetSpecs2Test::startOverRemembersNothing()
{
    Job job;
    FlatSheetSpecs2* s = &job.open();
    s->typeText("FSQuantity", "1000");
    s->tap("UVCoatingBtn");
    s->tap("variableDataBtn");
    QSignalSpy startOver(s, &FlatSheetSpecs2::startOverRequested);
    // Start Over reports through its own signal and must not also ask for an ordinary close.
    QSignalSpy closing(s, &Screen::closeRequested);
    QVERIFY(s->tap("StartOverBtn"));
    QCOMPARE(startOver.count(), 1);
    QCOMPARE(closing.count(), 0);
    // Had Start Over saved as Back does, the next job would open with this quantity, the UV
    // coating and variable data.
    QVERIFY(!general(job.t).contains("FSqty"));
    QVERIFY(!s->tap("FSCalculate"));
    job.t->screens().remove(s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The next job's quote screen starts clean and charges nothing extra.
    s = &job.open();
    QCOMPARE(indicators(*s, coatings + switches), QList<bool>(6, false));
    QCOMPARE(s->at("FSQuantity").text(), QString());
    // $106 is the plain price of 1000 cards, so neither the UV coating nor the variable data of
    // the abandoned job is charged.
    s->typeText("FSQuantity", "1000");
    s->tap("FSCalculate");
    QCOMPARE(s->at("FinalQuote").text(), QString("$106"));
    QVERIFY(choices(job.t).AOArray.isEmpty());
}

// Runs on a QCoreApplication without a display. The screens under test must therefore stay free of
// anything that needs a GUI application.
QTEST_GUILESS_MAIN(FlatSheetSpecs2Test)
#include "tst_flatsheetspecs2.moc"
