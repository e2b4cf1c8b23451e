// The general settings: the defaults of `generalsettings`, the class-level values, the mark-up
// entry and when it is copied, the unit switch, Save (numbers, the refusal of a text that is no
// number, the "Saved" line, nothing uploaded) and Back.
#include "settings/generalsettings.h"
#include "settings/numberfields.h"
#include "support/testcontext.h"
#include "support/verifystored.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>

using namespace brellow;
using brellow::test::TestContext;
using brellow::test::verifyNumber;
using brellow::test::verifyText;

// Lets StoredValue travel through QVariant, which the data columns and QFETCH need. It must stand
// outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(brellow::StoredValue)

namespace {

Store general(TestContext& t) { return t->stores().open("generalsettings"); }
// Returns a reference to the context's own values, so a call made after Save sees what Save
// loaded.
GeneralSettingsValues& values(TestContext& t) { return t->generalSettings(); }

}  // namespace

// Most tests write to the store first, then build the screen, because the constructor both reads
// the stored values and adds missing defaults. Values written after that reach the class-level
// numbers only at Save.
class GeneralSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void defaultsOnAnEmptyStore();
    void primingWritesTheDefaults();
    void existingValuesAreKept_data();
    void existingValuesAreKept();
    void markUpIsCopied_data();
    void markUpIsCopied();
    void entryTakesThreeCharactersOfPointAndDigits_data();
    void entryTakesThreeCharactersOfPointAndDigits();
    void saveStoresANumber_data();
    void saveStoresANumber();
    void saveRefusesATextThatIsNoNumber_data();
    void saveRefusesATextThatIsNoNumber();
    void saveReloadsTheClickCharges();
    void storedMarkUpShowsInAFormThatFits_data();
    void storedMarkUpShowsInAFormThatFits();
    void savedLine();
    void unitSwitchShowsTheStoredChoice_data();
    void unitSwitchShowsTheStoredChoice();
    void saveStoresTheUnitSwitch_data();
    void saveStoresTheUnitSwitch();
    void unitSwitchIsDroppedOnBack();
    void backDiscardsEditsAndStopsListening();
    void backgroundTapEndsTextEntry();
    void customLogoTakesTheBadgesPlace();
};

void GeneralSettingsTest::defaultsOnAnEmptyStore()
{
    TestContext t;
    GeneralSettings s(t.context());
    // The defaults are stored as texts exactly as written here, ".045" and not "0.045". The
    // class-level values further down are their numbers.
    const QList<QPair<QString, QString>> expected = {
        {"MarkUp", "0"},           {"colorClick", ".045"}, {"blackClick", ".01"}, {"minJobCharge", "125"},
        {"bleedAmount", ".125"},   {"sheetMargin", ".25"}, {"trimming", "Off"},   {"clickSize", "No"},
    };
    const Store store = general(t);
    for (const auto& [key, text] : expected)
        verifyText(store.get(key), text);
    // Equal sizes rule out extra keys: opening writes no firstRunUnitPref, for instance.
    QCOMPARE(store.size(), expected.size());

    QCOMPARE(s.at("MarkUp").text(), QString("0"));
    QCOMPARE(s.at("MarkUpEntry").text(), QString("0"));
    QVERIFY(!s.at("saveMessage").isVisible());
    QCOMPARE(values(t).colorClick, 0.045);
    QCOMPARE(values(t).blackClick, 0.01);
    QCOMPARE(values(t).minJob, 125.0);
    QCOMPARE(values(t).clickSize, QString("No"));
    QCOMPARE(values(t).trimming, false);
    QCOMPARE(t.transport.count(), std::size_t(0));

    // Written through: the next start finds them.
    t.reopen();
    QCOMPARE(general(t).size(), expected.size());
    verifyText(general(t).get("minJobCharge"), "125");
}

void GeneralSettingsTest::primingWritesTheDefaults()
{
    // As the start-up does it: built, its back control released, dropped, never drawn.
    TestContext t;
    // Held by pointer so that the screen can be destroyed before the checks, which then see only
    // what it left in the store and the class-level values.
    auto s = std::make_unique<GeneralSettings>(t.context());
    QSignalSpy closed(s.get(), &Screen::closeRequested);
    // A bare release, with no press before it, must be enough for Back.
    s->release("generalBack");
    QCOMPARE(closed.count(), 1);
    s.reset();

    verifyText(general(t).get("MarkUp"), "0");
    verifyText(general(t).get("sheetMargin"), ".25");
    verifyText(general(t).get("clickSize"), "No");
    QCOMPARE(values(t).colorClick, 0.045);
    QCOMPARE(values(t).minJob, 125.0);
    QCOMPARE(t.transport.count(), std::size_t(0));
}

// The shown mark-up is "0" in each row that sets another key, as MarkUp itself then gets its
// default.
void GeneralSettingsTest::existingValuesAreKept_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<StoredValue>("existing");
    QTest::addColumn<QString>("shownMarkUp");

    QTest::newRow("saved mark-up") << "MarkUp" << StoredValue(12.5) << "12.5";
    // An empty mark-up stays empty on the screen, unlike an empty click charge, which has a
    // class-level number and reads as zero.
    QTest::newRow("empty mark-up") << "MarkUp" << StoredValue(QString()) << "";
    QTest::newRow("installed mark-up text") << "MarkUp" << StoredValue(QString("40")) << "40";
    QTest::newRow("empty colour click") << "colorClick" << StoredValue(QString()) << "0";
    QTest::newRow("black click") << "blackClick" << StoredValue(QString(".02")) << "0";
    QTest::newRow("minimum job") << "minJobCharge" << StoredValue(99.0) << "0";
    QTest::newRow("bleed") << "bleedAmount" << StoredValue(QString("0")) << "0";
    QTest::newRow("empty margin") << "sheetMargin" << StoredValue(QString()) << "0";
    QTest::newRow("trimming") << "trimming" << StoredValue(QString("On")) << "0";
    QTest::newRow("click size") << "clickSize" << StoredValue(QString("Yes")) << "0";
}

void GeneralSettingsTest::existingValuesAreKept()
{
    QFETCH(QString, key);
    QFETCH(StoredValue, existing);
    QFETCH(QString, shownMarkUp);

    TestContext t;
    general(t).set(key, existing);
    GeneralSettings s(t.context());
    QVERIFY(general(t).get(key) == existing);
    // The preset key is one of the eight defaults, so opening adds only the other seven.
    QCOMPARE(general(t).size(), qsizetype(8));
    QCOMPARE(s.at("MarkUp").text(), shownMarkUp);
    QCOMPARE(s.at("MarkUpEntry").text(), shownMarkUp);

    // The class-level values read whatever the store holds; trimming follows only a first write.
    const GeneralSettingsValues& v = values(t);
    // The expected number comes from the store through the same conversion, so these checks hold
    // for every row, whichever key was preset.
    QCOMPARE(v.colorClick, toNumber(general(t).get("colorClick")));
    QCOMPARE(v.blackClick, toNumber(general(t).get("blackClick")));
    QCOMPARE(v.minJob, toNumber(general(t).get("minJobCharge")));
    QCOMPARE(v.clickSize, toText(general(t).get("clickSize")));
    // False even in the row that stores "On".
    QCOMPARE(v.trimming, false);
}

// Each row names one event that must bring the entry's text into the MarkUp field beneath it.
void GeneralSettingsTest::markUpIsCopied_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("key release") << "key";
    QTest::newRow("release on the background") << "background";
    QTest::newRow("release anywhere on the screen") << "stage";
    QTest::newRow("release on the entry") << "entry";
    QTest::newRow("release on the logo") << "logo";
    QTest::newRow("save") << "save";
}

void GeneralSettingsTest::markUpIsCopied()
{
    QFETCH(QString, moment);
    TestContext t;
    GeneralSettings s(t.context());
    // The native field holds typed text that has not reached the field beneath yet.
    s.at("MarkUpEntry").setText("35");
    // Setting the entry's text directly copies nothing; one of the events below has to do it.
    QCOMPARE(s.at("MarkUp").text(), QString("0"));

    if (moment == "key")
        s.keyRelease("MarkUpEntry");
    else if (moment == "background")
        s.tap("bkgrnd");
    else if (moment == "stage")
        s.stageReleased();
    else if (moment == "entry")
        s.release("MarkUpEntry");
    else if (moment == "logo")
        s.release("BRlogo");
    else
        s.tap("generalSave");

    QCOMPARE(s.at("MarkUp").text(), QString("35"));
    // Copying changes the screen only. Of the six events, Save alone turns the stored default text
    // "0" into the number 35.
    if (moment == "save")
        verifyNumber(general(t).get("MarkUp"), 35);
    else
        verifyText(general(t).get("MarkUp"), "0");
}

// Characters are filtered first and the length is cut afterwards: "-1e5%" loses three characters
// and keeps "15". Cutting first would leave "-1e" and so only "1".
void GeneralSettingsTest::entryTakesThreeCharactersOfPointAndDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("three digits") << "999" << "999";
    QTest::newRow("a fourth digit") << "1000" << "100";
    QTest::newRow("point") << "2.5" << "2.5";
    QTest::newRow("letters and signs") << "-1e5%" << "15";
    // The entry limits characters, not the form of the number, so "1.." can be typed and it is
    // Save that has to refuse it.
    QTest::newRow("two points") << "1..5" << "1..";
}

void GeneralSettingsTest::entryTakesThreeCharactersOfPointAndDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TestContext t;
    GeneralSettings s(t.context());
    QVERIFY(s.typeText("MarkUpEntry", typed));
    QCOMPARE(s.at("MarkUpEntry").text(), kept);
    // typeText, unlike setText on the control, carries the kept text into the MarkUp field as
    // well.
    QCOMPARE(s.at("MarkUp").text(), kept);
    QVERIFY(s.at("MarkUpEntry").isFocused());
}

// Save stores the number and not the typed text, so the next opening shows its shortest form:
// "1.0" returns as "1" and "075" as "75".
void GeneralSettingsTest::saveStoresANumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shownAfterReopen");
    QTest::newRow("whole") << "25" << 25.0 << "25";
    QTest::newRow("zero") << "0" << 0.0 << "0";
    QTest::newRow("leading point") << ".5" << 0.5 << "0.5";
    QTest::newRow("trailing zeros") << "1.0" << 1.0 << "1";
    QTest::newRow("largest") << "999" << 999.0 << "999";
    QTest::newRow("leading zero") << "075" << 75.0 << "75";
}

void GeneralSettingsTest::saveStoresANumber()
{
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shownAfterReopen);

    TestContext t;
    {
        GeneralSettings s(t.context());
        s.typeText("MarkUpEntry", typed);
        QVERIFY(s.tap("generalSave"));
        verifyNumber(general(t).get("MarkUp"), stored);
        QVERIFY(!s.at("saveMessage").isVisible());
        // The screen stays and can save again.
        QVERIFY(s.hasHandler("generalSave", Screen::Event::Release));
    }
    // The mark-up is the broker's own: nothing is uploaded, ever.
    QCOMPARE(t.transport.count(), std::size_t(0));

    t.reopen();
    // Read after a reopen, so the number has to have been written through at Save, still as a
    // number.
    verifyNumber(general(t).get("MarkUp"), stored);
    GeneralSettings again(t.context());
    QCOMPARE(again.at("MarkUp").text(), shownAfterReopen);
    QCOMPARE(again.at("MarkUpEntry").text(), shownAfterReopen);
}

void GeneralSettingsTest::saveRefusesATextThatIsNoNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("two points") << "1..5";
    QTest::newRow("only a point") << ".";
    QTest::newRow("points") << "...";
    // Four characters, one more than typing allows. The test sets the text on the control
    // directly, so it reaches Save uncut.
    QTest::newRow("two separate points") << "1.5.";
}

void GeneralSettingsTest::saveRefusesATextThatIsNoNumber()
{
    QFETCH(QString, typed);
    TestContext t;
    // A number that differs from the default, so an overwrite by either the default or the refused
    // text would show.
    general(t).set("MarkUp", 20.0);
    GeneralSettings s(t.context());
    s.at("MarkUpEntry").setText(typed);  // as the native field holds it
    s.tap("generalSave");

    QVERIFY(s.at("saveMessage").isVisible());
    // The message must quote the text as typed, so the expected line is built from the same field
    // name, problem and text.
    QCOMPARE(s.at("saveMessage").text(), pricingValueMessage("Mark-up", pricingvalue::Problem::notANumber, typed));
    verifyNumber(general(t).get("MarkUp"), 20);
    QVERIFY(!std::isnan(toNumber(general(t).get("MarkUp"))));
    QCOMPARE(t.transport.count(), std::size_t(0));

    // The message goes with the next edit; a number then saves.
    s.typeText("MarkUpEntry", "15");
    // The edit alone removes the message; no Save is needed first.
    QVERIFY(!s.at("saveMessage").isVisible());
    s.tap("generalSave");
    verifyNumber(general(t).get("MarkUp"), 15);

    // And with the next save that succeeds.
    s.at("MarkUpEntry").setText(typed);
    s.tap("generalSave");
    QVERIFY(s.at("saveMessage").isVisible());
    s.at("MarkUpEntry").setText("5");
    s.tap("generalSave");
    // Here the text was replaced without typing, and after the Save that succeeds the message must
    // be gone too.
    QVERIFY(!s.at("saveMessage").isVisible());
    verifyNumber(general(t).get("MarkUp"), 5);
    QCOMPARE(t.transport.count(), std::size_t(0));
}

void GeneralSettingsTest::saveReloadsTheClickCharges()
{
    TestContext t;
    GeneralSettings s(t.context());
    // Values other screens or an earlier version left in the store reach the class at Save.
    general(t).set("colorClick", QString("0.05"));
    general(t).set("blackClick", QString(""));
    general(t).set("minJobCharge", QString("abc"));
    // The store already holds "0.05", but the class-level value keeps the 0.045 loaded at opening
    // until Save reads the store again.
    QCOMPARE(values(t).colorClick, 0.045);
    s.tap("generalSave");
    QCOMPARE(values(t).colorClick, 0.05);
    // An empty text loads as zero and "abc" as NaN. Save's refusal concerns the mark-up entry, so
    // neither text stops it.
    QCOMPARE(values(t).blackClick, 0.0);
    QVERIFY(std::isnan(values(t).minJob));
    QCOMPARE(values(t).clickSize, QString("No"));
}

// The entry has room for three characters. "0.55" has four, so the leading zero goes and ".55"
// fits; "0.5" fits already and keeps its zero.
void GeneralSettingsTest::storedMarkUpShowsInAFormThatFits_data()
{
    QTest::addColumn<StoredValue>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("saved .55") << StoredValue(0.55) << ".55";
    QTest::newRow("saved .5 fits as it is") << StoredValue(0.5) << "0.5";
    QTest::newRow("saved 999") << StoredValue(999.0) << "999";
    QTest::newRow("text .55") << StoredValue(QString(".55")) << ".55";
    QTest::newRow("text 0.55") << StoredValue(QString("0.55")) << ".55";
    // No three characters hold these: shown whole, so nothing is cut.
    QTest::newRow("saved .125") << StoredValue(0.125) << ".125";
    QTest::newRow("saved 12.5") << StoredValue(12.5) << "12.5";
}

void GeneralSettingsTest::storedMarkUpShowsInAFormThatFits()
{
    QFETCH(StoredValue, stored);
    QFETCH(QString, shown);
    TestContext t;
    general(t).set("MarkUp", stored);
    GeneralSettings s(t.context());
    QCOMPARE(s.at("MarkUpEntry").text(), shown);
    QCOMPARE(s.at("MarkUp").text(), shown);
    // The entry's own rules keep what it shows: the field draws it whole.
    QCOMPARE(s.at("MarkUpEntry").filtered(shown), shown);

    // Saved again untouched, the mark-up is the same number.
    s.tap("generalSave");
    // Opening and saving without an edit must not change the value: 0.125 shown as ".125" is
    // stored as 0.125 again.
    verifyNumber(general(t).get("MarkUp"), toNumber(stored));
}

// "Saved" and the refusal exclude each other: the first follows a Save that stored the mark-up,
// the second one that did not.
void GeneralSettingsTest::savedLine()
{
    TestContext t;
    GeneralSettings s(t.context());
    QVERIFY(!s.at("savedMessage").isVisible());
    s.typeText("MarkUpEntry", "20");
    s.tap("generalSave");
    QVERIFY(s.at("savedMessage").isVisible());
    QCOMPARE(s.at("savedMessage").text(), QString("Saved"));

    // The next edit takes it away: typing, or the unit switch.
    s.typeText("MarkUpEntry", "25");
    QVERIFY(!s.at("savedMessage").isVisible());
    s.tap("generalSave");
    QVERIFY(s.at("savedMessage").isVisible());
    // The switch counts as an edit even though the mark-up text is unchanged.
    s.tap("unitPrefSwitch");
    QVERIFY(!s.at("savedMessage").isVisible());
    s.tap("generalSave");
    QVERIFY(s.at("savedMessage").isVisible());

    // A refused save says so instead, and never "Saved".
    s.at("MarkUpEntry").setText("1..");
    s.tap("generalSave");
    QVERIFY(!s.at("savedMessage").isVisible());
    QVERIFY(s.at("saveMessage").isVisible());
    // Still the 25 of the last good Save; the refused "1.." left it alone.
    verifyNumber(general(t).get("MarkUp"), 25);
}

void GeneralSettingsTest::unitSwitchShowsTheStoredChoice_data()
{
    QTest::addColumn<StoredValue>("stored");
    QTest::addColumn<bool>("metric");
    // A default-built StoredValue stands for a missing choice, which shows as not metric.
    QTest::newRow("not asked yet") << StoredValue() << false;
    QTest::newRow("standard") << StoredValue(QString("standard")) << false;
    QTest::newRow("metric") << StoredValue(QString("metric")) << true;
    // Only "metric" prices as metric, so only it shows as metric.
    QTest::newRow("Metric") << StoredValue(QString("Metric")) << false;
}

void GeneralSettingsTest::unitSwitchShowsTheStoredChoice()
{
    QFETCH(StoredValue, stored);
    QFETCH(bool, metric);
    TestContext t;
    general(t).set("firstRunUnitPref", stored);
    GeneralSettings s(t.context());
    QCOMPARE(s.at("unitPrefSwitch").isOn(), metric);
    // Opening writes no default for it.
    QVERIFY(general(t).get("firstRunUnitPref") == stored);
}

// Save depends on whether the switch was touched, not only on where it ends. From a missing
// choice, no flip and two flips both leave it off, yet the first stores nothing and the second
// stores "standard".
void GeneralSettingsTest::saveStoresTheUnitSwitch_data()
{
    QTest::addColumn<StoredValue>("stored");
    QTest::addColumn<int>("flips");
    QTest::addColumn<StoredValue>("saved");
    const StoredValue missing;
    const StoredValue metric(QString("metric"));
    const StoredValue standard(QString("standard"));
    // Untouched, a missing choice stays missing: the first-run dialog still asks.
    QTest::newRow("not asked, untouched") << missing << 0 << missing;
    QTest::newRow("not asked, to metric") << missing << 1 << metric;
    QTest::newRow("not asked, there and back") << missing << 2 << standard;
    QTest::newRow("standard to metric") << standard << 1 << metric;
    QTest::newRow("metric to standard") << metric << 1 << standard;
    QTest::newRow("metric untouched") << metric << 0 << metric;
    QTest::newRow("standard untouched") << standard << 0 << standard;
}

void GeneralSettingsTest::saveStoresTheUnitSwitch()
{
    QFETCH(StoredValue, stored);
    QFETCH(int, flips);
    QFETCH(StoredValue, saved);
    TestContext t;
    general(t).set("firstRunUnitPref", stored);
    {
        GeneralSettings s(t.context());
        for (int i = 0; i < flips; ++i)
            QVERIFY(s.tap("unitPrefSwitch"));
        // Only Save stores it.
        QVERIFY(general(t).get("firstRunUnitPref") == stored);
        s.tap("generalSave");
        QVERIFY(general(t).get("firstRunUnitPref") == saved);
        // Back still answers after Save, so saving has not ended the screen.
        QVERIFY(s.tap("generalBack"));
    }
    QCOMPARE(t.transport.count(), std::size_t(0));

    // Written through, as texts the quote screens read, and shown at the next opening.
    t.reopen();
    QVERIFY(general(t).get("firstRunUnitPref") == saved);
    GeneralSettings again(t.context());
    // Only "metric" turns the switch on; a choice left missing and "standard" both show it off.
    QCOMPARE(again.at("unitPrefSwitch").isOn(), isText(saved, u"metric"));
}

void GeneralSettingsTest::unitSwitchIsDroppedOnBack()
{
    // The switch starts off for both values, so a single tap turns it on and gives Back something
    // to drop.
    for (const StoredValue& stored : {StoredValue(), StoredValue(QString("standard"))}) {
        TestContext t;
        general(t).set("firstRunUnitPref", stored);
        {
            // As the start-up primes it, and as a broker leaves it after a flip.
            GeneralSettings primed(t.context());
            // Leaving an untouched screen first must not write a choice either, or the missing
            // case would already be lost here.
            primed.release("generalBack");
        }
        GeneralSettings s(t.context());
        s.tap("unitPrefSwitch");
        QVERIFY(s.at("unitPrefSwitch").isOn());
        s.tap("generalBack");
        QVERIFY(general(t).get("firstRunUnitPref") == stored);
        // After Back the switch no longer reacts, so no later tap can alter the choice.
        QVERIFY(!s.tap("unitPrefSwitch"));
    }
}

void GeneralSettingsTest::backDiscardsEditsAndStopsListening()
{
    TestContext t;
    general(t).set("MarkUp", 10.0);
    GeneralSettings s(t.context());
    QSignalSpy closed(&s, &Screen::closeRequested);
    QSignalSpy left(&s, &Screen::left);
    // Typing copies "50" into the MarkUp field as well, but the store keeps 10 until a Save.
    s.typeText("MarkUpEntry", "50");
    QVERIFY(s.at("MarkUpEntry").isFocused());

    QVERIFY(s.tap("generalBack"));
    QCOMPARE(closed.count(), 1);
    // Back emits both signals, once each.
    QCOMPARE(left.count(), 1);
    QVERIFY(!s.at("MarkUpEntry").isFocused());
    verifyNumber(general(t).get("MarkUp"), 10);

    // Nothing listens any more: no save, no copy, no second close.
    s.at("MarkUpEntry").setText("70");
    QVERIFY(!s.tap("generalSave"));
    QVERIFY(!s.keyRelease("MarkUpEntry"));
    // This call gives no result to check. Its effect would be a copy, which the "50" below rules
    // out: the entry now holds "70".
    s.stageReleased();
    QVERIFY(!s.tap("generalBack"));
    QCOMPARE(s.at("MarkUp").text(), QString("50"));
    verifyNumber(general(t).get("MarkUp"), 10);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(t.transport.count(), std::size_t(0));
}

void GeneralSettingsTest::backgroundTapEndsTextEntry()
{
    TestContext t;
    GeneralSettings s(t.context());
    // A touch on the entry gives it the focus, as a native field takes it.
    s.press("MarkUpEntry");
    QVERIFY(s.at("MarkUpEntry").isFocused());
    s.tap("bkgrnd");
    QVERIFY(!s.at("MarkUpEntry").isFocused());
    // The background ends the entry's focus without taking it over.
    QVERIFY(!s.at("bkgrnd").isFocused());
}

void GeneralSettingsTest::customLogoTakesTheBadgesPlace()
{
    // The logo file and its ID are present both times, so only the switch decides which picture
    // shows.
    for (const bool on : {false, true}) {
        TestContext t;
        Store email = t->stores().open("EmailSettings");
        // The switch is stored as the text "true" or "false", not as a boolean.
        email.set("customLogoSwitch", QString(on ? "true" : "false"));
        email.set("currentLogoID", QString("0A1B2C3D-0000-0000-0000-000000000001"));
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QByteArray jpg;
        QBuffer buffer(&jpg);
        // The buffer must be open for writing before the image is saved; the encoded bytes then
        // land in jpg.
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "JPG");
        // The file name is "LOGO-", the stored ID and ".jpg". The ID must match currentLogoID
        // above for the logo to be found.
        QVERIFY(t.storage.write("LOGO-0A1B2C3D-0000-0000-0000-000000000001.jpg", jpg));

        GeneralSettings s(t.context());
        // The badge is made transparent when the logo fills the slot; it is not removed.
        QCOMPARE(s.at("BRlogo").opacity(), on ? 0.0 : 1.0);
        QCOMPARE(s.logoSlot()->filled(), on);
        // The badge lies at the slot's position in both cases, so the custom logo appears exactly
        // where the badge was.
        QCOMPARE(s.at("BRlogo").x(), CustomLogoSlot::slotX);
        QCOMPARE(s.at("BRlogo").y(), CustomLogoSlot::slotY);
    }
}

// A QCoreApplication is enough here: QImage and QBuffer need no GUI application, and the tests
// drive the controls by calls, not through a window.
QTEST_GUILESS_MAIN(GeneralSettingsTest)
#include "tst_generalsettings.moc"
