// The booklet finishing settings: the four binding charges' defaults, their display, Save as
// numbers followed by the settings upload, the refusal of a charge that is no number, the unwired
// booklet-making field, and Back.
#include "quoting/booklet/bookletsettings.h"
#include "settings/numberfields.h"
#include "settings/shopsettingssave.h"
#include "store/settingsfile.h"
#include "support/testcontext.h"
#include "support/verifystored.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace brellow;
using brellow::test::TestContext;
using brellow::test::verifyNumber;
using brellow::test::verifyText;

// Drives the booklet finishing settings screen against a test store and a recording transport.
// Opening the screen fills in absent charges, typing changes only the fields, and Save checks the
// charges, stores them as numbers and then sends the settings file to two addresses. The tests
// read the store and the recorded requests after each step, so they see what was kept and sent as
// well as what is shown. Some reopen the context to prove that values outlive the screen.
Q_DECLARE_METATYPE(brellow::StoredValue)

namespace {

// Several tests pair this list by index with the default texts 0.75, 1.00, 50 and 75, so its order
// must not change alone.
const QStringList charges = {"saddleChargePer", "perfectChargePer", "saddleSetup", "perfectSetup"};

// Opens the section anew at each call, so a check reads what the store holds at that moment.
Store booklet(TestContext& t) { return t->stores().open("bookletsettings"); }

// The uploads recorded since the transport was last cleared: their paths, and the booklet
// section of each file as key/value pairs.
QStringList uploadPaths(const TestContext& t)
{
    QStringList paths;
    // Only multipart requests count as uploads; any other request is passed over.
    for (const auto& sent : t.transport.sent())
        if (sent.request.isMultipart())
            paths << sent.request.url.path();
    return paths;
}

// The index counts every recorded request, not just uploads. A request with no file, an unreadable
// file or an absent section gives an empty hash, which makes the caller's checks on size or value
// fail.
QHash<QString, QString> uploadedBookletSection(const TestContext& t, std::size_t i)
{
    QHash<QString, QString> out;
    const Request& r = t.transport.request(i);
    if (!r.file)
        return out;
    const auto doc = parseSettingsFile(r.file->content);
    if (!doc)
        return out;
    const SettingsDocument::Section* section = doc->section(u"bookletsettings");
    if (!section)
        return out;
    // Texts alternate key and value; the k + 1 bound leaves out a last key that has no value.
    for (qsizetype k = 0; k + 1 < section->texts.size(); k += 2)
        out.insert(section->texts[k], section->texts[k + 1]);
    return out;
}

}  // namespace

class BookletSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void defaultsOnAnEmptyStore();
    void primingWritesTheDefaults();
    void existingValuesAreKept_data();
    void existingValuesAreKept();
    void fieldsTakePointAndDigitsOnly();
    void saveStoresNumbersAndUploads_data();
    void saveStoresNumbersAndUploads();
    void everySaveUploads();
    void saveRefusesAChargeThatIsNoNumber_data();
    void saveRefusesAChargeThatIsNoNumber();
    void bookletMakingFieldNeverReachesTheStore();
    void backDiscardsEditsAndStopsListening();
};

// Merely constructing the screen writes the defaults, and as text, so "1.00" keeps its zeros until
// the first save.
void BookletSettingsTest::defaultsOnAnEmptyStore()
{
    TestContext t;
    bookletSettings s(t.context());
    const QStringList texts = {"0.75", "1.00", "50", "75"};
    for (int i = 0; i < charges.size(); ++i) {
        verifyText(booklet(t).get(charges[i]), texts[i]);
        QCOMPARE(s.at(charges[i]).text(), texts[i]);
    }
    // Exactly the four charges are written; the booklet-making field gets no default.
    QCOMPARE(booklet(t).size(), qsizetype(4));
    QCOMPARE(s.at("inlineBookletCharge").text(), QString());
    QVERIFY(!s.at("saveMessage").isVisible());
    // Opening uploads nothing.
    QCOMPARE(t.transport.count(), std::size_t(0));

    // Reading after a reopen shows that the defaults were really kept, not just held by the open
    // screen.
    t.reopen();
    verifyText(bookletSettings::bookletsettings(t.context()).get("perfectChargePer"), "1.00");
}

// Leaving at once, without Save, must still leave the defaults in the store.
void BookletSettingsTest::primingWritesTheDefaults()
{
    TestContext t;
    auto s = std::make_unique<bookletSettings>(t.context());
    QSignalSpy closed(s.get(), &Screen::closeRequested);
    s->release("generalBack");
    QCOMPARE(closed.count(), 1);
    // The screen is destroyed before the store is read, so the defaults cannot depend on its being
    // alive.
    s.reset();
    verifyText(booklet(t).get("saddleChargePer"), "0.75");
    verifyText(booklet(t).get("perfectSetup"), "75");
    QCOMPARE(t.transport.count(), std::size_t(0));
}

void BookletSettingsTest::existingValuesAreKept_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<StoredValue>("existing");
    QTest::addColumn<QString>("shown");
    QTest::newRow("installed text") << "saddleChargePer" << StoredValue(QString("0.80")) << "0.80";
    // An empty text counts as present, so it is kept and not replaced by 1.00.
    QTest::newRow("empty text") << "perfectChargePer" << StoredValue(QString()) << "";
    QTest::newRow("saved number") << "saddleSetup" << StoredValue(60.0) << "60";
    QTest::newRow("saved fraction") << "perfectSetup" << StoredValue(0.1) << "0.1";
    // Even text that Save could not accept as a number is shown unchanged on opening.
    QTest::newRow("installed NaN") << "perfectSetup" << StoredValue(QString("NaN")) << "NaN";
}

void BookletSettingsTest::existingValuesAreKept()
{
    QFETCH(QString, key);
    QFETCH(StoredValue, existing);
    QFETCH(QString, shown);
    TestContext t;
    // The value has to be in the store before the screen is built, since the constructor fills in
    // the defaults.
    booklet(t).set(key, existing);
    bookletSettings s(t.context());
    // StoredValue tells text from number, so this also fails if "0.80" were turned into 0.8.
    QVERIFY(booklet(t).get(key) == existing);
    QCOMPARE(s.at(key).text(), shown);
    // One value that was there and three defaults.
    QCOMPARE(booklet(t).size(), qsizetype(4));
}

void BookletSettingsTest::fieldsTakePointAndDigitsOnly()
{
    TestContext t;
    bookletSettings s(t.context());
    for (const QString& name : charges) {
        // The filter drops "$", the comma and the letter but keeps every point, leaving "12.5.".
        // Since a field can thus hold something that is no number, Save needs its own check.
        s.typeText(name, "$1,2a.5.");
        QCOMPARE(s.at(name).text(), QString("12.5."));
    }
}

void BookletSettingsTest::saveStoresNumbersAndUploads_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shownAfterReopen");
    // Saving turns text into a number, so the trailing zeros are gone when the screen is opened
    // again.
    QTest::newRow("1.00 shows as 1") << "perfectChargePer" << "1.00" << 1.0 << "1";
    QTest::newRow("zero") << "saddleSetup" << "0" << 0.0 << "0";
    // A charge may start with its point; it is stored as 0.85 and gains the zero when shown.
    QTest::newRow("fraction") << "saddleChargePer" << ".85" << 0.85 << "0.85";
    QTest::newRow("leading zero") << "perfectSetup" << "075" << 75.0 << "75";
}

void BookletSettingsTest::saveStoresNumbersAndUploads()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shownAfterReopen);

    TestContext t;
    {
        // The inner block destroys the screen while its uploads are still unanswered; the requests
        // have to stand without it.
        bookletSettings s(t.context());
        s.typeText(field, typed);
        QVERIFY(s.tap("generalSave"));
        // Every charge is stored as a number, the untouched ones too.
        verifyNumber(booklet(t).get(field), stored);
        // The untouched charges began as text defaults, so this shows that Save converts all four.
        for (const QString& name : charges)
            QVERIFY2(std::holds_alternative<double>(booklet(t).get(name)), qPrintable(name));
        QCOMPARE(s.at("saveMessage").text(), uploadPendingText);  // the upload is under way
    }

    // The settings file goes to the service and to the secondary address, carrying the charges.
    QCOMPARE(uploadPaths(t), QStringList({"/upload.php", "/mirror/upload.php"}));
    for (std::size_t i = 0; i < 2; ++i) {
        const auto section = uploadedBookletSection(t, i);
        // The file carries the stored number's text, such as "1" for a typed "1.00", the same as
        // the field shows later.
        QCOMPARE(section.value(field), shownAfterReopen);
        QCOMPARE(section.size(), 4);
    }

    t.reopen();
    bookletSettings again(t.context());
    QCOMPARE(again.at(field).text(), shownAfterReopen);
    // An edit to one charge leaves the others at their values; saddleChargePer is the sample
    // unless it is the edited one.
    QCOMPARE(again.at("saddleChargePer").text(), field == "saddleChargePer" ? shownAfterReopen : QString("0.75"));
}

// A second save must send again, even though the first has been answered.
void BookletSettingsTest::everySaveUploads()
{
    TestContext t;
    bookletSettings s(t.context());
    s.tap("generalSave");
    QCOMPARE(uploadPaths(t).size(), 2);
    // Both uploads are answered first, so the second save does not meet one that is still under
    // way.
    t.transport.complete(0, "Success");
    t.transport.complete(1, "Success");
    s.typeText("saddleSetup", "55");
    s.tap("generalSave");
    // The recorded list keeps growing: two from the first save and two from the second, so index 2
    // is the first file of the second save.
    QCOMPARE(uploadPaths(t).size(), 4);
    QCOMPARE(uploadedBookletSection(t, 2).value("saddleSetup"), QString("55"));
    QCOMPARE(bookletSettings::bookletsettings(t.context()).get("saddleSetup"), StoredValue(55.0));
}

void BookletSettingsTest::saveRefusesAChargeThatIsNoNumber_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // The refusal names the field by its row and column, as the other tables do.
    QTest::addColumn<QString>("place");
    const QStringList places = {"Saddle stitching (per book)", "Saddle stitching (set-up per job)",
                                "Perfect binding (per book)", "Perfect binding (set-up per job)"};
    // This order follows the places above, pairing charges by binding method; it differs from the
    // order of the file-wide list.
    const QStringList fields = {"saddleChargePer", "saddleSetup", "perfectChargePer", "perfectSetup"};
    for (int i = 0; i < fields.size(); ++i)
        QTest::newRow(qPrintable(fields[i] + " 1..5")) << fields[i] << "1..5" << places[i];
    // A single point passes the field's filter but holds no digit, so it must be refused as well.
    QTest::newRow("only a point") << "perfectSetup" << "." << places[3];
}

// Save is all or nothing: one bad charge keeps every field from the store and nothing is sent.
void BookletSettingsTest::saveRefusesAChargeThatIsNoNumber()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, place);
    TestContext t;
    bookletSettings s(t.context());
    // A valid edit in another field goes nowhere either.
    const QString other = field == "saddleSetup" ? "perfectSetup" : "saddleSetup";
    // This edit is valid, so finding the old default afterwards proves that the refusal comes
    // before any write.
    s.typeText(other, "99");
    s.typeText(field, typed);
    s.tap("generalSave");

    QVERIFY(s.at("saveMessage").isVisible());
    QCOMPARE(s.at("saveMessage").text(), pricingValueMessage(place, pricingvalue::Problem::notANumber, typed));
    const QStringList texts = {"0.75", "1.00", "50", "75"};
    // The defaults must still be text, since a partly done save would have turned some into
    // numbers.
    for (int i = 0; i < charges.size(); ++i)
        verifyText(booklet(t).get(charges[i]), texts[i]);
    QCOMPARE(t.transport.count(), std::size_t(0));

    // Mended, the next save goes through and the message goes.
    s.typeText(field, "2");
    // Typing into the field hides the message at once, before the next Save.
    QVERIFY(!s.at("saveMessage").isVisible());
    s.tap("generalSave");
    verifyNumber(booklet(t).get(field), 2);
    // The 99 stayed in its field through the refusal and is stored now without being typed again.
    verifyNumber(booklet(t).get(other), 99);
    QCOMPARE(uploadPaths(t).size(), 2);
}

// Values already stored under the booklet-making keys must survive a save unchanged, and text
// typed into the field must neither replace them nor block the save.
void BookletSettingsTest::bookletMakingFieldNeverReachesTheStore()
{
    TestContext t;
    booklet(t).set("offlineBookletCharge", QString("0.30"));
    {
        bookletSettings s(t.context());
        // Neither filled nor restricted: whatever is typed stays in the field.
        booklet(t).set("inlineBookletCharge", QString("0.20"));
        // Letters, a space and two points all stay, unlike in the four charges, whose filter would
        // drop the first two.
        s.typeText("inlineBookletCharge", "abc 1..5");
        QCOMPARE(s.at("inlineBookletCharge").text(), QString("abc 1..5"));
        s.tap("generalSave");
        QCOMPARE(s.at("saveMessage").text(), uploadPendingText);  // a save, not a refusal
    }
    verifyText(booklet(t).get("inlineBookletCharge"), "0.20");
    verifyText(booklet(t).get("offlineBookletCharge"), "0.30");
    // The file carries them as the store holds them.
    QCOMPARE(uploadPaths(t).size(), 2);
    const auto section = uploadedBookletSection(t, 0);
    QCOMPARE(section.value("inlineBookletCharge"), QString("0.20"));
    QCOMPARE(section.value("offlineBookletCharge"), QString("0.30"));

    // A second, empty context covers the other case: with no stored value, Save must not create
    // the key, in the store or in the file.
    TestContext fresh;
    {
        bookletSettings s(fresh.context());
        s.typeText("inlineBookletCharge", "5");
        s.tap("generalSave");
    }
    QVERIFY(!booklet(fresh).contains("inlineBookletCharge"));
    QCOMPARE(uploadPaths(fresh).size(), 2);
    QVERIFY(!uploadedBookletSection(fresh, 0).contains("inlineBookletCharge"));
}

// Back drops the edit, gives up the focus and closes once; later taps must do nothing, even while
// the screen object still exists.
void BookletSettingsTest::backDiscardsEditsAndStopsListening()
{
    TestContext t;
    bookletSettings s(t.context());
    QSignalSpy closed(&s, &Screen::closeRequested);
    s.typeText("saddleChargePer", "3");
    QVERIFY(s.at("saddleChargePer").isFocused());
    QVERIFY(s.tap("generalBack"));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!s.at("saddleChargePer").isFocused());
    verifyText(booklet(t).get("saddleChargePer"), "0.75");

    // tap returns false once the screen has closed, so a late Save cannot write the 3 still typed
    // in the field.
    QVERIFY(!s.tap("generalSave"));
    QVERIFY(!s.tap("generalBack"));
    QCOMPARE(closed.count(), 1);
    verifyText(booklet(t).get("saddleChargePer"), "0.75");
    QCOMPARE(t.transport.count(), std::size_t(0));
}

// Runs the tests on a core application without a GUI; the moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(BookletSettingsTest)
#include "tst_bookletsettings.moc"
