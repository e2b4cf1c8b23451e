// The paper stock catalogue: the default catalogue and its order, add, edit on a tap, delete on
// a long press, records kept through deletes and renames, the refusals of names and numbers the
// catalogue cannot keep, and which changes upload the settings file.
#include "settings/deletescreen.h"
#include "settings/numberfields.h"
#include "settings/papercatalogue.h"
#include "settings/paperstockinfo.h"
#include "settings/paperstocks1.h"
#include "store/settingsfile.h"
#include "support/dropdeleted.h"
#include "support/testcontext.h"

#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// Expected order by character code: "100#" comes before "50#" because '1' is below '5'. Tests also
// use positions in this list, such as 3 for "60# Gloss Enamel 12x18", so a change to the default
// catalogue has to be made here in sorted order too.
const QStringList sortedDefaults = {"100# C2S Cover 12x18", "100# Gloss Enamel 12x18", "50# Offset 12x18",
                                    "60# Gloss Enamel 12x18", "60# Offset 12x18", "70# Gloss Enamel 12x18",
                                    "70# Offset 12x18", "80# C2S Cover 12x18", "80# Offset 12x18"};

// Opens the store by the same name as the screen's data, so a test can seed it before the screen
// exists and read back what a save really kept, apart from what the catalogue holds in memory.
Store paperStore(TestContext& t) { return t->stores().open("paperpage1"); }

// A catalogue already set up (not the defaults), so the positions are easy to read.
void seedCatalogue(TestContext& t, const QStringList& names)
{
    // A stock's record is four keys, each the name with a suffix and no separator, so "Bond" gives
    // "BondName", "BondWidth", "BondHeight" and "BondCost". Two more keys serve the catalogue as a
    // whole, so one seeded stock makes six keys.
    Store store = paperStore(t);
    for (const QString& n : names) {
        store.set(n + "Name", n);
        store.set(n + "Width", QString("12"));
        store.set(n + "Height", QString("18"));
        store.set(n + "Cost", QString("0.05"));
    }
    // The list is stored in the order given, but the screen sorts it on loading. Row numbers in
    // the tests therefore mean positions in the sorted list, not in the names passed here.
    store.set("paperArray", names);
    // Without this mark the screen takes the store for a first run and puts the default catalogue
    // in place of the seeded list.
    store.set("firstRunNewPaper", QString("No"));
}

// A finger on a row of the list, held for holdMs, then lifted.
void touchRow(TestContext& t, PaperStocks1& s, int row, qint64 holdMs)
{
    // The press picks the row and starts the hold, which runs on the test clock, so no test really
    // waits. The time has to advance between the press and the click, because the click decides
    // between edit and delete by how long the row was held. Passing -1 stands for a touch below
    // the last row.
    s.pressRow(row);
    t.clock.advance(holdMs);
    s.release("paperStocks");
    s.click("paperStocks");
}

// The settings files uploaded so far (each save sends two).
QList<QByteArray> uploadedFiles(TestContext& t)
{
    // Filters what the test transport recorded by form and path, so other requests do not disturb
    // the counts. The record builds up over the whole test: to count the uploads of one save among
    // several, clear the transport before it.
    QList<QByteArray> files;
    for (const auto& sent : t.transport.sent())
        if (sent.request.isMultipart() && sent.request.url.path().endsWith("upload.php"))
            files << sent.request.file->content;
    return files;
}

// The text of a key in the paper section of an uploaded settings file.
QString paperValue(const QByteArray& file, const QString& key)
{
    // Failures come back as readable texts instead of stopping the test, so a failed comparison
    // tells whether the file could not be parsed, lacked the section or lacked the key.
    auto doc = parseSettingsFile(file);
    if (!doc)
        return "unreadable";
    const SettingsDocument::Section* paper = doc->section(u"paper");
    if (!paper)
        return "no paper section";
    // The section's texts alternate between key and value. Stepping by two keeps a value that
    // happens to equal the key from matching, and the i + 1 bound keeps a last key without a value
    // from being read past the end.
    for (int i = 0; i + 1 < paper->texts.size(); i += 2)
        if (paper->texts.at(i) == key)
            return paper->texts.at(i + 1);
    return "missing";
}

// Typing replaces what a field held, so the same helper serves an empty add pop-up and an edit
// pop-up already showing a record. Nothing is saved until the test taps the save button.
void fill(paperStockInfo& p, const QString& name, const QString& width, const QString& height, const QString& cost)
{
    p.typeText("Name", name);
    p.typeText("Width", width);
    p.typeText("Height", height);
    p.typeText("Cost", cost);
}

// Reads the four keys directly and never looks at the list, which is how the tests can show that a
// record outlives its stock's removal from the catalogue.
QStringList record(TestContext& t, const QString& name)
{
    Store store = paperStore(t);
    return {toText(store.get(name + "Name")), toText(store.get(name + "Width")), toText(store.get(name + "Height")),
            toText(store.get(name + "Cost"))};
}

}  // namespace

// Holds no state of its own: each test that needs a store, clock or transport builds a fresh
// TestContext, so the tests do not depend on their order. A slot ending in _data supplies the rows
// for the slot of the same name, which Qt Test runs once per row.
class PaperStocks : public QObject
{
    Q_OBJECT
private slots:
    void sortsByCharacterCode_data();
    void sortsByCharacterCode();
    void stockNames_data();
    void stockNames();
    void rowSummary_data();
    void rowSummary();
    void screenSpeaksTheInstallationsUnit_data();
    void screenSpeaksTheInstallationsUnit();

    void defaultCatalogueOnAnEmptyStore();
    void construction_data();
    void construction();

    void addOpensEmptyFields();
    void addNewStock();
    void addListedNameListsItTwice();
    void fullCatalogueTakesNoFurtherStock();
    void deleteThenAddRestoresTheRecord();
    void editRenameKeepsTheOldRecord();
    void editShowsTheRecord();
    void deleteKeepsTheRecord();
    void deleteAnsweredNo();
    void tapOrLongPress_data();
    void tapOrLongPress();
    void noSelectionOpensNothing();
    void refusedSaves_data();
    void refusedSaves();
    void refusalClearsOnEdit();
    void numberFieldsTakeDigitsAndDots();
    void closeChangesNothing();
    void editAfterTheListChangedUnderIt();
    void backAnswersTheClickOnly();
};

void PaperStocks::sortsByCharacterCode_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    // '1' is below '5', so 100# precedes 50# although its number is larger.
    QTest::newRow("digits by code, not by value") << QStringList{"50# Offset 12x18", "100# Gloss Enamel 12x18"}
                                                  << QStringList{"100# Gloss Enamel 12x18", "50# Offset 12x18"};
    QTest::newRow("upper case before lower case") << QStringList{"matte", "Matte", "Gloss"}
                                                  << QStringList{"Gloss", "Matte", "matte"};
    QTest::newRow("digits before letters") << QStringList{"Cover", "9pt"} << QStringList{"9pt", "Cover"};
    // A name that is the beginning of another sorts before it, and equal names all stay, since the
    // catalogue may list one stock twice.
    QTest::newRow("prefix first, duplicates kept") << QStringList{"Offset 2", "Offset", "Offset"}
                                                   << QStringList{"Offset", "Offset", "Offset 2"};
    QTest::newRow("beyond ASCII after it") << QStringList{"\u00C9cru", "Zinc"} << QStringList{"Zinc", "\u00C9cru"};
}

void PaperStocks::sortsByCharacterCode()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    // Sorts in place; the fetched list is a local copy, so the row's own data is untouched.
    sortPaperStocks(names);
    QCOMPARE(names, sorted);
}

void PaperStocks::stockNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "80# Offset 12x18" << true;
    // The settings file carries the list as one text joined by commas, so "Gloss, heavy" would
    // come back as two stocks.
    QTest::newRow("comma") << "Gloss, heavy" << false;
    QTest::newRow("comma alone") << "," << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("only spaces") << "   " << false;
    // Characters with a meaning in markup are allowed in a name; only the comma clashes with how
    // the list is joined.
    QTest::newRow("symbols") << "Linen & <Felt> \"12x18\"" << true;
    // As long as the settings file allows, in characters: a letter outside the basic plane is
    // one character (two UTF-16 units).
    QTest::newRow("200 characters") << QString(200, QLatin1Char('x')) << true;
    QTest::newRow("201 characters") << QString(201, QLatin1Char('x')) << false;
    // This name is 400 UTF-16 units long, so a check on QString::size() would refuse it at 200.
    // The limit has to count code points.
    QTest::newRow("200 characters of two units each") << QString::fromUcs4(std::u32string(200, U'\U0001F4C4').c_str()) << true;
    // Each of these letters takes two bytes in UTF-8, 400 in all, so a limit counted in bytes
    // would fail this row.
    QTest::newRow("200 accented characters") << QString(200, QChar(0x00E9)) << true;
}

void PaperStocks::stockNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    // An empty problem text means the name is accepted, so the test checks the verdict and leaves
    // the wording to refusedSaves.
    QCOMPARE(stockNameProblem(name).isEmpty(), accepted);
}

void PaperStocks::rowSummary_data()
{
    QTest::addColumn<StoredValue>("width");
    QTest::addColumn<StoredValue>("height");
    QTest::addColumn<StoredValue>("cost");
    QTest::addColumn<StoredValue>("unitPreference");
    QTest::addColumn<QString>("summary");
    // A default-constructed value stands for a key that was never stored, which is different from
    // a stored empty text.
    const StoredValue notAsked;
    const StoredValue standard(QString("standard"));
    const StoredValue metric(QString("metric"));
    QTest::newRow("default") << StoredValue(QString("12")) << StoredValue(QString("18")) << StoredValue(QString("0.00"))
                             << standard << QString("12 \u00D7 18 in \u00B7 $0.00");
    // ".1" gains a leading zero and a second decimal, giving $0.10, while the height 19.5 is shown
    // as it was typed.
    QTest::newRow("cents filled in") << StoredValue(QString("13")) << StoredValue(QString("19.5"))
                                     << StoredValue(QString(".1")) << standard
                                     << QString("13 \u00D7 19.5 in \u00B7 $0.10");
    // Two decimals are the least shown, not the most: 0.045 keeps its third digit, since rounding
    // would misstate the price of a sheet.
    QTest::newRow("finer than a cent") << StoredValue(QString("12")) << StoredValue(QString("18"))
                                       << StoredValue(QString("0.045")) << standard
                                       << QString("12 \u00D7 18 in \u00B7 $0.045");
    // An empty cost is still a stored value and reads as 0. The row below, where all three values
    // are absent, gets a sentence instead of zeros.
    QTest::newRow("empty cost reads 0") << StoredValue(QString("12")) << StoredValue(QString("18"))
                                        << StoredValue(QString()) << standard
                                        << QString("12 \u00D7 18 in \u00B7 $0.00");
    QTest::newRow("no record") << StoredValue() << StoredValue() << StoredValue() << standard
                               << QString("No size or cost on record");
    // The sizes are read in the installation's unit, and said in it.
    QTest::newRow("metric") << StoredValue(QString("320")) << StoredValue(QString("450"))
                            << StoredValue(QString("0.12")) << metric << QString("320 \u00D7 450 mm \u00B7 $0.12");
    QTest::newRow("not asked yet reads inches") << StoredValue(QString("12")) << StoredValue(QString("18"))
                                                << StoredValue(QString("0")) << notAsked
                                                << QString("12 \u00D7 18 in \u00B7 $0.00");
}

void PaperStocks::rowSummary()
{
    QFETCH(StoredValue, width);
    QFETCH(StoredValue, height);
    QFETCH(StoredValue, cost);
    QFETCH(StoredValue, unitPreference);
    QFETCH(QString, summary);
    QCOMPARE(paperStockSummary(width, height, cost, sheetSizeUnit(unitPreference)), summary);
}

void PaperStocks::screenSpeaksTheInstallationsUnit_data()
{
    QTest::addColumn<StoredValue>("unitPreference");
    QTest::addColumn<QString>("unit");
    QTest::newRow("not asked yet") << StoredValue() << "in";
    QTest::newRow("standard") << StoredValue(QString("standard")) << "in";
    QTest::newRow("metric") << StoredValue(QString("metric")) << "mm";
}

// Checks the three places that name the unit: the row summary, the add pop-up and the edit pop-up.
// Sizes are stored without a unit, so a place that disagreed would give the same number another
// meaning.
void PaperStocks::screenSpeaksTheInstallationsUnit()
{
    QFETCH(StoredValue, unitPreference);
    QFETCH(QString, unit);
    TestContext t;
    // Stored before the screen is built, because its row details are compared straight after
    // construction. In the first row the value set is itself absent.
    t->stores().open("generalsettings").set("firstRunUnitPref", unitPreference);
    seedCatalogue(t, {"Bond"});
    PaperStocks1 s(t.context());
    QCOMPARE(s.rowDetails(), QStringList{"12 \u00D7 18 " + unit + " \u00B7 $0.05"});
    s.tap("paperAddBtn");
    QCOMPARE(s.stockPopup()->sizeUnit(), unit);
    // The screen allows one pop-up at a time, so the add pop-up has to be closed and gone before
    // the row touch can open the edit one.
    s.stockPopup()->tap("closeBtn");
    test::dropDeleted();
    touchRow(t, s, 0, 0);
    QCOMPARE(s.stockPopup()->sizeUnit(), unit);
}

// Building the screen on an empty store is enough to create the defaults. The test checks them in
// memory, on the rows and in the store, since a gap in one of these would show only later.
void PaperStocks::defaultCatalogueOnAnEmptyStore()
{
    TestContext t;
    PaperStocks1 s(t.context());
    QCOMPARE(t->paperCatalogue().names(), sortedDefaults);
    QCOMPARE(s.rows(), sortedDefaults);
    QCOMPARE(s.rowDetails().size(), 9);
    QCOMPARE(s.rowDetails().first(), QString("12 \u00D7 18 in \u00B7 $0.00"));
    // -1 means that no row is selected.
    QCOMPARE(s.selectedRow(), -1);
    QCOMPARE(t->paperCatalogue().names().value(2), QString("50# Offset 12x18"));

    Store store = paperStore(t);
    QCOMPARE(store.get("paperArray"), StoredValue(sortedDefaults));  // a list value, not a text
    QCOMPARE(store.get("firstRunNewPaper"), StoredValue(QString("No")));
    // Nine stocks with four keys each make 36, and the other two are paperArray and
    // firstRunNewPaper. An exact size also shows that no stray key was written.
    QCOMPARE(store.size(), 36 + 2);
    for (const QString& name : sortedDefaults)
        QCOMPARE(record(t, name), (QStringList{name, "12", "18", "0.00"}));
    QCOMPARE(t.transport.count(), std::size_t(0));  // writing defaults uploads nothing

    // Durable: the next start finds it and writes nothing again.
    t.reopen();
    PaperStocks1 again(t.context());
    QCOMPARE(again.rows(), sortedDefaults);
}

void PaperStocks::construction_data()
{
    QTest::addColumn<StoredValue>("storedList");
    QTest::addColumn<bool>("firstRunDone");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("shop's catalogue kept, sorted")
        << StoredValue(QStringList{"Silk 12x18", "100# Linen", "Bond"}) << true
        << QStringList{"100# Linen", "Bond", "Silk 12x18"};
    // The list may be stored as one text instead of a list value. It is then split at the commas
    // and sorted, so "B,A" shows as A, B.
    QTest::newRow("list as text split as an install would")
        << StoredValue(QString("B,A")) << true << QStringList{"A", "B"};
    QTest::newRow("empty store after an install without a catalogue") << StoredValue() << false << sortedDefaults;
    // The first-run mark decides, not the presence of a list: "Kept" is dropped and the defaults
    // take its place.
    QTest::newRow("a list but no first-run mark: defaults again")
        << StoredValue(QStringList{"Kept"}) << false << sortedDefaults;
}

void PaperStocks::construction()
{
    QFETCH(StoredValue, storedList);
    QFETCH(bool, firstRunDone);
    QFETCH(QStringList, listed);
    TestContext t;
    Store store = paperStore(t);
    // An absent value is not written at all, so the row tests a missing key and not an empty one.
    if (!isAbsent(storedList))
        store.set("paperArray", storedList);
    if (firstRunDone)
        store.set("firstRunNewPaper", QString("No"));
    // The catalogue object belongs to the context and can still hold names when a screen opens.
    // The screen has to replace them with what the store says, not add to them.
    t->paperCatalogue().setNames({"left by an earlier screen"});
    PaperStocks1 s(t.context());
    QCOMPARE(t->paperCatalogue().names(), listed);
    QCOMPARE(s.rows(), listed);
    if (firstRunDone) {
        // The stored value keeps its order and its kind, even a plain text, although the rows show
        // it sorted. Sorting happens in memory until a change is saved.
        QCOMPARE(store.get("paperArray"), storedList);  // opening the screen stores nothing
        // One default record is looked for as a sign that the defaults were written next to the
        // shop's own list.
        QVERIFY(!store.contains("50# Offset 12x18Name"));
    }
}

// The pop-up for a new stock starts with presets, not blanks: sizes of "0", which a save refuses,
// and a cost of "0.0", which it accepts. refusalClearsOnEdit follows both through a save.
void PaperStocks::addOpensEmptyFields()
{
    TestContext t;
    PaperStocks1 s(t.context());
    QVERIFY(!s.click("paperAddBtn"));  // the add button answers its release
    QVERIFY(!s.stockPopup());
    // A tap includes the release that the add button waits for, so it works where the click alone
    // did nothing.
    s.tap("paperAddBtn");
    paperStockInfo* p = s.stockPopup();
    QVERIFY(p);
    QCOMPARE(s.popups().size(), std::size_t(1));
    QCOMPARE(p->texts().name, QString());
    QCOMPARE(p->texts().width, QString("0"));
    QCOMPARE(p->texts().height, QString("0"));
    QCOMPARE(p->texts().cost, QString("0.0"));
    QVERIFY(!p->at("saveMessage").takesTouches());
    s.tap("paperAddBtn");  // one pop-up at a time
    QCOMPARE(s.popups().size(), std::size_t(1));
}

// The settings file lists at most 2000 stocks; the service refuses more, so the device stores no
// 2001st that the other installations would never get.
void PaperStocks::fullCatalogueTakesNoFurtherStock()
{
    TestContext t;
    QStringList names;
    // Padding to four digits, from "Stock 0000" to "Stock 1999", makes character order equal to
    // number order, so the sorted list is the seeded one.
    for (int i = 0; i < 2000; ++i)
        names.append(QStringLiteral("Stock %1").arg(i, 4, 10, QLatin1Char('0')));
    seedCatalogue(t, names);
    PaperStocks1 s(t.context());
    QCOMPARE(s.rows().size(), 2000);
    s.tap("paperAddBtn");
    fill(*s.stockPopup(), "Extra 12x18", "12", "18", "0.10");
    s.stockPopup()->tap("saveBtn");
    QVERIFY(s.stockPopup());  // stays with what was typed
    const Control& message = s.stockPopup()->at("saveMessage");
    QVERIFY(message.isVisible());
    QVERIFY2(message.text().contains("2000 stocks"), qPrintable(message.text()));
    // A refusal has to leave the list, the store and the network untouched together; the three
    // checks from here cover each.
    QCOMPARE(t->paperCatalogue().names().size(), 2000);
    QVERIFY(!paperStore(t).contains("Extra 12x18Name"));
    QCOMPARE(t.transport.count(), std::size_t(0));

    // With one deleted there is room again.
    names.removeLast();
    // The store and the catalogue in memory are both cut to 1999 names, because the screen has
    // already loaded its list and seeding the store alone would not reach it.
    seedCatalogue(t, names);
    t->paperCatalogue().setNames(names);
    // The same pop-up is saved again without retyping, which shows that the refusal kept its
    // fields. 1999 stocks and the new one make exactly 2000, still allowed.
    s.stockPopup()->tap("saveBtn");
    QCOMPARE(t->paperCatalogue().names().size(), 2000);
    QVERIFY(paperStore(t).contains("Extra 12x18Name"));
}

void PaperStocks::addNewStock()
{
    TestContext t;
    {
        // The inner scope ends the screen before the context reopens, so the row found afterwards
        // can only come from the store.
        PaperStocks1 s(t.context());
        s.tap("paperAddBtn");
        fill(*s.stockPopup(), "13# Bond 13x19", "13", "19", "0.12");
        s.stockPopup()->tap("saveBtn");
        test::dropDeleted();
        QVERIFY(!s.stockPopup());
        QVERIFY(s.popups().empty());

        QStringList expected = sortedDefaults;
        expected.insert(2, "13# Bond 13x19");  // "13" sorts after "100" and before "50"
        QCOMPARE(t->paperCatalogue().names(), expected);
        QCOMPARE(s.rows(), expected);
        QCOMPARE(s.rowDetails().at(2), QString("13 \u00D7 19 in \u00B7 $0.12"));
        QCOMPARE(record(t, "13# Bond 13x19"), (QStringList{"13# Bond 13x19", "13", "19", "0.12"}));
        QCOMPARE(paperStore(t).get("paperArray"), StoredValue(expected));

        // Both uploads carry the new list, joined by commas, and the record.
        const QList<QByteArray> files = uploadedFiles(t);
        QCOMPARE(files.size(), 2);
        // The second request goes to the secondary address, so a save that sent both copies to the
        // same place would fail here.
        QCOMPARE(t.transport.request(1).url, t->configuration().secondaryUploadUrl);
        for (const QByteArray& file : files) {
            QCOMPARE(paperValue(file, "paperArray"), expected.join(','));
            QCOMPARE(paperValue(file, "13# Bond 13x19Cost"), QString("0.12"));
        }
    }
    t.reopen();
    PaperStocks1 next(t.context());
    QVERIFY(next.rows().contains("13# Bond 13x19"));
}

// A name that is already listed is not refused: the list gains a second entry, but the record in
// the store wins and the typed 99, 99 and 9.99 are dropped. This protects a stock in use from
// being overwritten through the add button.
void PaperStocks::addListedNameListsItTwice()
{
    TestContext t;
    seedCatalogue(t, {"Bond", "Gloss"});
    PaperStocks1 s(t.context());
    s.tap("paperAddBtn");
    fill(*s.stockPopup(), "Gloss", "99", "99", "9.99");
    s.stockPopup()->tap("saveBtn");
    test::dropDeleted();
    QVERIFY(!s.stockPopup());
    QCOMPARE(t->paperCatalogue().names(), (QStringList{"Bond", "Gloss", "Gloss"}));
    QCOMPARE(paperStore(t).get("paperArray"), StoredValue(QStringList{"Bond", "Gloss", "Gloss"}));
    QCOMPARE(record(t, "Gloss"), (QStringList{"Gloss", "12", "18", "0.05"}));
    QCOMPARE(s.rowDetails().at(1), s.rowDetails().at(2));  // both rows show the one record
    for (const QByteArray& file : uploadedFiles(t))
        QCOMPARE(paperValue(file, "paperArray"), QString("Bond,Gloss,Gloss"));
    QCOMPARE(uploadedFiles(t).size(), 2);
}

// Shows why a delete leaves the record behind: adding the same name again brings the old size and
// cost back, and the typed 1, 2 and 3 are ignored.
void PaperStocks::deleteThenAddRestoresTheRecord()
{
    TestContext t;
    seedCatalogue(t, {"Bond", "Gloss"});
    PaperStocks1 s(t.context());
    // Counts the change signals, one for the delete and one for the add. More than one per change
    // would make every listener work twice.
    QSignalSpy changed(&t->paperCatalogue(), &PaperCatalogue::namesChanged);
    touchRow(t, s, 1, 1500);
    s.deleteConfirmation()->tap("yesBtn");
    test::dropDeleted();
    QCOMPARE(t->paperCatalogue().names(), QStringList{"Bond"});
    QCOMPARE(changed.count(), 1);
    // The delete's own uploads are answered and then cleared, so the count of two further down
    // belongs to the add alone.
    for (std::size_t i = 0; i < t.transport.count(); ++i)
        t.transport.complete(i, "Success");
    t.transport.clear();

    s.tap("paperAddBtn");
    fill(*s.stockPopup(), "Gloss", "1", "2", "3");
    s.stockPopup()->tap("saveBtn");
    test::dropDeleted();
    QCOMPARE(t->paperCatalogue().names(), (QStringList{"Bond", "Gloss"}));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(record(t, "Gloss"), (QStringList{"Gloss", "12", "18", "0.05"}));
    // The list travels in the settings file: both uploads list the stock again, with its record.
    const QList<QByteArray> files = uploadedFiles(t);
    QCOMPARE(files.size(), 2);
    for (const QByteArray& file : files) {
        QCOMPARE(paperValue(file, "paperArray"), QString("Bond,Gloss"));
        QCOMPARE(paperValue(file, "GlossCost"), QString("0.05"));
    }
}

void PaperStocks::editRenameKeepsTheOldRecord()
{
    TestContext t;
    seedCatalogue(t, {"Bond", "Gloss", "Matte"});
    PaperStocks1 s(t.context());
    touchRow(t, s, 1, 100);
    paperStockInfo* p = s.stockPopup();
    QVERIFY(p);
    QCOMPARE(p->heading(), QString("Edit paper stock"));
    QCOMPARE(s.selectedRow(), -1);  // a tap clears the selection once it opened the pop-up
    fill(*p, "Aqueous Gloss", "12.5", "19", "0.07");
    p->tap("saveBtn");
    test::dropDeleted();
    QVERIFY(!s.stockPopup());

    // "Gloss" left position 1 and its new name sorts to position 0, because a rename sorts the
    // list again instead of changing the entry in place.
    QCOMPARE(t->paperCatalogue().names(), (QStringList{"Aqueous Gloss", "Bond", "Matte"}));
    QCOMPARE(s.rows(), t->paperCatalogue().names());
    QCOMPARE(record(t, "Aqueous Gloss"), (QStringList{"Aqueous Gloss", "12.5", "19", "0.07"}));
    // An edit under a new name writes new keys and leaves the old ones, so whatever still refers
    // to "Gloss" by name finds its size and cost.
    QCOMPARE(record(t, "Gloss"), (QStringList{"Gloss", "12", "18", "0.05"}));
    const QList<QByteArray> files = uploadedFiles(t);
    QCOMPARE(files.size(), 2);
    QCOMPARE(paperValue(files.first(), "paperArray"), QString("Aqueous Gloss,Bond,Matte"));
    QCOMPARE(paperValue(files.first(), "GlossWidth"), QString("12"));  // the old record travels too
}

void PaperStocks::editShowsTheRecord()
{
    TestContext t;
    seedCatalogue(t, {"Bond", "Gloss"});
    // A cost unlike Bond's shows that the pop-up reads the record of the row touched.
    paperStore(t).set("GlossCost", QString("0.25"));
    // Stored order is Gloss, Bond, Split, but the screen shows Bond, Gloss, Split. Row 1 is
    // therefore Gloss, and using the row number on the stored list would open Bond.
    paperStore(t).set("paperArray", QStringList{"Gloss", "Bond", "Split"});  // "Split" has no record
    PaperStocks1 s(t.context());
    touchRow(t, s, 1, 0);
    paperStockInfo* p = s.stockPopup();
    QCOMPARE(p->texts().name, QString("Gloss"));
    QCOMPARE(p->texts().width, QString("12"));
    QCOMPARE(p->texts().height, QString("18"));
    QCOMPARE(p->texts().cost, QString("0.25"));
    p->tap("closeBtn");
    test::dropDeleted();

    // A stock without a record shows its own name and empty numbers, ready to be typed.
    touchRow(t, s, 2, 0);
    p = s.stockPopup();
    // There is no "SplitName" key, so the name shown has to come from the list itself.
    QCOMPARE(p->texts().name, QString("Split"));
    QCOMPARE(p->texts().width, QString());
    QCOMPARE(p->texts().height, QString());
    QCOMPARE(p->texts().cost, QString());
    QCOMPARE(s.rowDetails().at(2), QString("No size or cost on record"));
    QCOMPARE(t.transport.count(), std::size_t(0));
    // Typed into, the fields take the numbers alone and save.
    p->typeText("Width", p->texts().width + "11");
    p->typeText("Height", p->texts().height + "17");
    p->typeText("Cost", p->texts().cost + "0");
    p->tap("saveBtn");
    test::dropDeleted();
    QVERIFY(!s.stockPopup());
    // An edit under an unchanged name does write the typed values, unlike an add of a listed name.
    // The cost is kept as typed, "0", and gets its two decimals only when shown.
    QCOMPARE(record(t, "Split"), (QStringList{"Split", "11", "17", "0"}));
    QCOMPARE(t->paperCatalogue().names(), (QStringList{"Bond", "Gloss", "Split"}));

    // A record missing some keys shows those empty and the others as stored.
    paperStore(t).set("HalfName", QString("Half"));
    paperStore(t).set("HalfCost", QString("0.3"));
    paperStore(t).set("paperArray", QStringList{"Half"});
    // A new screen is needed because the first one loaded its list before the store was changed
    // directly.
    PaperStocks1 other(t.context());
    touchRow(t, other, 0, 0);
    p = other.stockPopup();
    QCOMPARE(p->texts().width, QString());
    QCOMPARE(p->texts().height, QString());
    QCOMPARE(p->texts().cost, QString("0.3"));
}

// A confirmed delete takes the name out of the list and nothing more. The uploads carry the
// shorter list together with the record that was kept, so other installations keep it as well.
void PaperStocks::deleteKeepsTheRecord()
{
    TestContext t;
    seedCatalogue(t, {"Bond", "Gloss", "Matte"});
    PaperStocks1 s(t.context());
    touchRow(t, s, 1, 1200);
    QVERIFY(!s.stockPopup());
    deleteScreen* d = s.deleteConfirmation();
    QVERIFY(d);
    QCOMPARE(d->stockName(), QString("Gloss"));
    QCOMPARE(s.selectedRow(), 1);  // held until the answer
    d->tap("yesBtn");
    test::dropDeleted();
    QVERIFY(!s.deleteConfirmation());
    QVERIFY(s.popups().empty());
    QCOMPARE(s.selectedRow(), -1);
    QCOMPARE(t->paperCatalogue().names(), (QStringList{"Bond", "Matte"}));
    QCOMPARE(s.rows(), t->paperCatalogue().names());
    QCOMPARE(paperStore(t).get("paperArray"), StoredValue(QStringList{"Bond", "Matte"}));
    QCOMPARE(record(t, "Gloss"), (QStringList{"Gloss", "12", "18", "0.05"}));
    const QList<QByteArray> files = uploadedFiles(t);
    QCOMPARE(files.size(), 2);
    QCOMPARE(paperValue(files.first(), "paperArray"), QString("Bond,Matte"));
    QCOMPARE(paperValue(files.first(), "GlossName"), QString("Gloss"));
}

// Answering no has to cost nothing: the list stays, no upload goes out, and the next touch works
// as usual.
void PaperStocks::deleteAnsweredNo()
{
    TestContext t;
    seedCatalogue(t, {"Bond", "Gloss"});
    PaperStocks1 s(t.context());
    touchRow(t, s, 0, 2000);
    s.deleteConfirmation()->tap("noBtn");
    test::dropDeleted();
    QVERIFY(s.popups().empty());
    QCOMPARE(t->paperCatalogue().names(), (QStringList{"Bond", "Gloss"}));
    QCOMPARE(t.transport.count(), std::size_t(0));
    // The list answers again afterwards.
    touchRow(t, s, 1, 10);
    QVERIFY(s.stockPopup());
}

// Rows on both sides of the limit fix it at exactly 1000 ms, with the limit itself counting as a
// long press. At 999 ms the row still opens for editing.
void PaperStocks::tapOrLongPress_data()
{
    QTest::addColumn<qint64>("holdMs");
    QTest::addColumn<bool>("edits");
    QTest::newRow("quick tap") << qint64(0) << true;
    QTest::newRow("999 ms") << qint64(999) << true;
    QTest::newRow("1000 ms") << qint64(1000) << false;
    QTest::newRow("1001 ms") << qint64(1001) << false;
}

void PaperStocks::tapOrLongPress()
{
    QFETCH(qint64, holdMs);
    QFETCH(bool, edits);
    TestContext t;
    PaperStocks1 s(t.context());
    touchRow(t, s, 3, holdMs);
    QCOMPARE(bool(s.stockPopup()), edits);
    QCOMPARE(bool(s.deleteConfirmation()), !edits);
    if (edits)
        QCOMPARE(s.stockPopup()->texts().name, sortedDefaults.at(3));
    else
        QCOMPARE(s.deleteConfirmation()->stockName(), sortedDefaults.at(3));
    // Together with the two checks above, this rules out a touch that opens both the edit pop-up
    // and the delete question.
    QCOMPARE(s.popups().size(), std::size_t(1));
}

void PaperStocks::noSelectionOpensNothing()
{
    TestContext t;
    PaperStocks1 s(t.context());
    for (qint64 hold : {qint64(10), qint64(1500)}) {
        touchRow(t, s, -1, hold);   // below the last row
        touchRow(t, s, 42, hold);   // no such row
        QVERIFY(s.popups().empty());
    }
    // A press the list took for scrolling decides nothing and lets its row go.
    s.pressRow(1);
    QCOMPARE(s.selectedRow(), 1);
    s.cancelPress();
    QCOMPARE(s.selectedRow(), -1);
    // Time passes the long-press limit after the cancel, so a hold that was still being counted
    // would show up as a delete question on the next click.
    t.clock.advance(1500);
    s.click("paperStocks");
    QVERIFY(s.popups().empty());
    // A click with no press before it decides nothing either.
    s.pressRow(0);
    // Press and click without a release still open the pop-up, so the list acts on the click.
    s.click("paperStocks");
    test::dropDeleted();
    s.stockPopup()->tap("closeBtn");
    test::dropDeleted();
    // The earlier tap cleared the selection when its pop-up opened, so this click has no row to
    // act on.
    s.click("paperStocks");
    QVERIFY(s.popups().empty());
}

void PaperStocks::refusedSaves_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("message");
    const QString comma = "A stock name cannot contain a comma. Nothing was saved.";
    const QString empty = "Give the stock a name. Nothing was saved.";
    QTest::newRow("add: comma") << false << "Gloss, 12x18" << "12" << "0" << comma;
    QTest::newRow("add: empty name") << false << "" << "12" << "0" << empty;
    QTest::newRow("add: spaces only") << false << "  " << "12" << "0" << empty;
    // The expected text is built by the function that words such refusals, so this row fixes which
    // field, problem and typed value are reported and leaves the wording free to change.
    QTest::newRow("add: width 1..5") << false << "Gloss" << "1..5" << "0" << pricingValueMessage("Width", pricingvalue::Problem::notANumber, "1..5");
    QTest::newRow("add: cost a dot") << false << "Gloss" << "12" << "." << pricingValueMessage("Cost", pricingvalue::Problem::notANumber, ".");
    QTest::newRow("edit: comma") << true << "Bond,Heavy" << "12" << "0" << comma;
    QTest::newRow("edit: cost 0.1.2") << true << "Bond" << "12" << "0.1.2" << pricingValueMessage("Cost", pricingvalue::Problem::notANumber, "0.1.2");
}

void PaperStocks::refusedSaves()
{
    QFETCH(bool, editing);
    QFETCH(QString, name);
    QFETCH(QString, width);
    QFETCH(QString, cost);
    QFETCH(QString, message);
    TestContext t;
    seedCatalogue(t, {"Bond"});
    PaperStocks1 s(t.context());
    if (editing)
        touchRow(t, s, 0, 0);
    else
        s.tap("paperAddBtn");
    paperStockInfo* p = s.stockPopup();
    // The height is a valid 18 in every row, so the refusal can only come from the name, width or
    // cost under test.
    fill(*p, name, width, "18", cost);
    p->tap("saveBtn");
    test::dropDeleted();
    QCOMPARE(s.stockPopup(), p);  // stays open for a correction
    QCOMPARE(p->at("saveMessage").text(), message);
    QVERIFY(p->at("saveMessage").isVisible() && p->at("saveMessage").opacity() > 0);
    QCOMPARE(t->paperCatalogue().names(), QStringList{"Bond"});
    QCOMPARE(paperStore(t).get("paperArray"), StoredValue(QStringList{"Bond"}));
    QCOMPARE(record(t, "Bond"), (QStringList{"Bond", "12", "18", "0.05"}));
    // Four keys for Bond and two for the catalogue. A save that wrote part of a record before
    // finding the bad value would leave more.
    QCOMPARE(paperStore(t).size(), 4 + 2);
    QCOMPARE(t.transport.count(), std::size_t(0));
}

void PaperStocks::refusalClearsOnEdit()
{
    TestContext t;
    seedCatalogue(t, {"Bond"});
    PaperStocks1 s(t.context());
    s.tap("paperAddBtn");
    paperStockInfo* p = s.stockPopup();
    p->tap("saveBtn");  // empty name
    QVERIFY(p->at("saveMessage").opacity() > 0);
    p->typeText("Name", "Felt");
    // Typing in a field hides the old refusal, so it does not stay on view beside a text it no
    // longer describes.
    QCOMPARE(p->at("saveMessage").opacity(), 0.0);
    // The preset sizes (0 x 0) are refused next; sizes above 0 and the preset cost save as typed.
    p->tap("saveBtn");
    // Width and height are both 0 here and the message names the width, so the fields are checked
    // in order and the first problem is the one reported.
    QCOMPARE(p->at("saveMessage").text(), pricingValueMessage("Width", pricingvalue::Problem::notAboveZero, "0"));
    p->typeText("Width", "12.5");
    QCOMPARE(p->at("saveMessage").opacity(), 0.0);
    p->typeText("Height", "19");
    p->tap("saveBtn");
    test::dropDeleted();
    QVERIFY(!s.stockPopup());
    // The cost was never touched and is stored as its preset "0.0": zero is allowed for a cost,
    // but not for a size.
    QCOMPARE(record(t, "Felt"), (QStringList{"Felt", "12.5", "19", "0.0"}));
    QCOMPARE(uploadedFiles(t).size(), 2);
}

// The number fields drop other characters as they are typed: "12 in" leaves 12 and "$0.07" leaves
// 0.07. A comma is no decimal sign here, so "-18,5" leaves 185. Two dots can still get through,
// which is why the save checks the number again. The name field takes everything, and its comma is
// refused only on saving.
void PaperStocks::numberFieldsTakeDigitsAndDots()
{
    TestContext t;
    PaperStocks1 s(t.context());
    s.tap("paperAddBtn");
    paperStockInfo* p = s.stockPopup();
    p->typeText("Width", "12 in");
    p->typeText("Height", "-18,5");
    p->typeText("Cost", "$0.07");
    p->typeText("Name", "Any text, 12\"x18\" \u00E9");
    QCOMPARE(p->texts().width, QString("12"));
    QCOMPARE(p->texts().height, QString("185"));
    QCOMPARE(p->texts().cost, QString("0.07"));
    QCOMPARE(p->texts().name, QString("Any text, 12\"x18\" \u00E9"));
}

void PaperStocks::closeChangesNothing()
{
    TestContext t;
    seedCatalogue(t, {"Bond", "Gloss"});
    PaperStocks1 s(t.context());
    // Runs the add pop-up first and the edit one second on the same screen, which also shows that
    // closing one leaves the screen ready for the next.
    for (bool editing : {false, true}) {
        if (editing)
            touchRow(t, s, 0, 0);
        else
            s.tap("paperAddBtn");
        fill(*s.stockPopup(), "Changed", "1", "2", "3");
        s.stockPopup()->tap("closeBtn");
        test::dropDeleted();
        QVERIFY(s.popups().empty());
        QVERIFY(!s.stockPopup());
    }
    QCOMPARE(t->paperCatalogue().names(), (QStringList{"Bond", "Gloss"}));
    QVERIFY(!paperStore(t).contains("ChangedName"));
    QCOMPARE(record(t, "Bond"), (QStringList{"Bond", "12", "18", "0.05"}));
    QCOMPARE(t.transport.count(), std::size_t(0));
}

void PaperStocks::editAfterTheListChangedUnderIt()
{
    TestContext t;
    seedCatalogue(t, {"Bond", "Gloss", "Matte"});
    PaperStocks1 s(t.context());
    touchRow(t, s, 1, 0);  // Gloss
    // A settings install arrives meanwhile with another list.
    t->paperCatalogue().setNames({"Gloss", "Linen", "Matte"});
    fill(*s.stockPopup(), "Gloss", "13", "19", "0.05");
    s.stockPopup()->tap("saveBtn");
    test::dropDeleted();
    // Row 1 was Gloss when the pop-up opened and is Linen by the time of the save. The edit has to
    // find its stock by name, since removing position 1 would delete Linen and list Gloss twice.
    QCOMPARE(t->paperCatalogue().names(), (QStringList{"Gloss", "Linen", "Matte"}));  // Linen was not taken out
    QCOMPARE(record(t, "Gloss"), (QStringList{"Gloss", "13", "19", "0.05"}));
}

void PaperStocks::backAnswersTheClickOnly()
{
    TestContext t;
    auto s = std::make_unique<PaperStocks1>(t.context());
    QSignalSpy closed(s.get(), &Screen::closeRequested);
    QSignalSpy left(s.get(), &Screen::left);
    // Start-up primes with a release alone: the screen does not leave then.
    s->release("PSBack");
    // The release alone must neither ask to close nor report that the screen was left; both
    // signals wait for the click.
    QCOMPARE(closed.count(), 0);
    QCOMPARE(left.count(), 0);
    QVERIFY(s->hasHandler("paperAddBtn", Screen::Event::Release));

    s->pressRow(0);  // a press under way is forgotten
    s->tap("PSBack");
    QCOMPARE(closed.count(), 1);
    QCOMPARE(left.count(), 1);
    // Leaving takes the handlers away, so a late touch on a screen that is closing but still
    // exists cannot open a pop-up.
    QVERIFY(!s->hasHandler("paperAddBtn", Screen::Event::Release));
    t.clock.advance(5000);
    s->click("paperStocks");
    s->tap("paperAddBtn");
    QVERIFY(s->popups().empty());
    // A timer left on the clock could fire for a screen already left, so none may remain even
    // though a press was under way.
    QCOMPARE(t.clock.pendingCount(), std::size_t(0));
}

QTEST_GUILESS_MAIN(PaperStocks)
#include "tst_paperstocks.moc"
