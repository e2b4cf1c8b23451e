// The additional-operations screen: its defaults and class-level values, the shortest-text
// display of costs, a save that stores numbers and uploads them, the same figures after the next
// start's install, the refusal of texts that are no number, fixed names, and Back.
#include "settings/additionaloperations.h"
#include "core/numbertext.h"
#include "settings/shopsettingssave.h"
#include "support/pricingtablesupport.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// Opened anew at each use, so a check made after t.reopen() or after an install reads the store as
// it is then.
Store operations(TestContext& t) { return t->stores().open("myadditionaloperations"); }

bool holdsText(const StoredValue& v, const QString& text) { return isText(v, text); }

// Passes only if the value is held as a double: a text "1.5" fails even for 1.5, which is how the
// tests tell a saved figure from a default text. NaN has its own branch because NaN == NaN is
// false.
bool holdsNumber(const StoredValue& v, double number)
{
    const double* d = std::get_if<double>(&v);
    return d && (*d == number || (std::isnan(*d) && std::isnan(number)));
}

// In the order of the screen's rows: operation n, counted from 1, is names[n - 1].
const QStringList names{"Gloss Coating", "Lustrel", "UV Coating", "Variable Data", "Folding", "Lamination"};

// The eighteen figures as the screen shows them, row by row.
QStringList shown(const AdditionalOperations& s)
{
    QStringList out;
    // The control that shows a name is "AO1", while the store keeps the same name under "AO1Name".
    // Costs and set-ups use one key for both.
    for (int n = 1; n <= 6; ++n)
        out << s.at(QStringLiteral("AO%1").arg(n)).text() << s.at(QStringLiteral("AO%1Cost").arg(n)).text()
            << s.at(QStringLiteral("AO%1Setup").arg(n)).text();
    return out;
}

// Installs the settings file that an upload carried, as the next start does with the download.
void installUpload(TestContext& t, const Request& upload)
{
    const std::optional<SettingsDocument> doc = parseSettingsFile(upload.file->content);
    // QVERIFY returns from this helper only, so a file that does not parse never reaches the
    // dereference below. The calling test still runs on after the recorded failure.
    QVERIFY(doc);
    installSettings(*doc, t->stores());
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own TestContext, so nothing stored by one reaches
// the next.
class AdditionalOperationsTest : public QObject
{
    Q_OBJECT
private slots:
    void defaultsOnAnEmptyStore();
    void storedValuesStay();
    void costShownInShortestText_data();
    void costShownInShortestText();
    void saveStoresNumbersAndUploads();
    void sameFiguresAfterSaveAndAfterInstall();
    void textThatIsNoNumberIsRefused_data();
    void textThatIsNoNumberIsRefused();
    void namesCannotBeEdited();
    void fieldsTakeDigitsAndPointOnly();
    void backDiscardsEdits();
};

// Building the screen is enough to fill an empty store; no tap or save is involved.
void AdditionalOperationsTest::defaultsOnAnEmptyStore()
{
    TestContext t;
    AdditionalOperations screen(t.context());
    // These are the shown forms: the stored text ".08" is read as a number and written back as
    // "0.08". Set-ups appear as stored.
    const QStringList costs{"0.08", "0.05", "0.08", "0.06", "0.05", "0.04"};
    QStringList expected;
    for (int i = 0; i < 6; ++i)
        expected << names[i] << costs[i] << "75";
    QCOMPARE(shown(screen), expected);

    // The store holds the default texts, as written; the class-level costs are numbers.
    Store s = operations(t);
    // Six operations with a name, a cost and a set-up each: 6 x 3 = 18 keys, and no others.
    QCOMPARE(s.size(), 18);
    const QStringList storedCosts{".08", ".05", ".08", ".06", ".05", ".04"};
    const double numbers[] = {0.08, 0.05, 0.08, 0.06, 0.05, 0.04};
    auto& values = t->additionalOperations();
    for (int n = 1; n <= 6; ++n) {
        QVERIFY(holdsText(s.get(QStringLiteral("AO%1Name").arg(n)), names[n - 1]));
        QVERIFY(holdsText(s.get(QStringLiteral("AO%1Cost").arg(n)), storedCosts[n - 1]));
        QVERIFY(holdsText(s.get(QStringLiteral("AO%1Setup").arg(n)), "75"));
        QCOMPARE(values.name(n), names[n - 1]);
        QCOMPARE(values.cost(n), numbers[n - 1]);
    }
    // The named members and the numbered accessors must agree: AO1N with name(1), AO6C with
    // cost(6).
    QCOMPARE(values.AO1N, QString("Gloss Coating"));
    QCOMPARE(values.AO6C, 0.04);
    QCOMPARE(t.transport.count(), std::size_t(0));
}

// A default fills only a key that has no value. An empty text and a numeric zero both count as
// values, so neither may be replaced by the default.
void AdditionalOperationsTest::storedValuesStay()
{
    TestContext t;
    Store s = operations(t);
    s.set("AO1Name", QStringLiteral("Aqueous"));
    s.set("AO2Cost", QString());
    s.set("AO3Cost", 0.0);
    s.set("AO4Setup", QString());
    s.set("AO5Setup", 0.0);
    AdditionalOperations screen(t.context());
    QCOMPARE(screen.at("AO1").text(), QString("Aqueous"));
    // An empty cost reads as zero and shows "0", yet the store keeps the empty text, as checked
    // below.
    QCOMPARE(screen.at("AO2Cost").text(), QString("0"));
    QCOMPARE(screen.at("AO3Cost").text(), QString("0"));
    // A set-up shows its stored value's text unchanged.
    QCOMPARE(screen.at("AO4Setup").text(), QString());
    QCOMPARE(screen.at("AO5Setup").text(), QString("0"));
    QVERIFY(holdsText(s.get("AO1Name"), "Aqueous"));
    QVERIFY(holdsText(s.get("AO2Cost"), ""));
    QVERIFY(holdsNumber(s.get("AO3Cost"), 0));
    QVERIFY(holdsText(s.get("AO4Setup"), ""));
    QVERIFY(holdsNumber(s.get("AO5Setup"), 0));
    QCOMPARE(t->additionalOperations().AO1N, QString("Aqueous"));
    QCOMPARE(t->additionalOperations().AO2C, 0.0);
    // The missing ones got their defaults.
    QCOMPARE(screen.at("AO6Cost").text(), QString("0.04"));
    // Five keys were set beforehand, so opening the screen added the other thirteen.
    QCOMPARE(s.size(), 18);
}

// Every row puts one stored value in both a cost and a set-up. The cost goes through a number and
// back, so "1.50" shows as "1.5"; the set-up keeps its text "1.50".
void AdditionalOperationsTest::costShownInShortestText_data()
{
    QTest::addColumn<StoredValue>("stored");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("setup");
    QTest::newRow("text without a leading zero") << StoredValue(QString(".08")) << "0.08" << ".08";
    QTest::newRow("trailing zeros") << StoredValue(QString("1.50")) << "1.5" << "1.50";
    QTest::newRow("whole number with point") << StoredValue(QString("1.00")) << "1" << "1.00";
    QTest::newRow("empty text") << StoredValue(QString()) << "0" << "";
    QTest::newRow("number") << StoredValue(0.08) << "0.08" << "0.08";
    QTest::newRow("exponent text") << StoredValue(QString("1e3")) << "1000" << "1e3";
    // A text that cannot be read as a number becomes NaN in the cost, while the set-up still shows
    // what was stored.
    QTest::newRow("no number") << StoredValue(QString("1..5")) << "NaN" << "1..5";
    QTest::newRow("stored NaN") << StoredValue(std::nan("")) << "NaN" << "NaN";
}

void AdditionalOperationsTest::costShownInShortestText()
{
    QFETCH(StoredValue, stored);
    QFETCH(QString, cost);
    QFETCH(QString, setup);
    TestContext t;
    // Both values must be in the store before the screen is built, because it reads them as it
    // opens.
    operations(t).set("AO3Cost", stored);
    operations(t).set("AO3Setup", stored);
    AdditionalOperations screen(t.context());
    QCOMPARE(screen.at("AO3Cost").text(), cost);
    QCOMPARE(screen.at("AO3Setup").text(), setup);
    // Formatting the class-level number must give the text the screen shows. Comparing texts
    // covers the NaN rows as well.
    QCOMPARE(numberQText(t->additionalOperations().AO3C), cost);
}

// Save turns all twelve costs and set-ups into numbers, edited or not, refreshes the class-level
// values and starts the upload.
void AdditionalOperationsTest::saveStoresNumbersAndUploads()
{
    TestContext t;
    AdditionalOperations screen(t.context());
    QSignalSpy closed(&screen, &Screen::closeRequested);
    QVERIFY(screen.typeText("AO1Cost", "1.50"));
    QVERIFY(screen.typeText("AO2Cost", "0"));
    QVERIFY(screen.typeText("AO3Setup", "80"));
    QVERIFY(screen.typeText("AO5Setup", "0"));
    QVERIFY(screen.tap("AOSave"));

    Store s = operations(t);
    QVERIFY(holdsNumber(s.get("AO1Cost"), 1.5));
    QVERIFY(holdsNumber(s.get("AO2Cost"), 0));
    QVERIFY(holdsNumber(s.get("AO3Setup"), 80));
    QVERIFY(holdsNumber(s.get("AO5Setup"), 0));
    // Untouched figures are numbers now too; names stay texts.
    QVERIFY(holdsNumber(s.get("AO4Cost"), 0.06));
    QVERIFY(holdsNumber(s.get("AO6Setup"), 75));
    for (int n = 1; n <= 6; ++n)
        QVERIFY(holdsText(s.get(QStringLiteral("AO%1Name").arg(n)), names[n - 1]));
    QCOMPARE(s.size(), 18);

    auto& values = t->additionalOperations();
    QCOMPARE(values.AO1C, 1.5);
    QCOMPARE(values.AO2C, 0.0);
    QCOMPARE(values.AO4N, QString("Variable Data"));
    // Save leaves the screen open; the pending line below is the visible answer to the tap.
    QCOMPARE(closed.count(), 0);
    QCOMPARE(screen.at("saveMessage").text(), uploadPendingText);  // the upload is under way

    const auto uploads = test::primarySettingsUploads(t);
    QCOMPARE(uploads.size(), std::size_t(1));
    // The full count is one higher than the number of primary uploads, so one Save must give
    // exactly these two figures.
    QCOMPARE(test::settingsUploadCount(t), 2);
    const Request& up = uploads.front();
    // Compared as optionals, so a key absent from the upload fails the check instead of passing
    // for an empty text.
    const auto value = [&](const char* key) { return test::uploadedValue(up, "additionaloperations", key); };
    QCOMPARE(value("AO1Cost"), std::optional<QString>("1.5"));
    QCOMPARE(value("AO2Cost"), std::optional<QString>("0"));
    QCOMPARE(value("AO4Cost"), std::optional<QString>("0.06"));
    QCOMPARE(value("AO3Setup"), std::optional<QString>("80"));
    QCOMPARE(value("AO1Name"), std::optional<QString>("Gloss Coating"));
}

// Follows the figures through three forms: numbers after Save, numbers read back after a reopen,
// and texts after the uploaded file is installed. The screen must show the same eighteen texts in
// the last two.
void AdditionalOperationsTest::sameFiguresAfterSaveAndAfterInstall()
{
    TestContext t;
    {
        // The inner block destroys this screen before the context is reopened.
        AdditionalOperations screen(t.context());
        QVERIFY(screen.typeText("AO1Cost", "1.00"));
        QVERIFY(screen.typeText("AO2Cost", "0"));
        QVERIFY(screen.typeText("AO6Setup", "12.50"));
        QVERIFY(screen.tap("AOSave"));
    }
    // "1.00" comes back as "1" and "12.50" as "12.5", since Save stored numbers. Untouched costs
    // show as before.
    const QStringList expected{"Gloss Coating", "1", "75",        "Lustrel", "0",    "75",
                               "UV Coating",    "0.08", "75",     "Variable Data", "0.06", "75",
                               "Folding",       "0.05", "75",     "Lamination", "0.04", "12.5"};
    const auto uploads = test::primarySettingsUploads(t);
    QCOMPARE(uploads.size(), std::size_t(1));

    // The next start on this device, before the download is installed: numbers in the store.
    t.reopen();
    {
        AdditionalOperations screen(t.context());
        QCOMPARE(shown(screen), expected);
    }
    // The download installed: every value is the file's text again, the figures the same.
    installUpload(t, uploads.front());
    QVERIFY(holdsText(operations(t).get("AO1Cost"), "1"));
    QVERIFY(holdsText(operations(t).get("AO3Cost"), "0.08"));
    // A new screen is needed here, as the figures are read from the store when it is built.
    AdditionalOperations screen(t.context());
    QCOMPARE(shown(screen), expected);
    QCOMPARE(t->additionalOperations().AO3C, 0.08);
}

// The rows use only digits and points, because the fields drop other characters before Save could
// see them.
void AdditionalOperationsTest::textThatIsNoNumberIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("place");
    QTest::newRow("cost with two points") << "AO4Cost" << "1..5" << "Variable Data (cost per unit)";
    QTest::newRow("set-up with two points") << "AO2Setup" << "7.5.0" << "Lustrel (set-up)";
    QTest::newRow("point alone") << "AO6Cost" << "." << "Lamination (cost per unit)";
}

void AdditionalOperationsTest::textThatIsNoNumberIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, place);
    TestContext t;
    AdditionalOperations screen(t.context());
    // Read after the screen has opened, so this is the default text that opening wrote.
    const QString before = toText(operations(t).get(field));
    // A valid edit made beside the bad one: Save must refuse both together, so AO1Cost has to keep
    // ".08".
    QVERIFY(screen.typeText("AO1Cost", "0.1"));
    QVERIFY(screen.typeText(field, typed));
    QVERIFY(screen.tap("AOSave"));

    // A reference to the control, so the checks further down see its later text and visibility.
    const Control& message = screen.at("saveMessage");
    QVERIFY(message.isVisible());
    QVERIFY2(message.text().startsWith(place + ": "), qPrintable(message.text()));
    QVERIFY2(message.text().contains(typed), qPrintable(message.text()));
    QVERIFY(message.text().contains("Nothing was saved"));
    // Nothing stored (the texts stay texts), nothing refreshed, nothing uploaded.
    QVERIFY(holdsText(operations(t).get(field), before));
    QVERIFY(holdsText(operations(t).get("AO1Cost"), ".08"));
    QCOMPARE(t->additionalOperations().AO1C, 0.08);
    QCOMPARE(t.transport.count(), std::size_t(0));

    // Typing hides the refusal at once, before the next Save.
    QVERIFY(screen.typeText(field, "2"));
    QVERIFY(!message.isVisible());
    QVERIFY(screen.tap("AOSave"));
    QCOMPARE(message.text(), uploadPendingText);  // no refusal now: the upload is under way
    QVERIFY(holdsNumber(operations(t).get(field), 2));
    QCOMPARE(test::primarySettingsUploads(t).size(), std::size_t(1));
}

// typeText reports false for a name control and leaves its text alone, so the Save that follows
// writes the same name back.
void AdditionalOperationsTest::namesCannotBeEdited()
{
    TestContext t;
    AdditionalOperations screen(t.context());
    for (int n = 1; n <= 6; ++n) {
        const QString name = QStringLiteral("AO%1").arg(n);
        QVERIFY(!screen.at(name).takesTouches());
        QVERIFY(!screen.typeText(name, "Spot UV"));
        QCOMPARE(screen.at(name).text(), names[n - 1]);
    }
    QVERIFY(screen.tap("AOSave"));
    QVERIFY(holdsText(operations(t).get("AO1Name"), "Gloss Coating"));
}

void AdditionalOperationsTest::fieldsTakeDigitsAndPointOnly()
{
    TestContext t;
    AdditionalOperations screen(t.context());
    // Dropping "$", ",", "a" and "-" leaves "15.05".
    QVERIFY(screen.typeText("AO2Cost", "$1,5a.0-5"));
    QCOMPARE(screen.at("AO2Cost").text(), QString("15.05"));
    // The "e" is dropped, so an exponent cannot be typed: "1e3" becomes 13, not 1000. A stored
    // "1e3" is still read as 1000.
    QVERIFY(screen.typeText("AO2Setup", "1e3"));
    QCOMPARE(screen.at("AO2Setup").text(), QString("13"));
}

void AdditionalOperationsTest::backDiscardsEdits()
{
    TestContext t;
    // The pointer is used again after Back, so the screen has to outlive the tap that asks for its
    // closing.
    auto* screen = t->screens().open<AdditionalOperations>(t.context());
    QSignalSpy closed(screen, &Screen::closeRequested);
    QVERIFY(screen->typeText("AO5Cost", "0.5"));
    QVERIFY(screen->at("AO5Cost").isFocused());
    QVERIFY(screen->tap("AOBack"));
    QCOMPARE(closed.count(), 1);
    for (const QString& name : AdditionalOperations::numberFields())
        QVERIFY(!screen->at(name).isFocused());
    // A false result means that Save no longer reacts once Back has been tapped.
    QVERIFY(!screen->tap("AOSave"));
    QVERIFY(holdsText(operations(t).get("AO5Cost"), ".05"));
    QCOMPARE(t->additionalOperations().AO5C, 0.05);
    QCOMPARE(t.transport.count(), std::size_t(0));

    AdditionalOperations again(t.context());
    QCOMPARE(again.at("AO5Cost").text(), QString("0.05"));
}

// Runs under a QCoreApplication, without a GUI application. The moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(AdditionalOperationsTest)
#include "tst_additionaloperations.moc"
