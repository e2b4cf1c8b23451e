// The settings file: what the reader installs from a file, what the writer makes of the stores,
// and that the two round-trip.
#include "support/storedump.h"
#include "support/unreadablesettings.h"
#include "store/settingsfile.h"
#include "store/storedatabase.h"
#include "store/stores.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace brellow;
using brellow::testing::dump;

namespace {

// A fresh database with one key in each carried store and one in a store that is never carried.
struct Fixture
{
    // Member order matters: the directory must exist before the database opens its file there, and
    // members are destroyed in reverse, so the database goes before the directory is removed.
    QTemporaryDir dir;
    // Held by pointer so that install() can close the database while the fixture and its directory
    // live on. The stores are built on this database and are not used after that.
    std::unique_ptr<StoreDatabase> db = std::make_unique<StoreDatabase>(dir.filePath("stores.sqlite"));
    Stores stores{*db};

    // Gives every carried store a marker that no test file contains. An install has to remove it
    // and a refused file has to leave it, so the two outcomes cannot be confused. The markUp value
    // lies outside the carried stores and must survive both.
    void fillPrevious()
    {
        for (const QString& name : testing::carriedStoreNames)
            stores.open(name).set("previous", QString("1"));
        stores.open("generalsettings").set("markUp", 75.0);
    }
};

// What dump gives after fillPrevious when nothing was installed. An entry is store.key=value, with
// T: before a text and L before a list; the order counts, since the lists are compared whole.
const QStringList previousContent{"myadditionaloperations.previous=T:1", "paperpage1.previous=T:1",
                                  "pricebreaks.previous=T:1", "advancedPricing.previous=T:1",
                                  "bookletsettings.previous=T:1"};

// Each entity repeats the one before it ten times, so lol9 would expand to 10^9 copies of "lol",
// about 3 GB, from a file this short.
const QByteArray billionLaughs = R"(<?xml version="1.0"?>
<!DOCTYPE settings [
 <!ENTITY lol "lol">
 <!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">
 <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
 <!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">
 <!ENTITY lol5 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">
 <!ENTITY lol6 "&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;">
 <!ENTITY lol7 "&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;">
 <!ENTITY lol8 "&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;">
 <!ENTITY lol9 "&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;">
]>
<settings><paper><name0>&lol9;</name0><data0>x</data0></paper></settings>)";

// A well-formed file of exactly the given size: one pair, padded by a comment.
QByteArray paddedTo(qsizetype size)
{
    // The head is 61 bytes and the tail 14, so a size of 100 gets 25 padding bytes; sizes below 75
    // cannot be met. The padding is x because XML forbids a double hyphen inside a comment. Being
    // a comment, it leaves the installed content the same at any size.
    QByteArray head = "<settings><paper><name0>k</name0><data0>v</data0></paper><!--";
    QByteArray tail = "--></settings>";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

}  // namespace

class SettingsFile : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs install once for each row of install_data, pairing the two by name. Each run
    // builds its own Fixture, so no row sees what another one installed.
    void install_data();
    void install();
    void installReturnsThePaperList();
    void onlyASettingsFileHoldsSettings_data();
    void onlyASettingsFileHoldsSettings();
    void roundTrip_data();
    void roundTrip();
    void writerLayout();
};

// The expected list is the full dump of the carried stores after the attempt, so a leftover entry
// fails a row just as a missing one does.
void SettingsFile::install_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");

    // The carriage return is written as a character reference because XML turns a bare one into a
    // line feed; &#13; arrives as \r.
    QTest::newRow("escaped characters")
        << QByteArray("<settings><paper><name0>a&amp;b&lt;c</name0><data0>x &lt; y &amp; z &#13;</data0></paper></settings>")
        << QStringList{"paperpage1.a&b<c=T:x < y & z \r"};
    // Children are taken in pairs, key then value. AO1Cost is the third child and has no partner,
    // so it is stored with an empty text instead of being dropped.
    QTest::newRow("odd number of children: last key gets the empty text")
        << QByteArray("<settings><additionaloperations><name0>AO1Name</name0><data0>Fold</data0>"
                      "<name1>AO1Cost</name1></additionaloperations></settings>")
        << QStringList{"myadditionaloperations.AO1Cost=T:", "myadditionaloperations.AO1Name=T:Fold"};
    // An install replaces and does not merge: the markers in the other four stores go too,
    // although the file does not mention those sections.
    QTest::newRow("missing sections are emptied")
        << QByteArray("<settings><priceBreaks><name0>FSMaxRange1</name0><data0>500</data0></priceBreaks></settings>")
        << QStringList{"pricebreaks.FSMaxRange1=T:500"};
    // The tags a and b show that pairs go by position and not by element name. The file has the
    // sections in the reverse of dump's order, so the result does not depend on where a section
    // stands.
    QTest::newRow("sections in any order")
        << QByteArray("<settings>\n<bookletsettings><a>b1</a><b>1</b></bookletsettings>\n"
                      "<advancedPricing><a>a1</a><b>2</b></advancedPricing>\n"
                      "<priceBreaks><a>p1</a><b>3</b></priceBreaks>\n<paper><a>s1</a><b>4</b></paper>\n"
                      "<additionaloperations><a>o1</a><b>5</b></additionaloperations>\n</settings>")
        << QStringList{"myadditionaloperations.o1=T:5", "paperpage1.s1=T:4", "pricebreaks.p1=T:3",
                       "advancedPricing.a1=T:2", "bookletsettings.b1=T:1"};
    QTest::newRow("paper list split on commas")
        << QByteArray("<settings><paper><name0>paperArray</name0><data0>A,B,C</data0>"
                      "<name1>AName</name1><data1>Gloss 100</data1></paper></settings>")
        << QStringList{"paperpage1.AName=T:Gloss 100", R"(paperpage1.paperArray=L["A","B","C"])"};
    // Splitting an empty text on commas gives one empty entry, not an empty list. The writer turns
    // such a list back into an empty element, so it survives a round trip.
    QTest::newRow("empty paper list is one empty text")
        << QByteArray("<settings><paper><name0>paperArray</name0><data0/></paper></settings>")
        << QStringList{R"(paperpage1.paperArray=L[""])"};
    // Outside the paper section the key has no special meaning, and its value stays one text,
    // comma included.
    QTest::newRow("paper list only in the paper section")
        << QByteArray("<settings><priceBreaks><name0>paperArray</name0><data0>A,B</data0></priceBreaks></settings>")
        << QStringList{"pricebreaks.paperArray=T:A,B"};
    // The second section is ignored as a whole; its 2 neither overwrites the 1 nor is added to it.
    QTest::newRow("first of two sections of one name")
        << QByteArray("<settings><paper><a>k</a><b>1</b></paper><paper><a>k</a><b>2</b></paper></settings>")
        << QStringList{"paperpage1.k=T:1"};
    // Installing does not look at the root's name. That check belongs to holdsSettings, which says
    // no to a similar document below.
    QTest::newRow("another root: its sections count the same")
        << QByteArray("<html><paper><a>k</a><b>v</b></paper><body/></html>") << QStringList{"paperpage1.k=T:v"};
    // Zero bytes parse as a document without sections, so every carried store is emptied. A file
    // of white space only is refused instead, as the last row shows.
    QTest::newRow("empty reply clears the stores") << QByteArray() << QStringList{};
    QTest::newRow("exactly the size limit") << paddedTo(maxSettingsFileBytes) << QStringList{"paperpage1.k=T:v"};

    // Refused: nothing installed, the previous stores stay as they were.
    QTest::newRow("over the size limit") << paddedTo(maxSettingsFileBytes + 1) << previousContent;
    QTest::newRow("entity bomb") << billionLaughs << previousContent;
    // This DTD declares no entities and the rest is well-formed, so it is the DOCTYPE itself that
    // gets the file refused.
    QTest::newRow("any DTD") << QByteArray("<!DOCTYPE settings><settings/>") << previousContent;
    QTest::newRow("undeclared entity") << QByteArray("<settings><paper><a>&x;</a></paper></settings>") << previousContent;
    // Read without recursion: a crash here is the stack overflowing.
    QTest::newRow("nested 100,000 levels deep") << testing::nestedFile(100000) << previousContent;
    // A key or data element may hold text only; the file is refused as a whole, not installed with
    // the inner text dropped or joined.
    QTest::newRow("markup inside a data element")
        << QByteArray("<settings><paper><name0>k</name0><data0>a<b>c</b>d</data0></paper></settings>") << previousContent;
    // The byte FC is ü in Latin-1 but cannot start a UTF-8 sequence, so the file is refused and no
    // garbled key is stored. The escape ends before the r, which is no hexadecimal digit.
    QTest::newRow("Latin-1 bytes") << QByteArray("<settings><paper><a>Z\xFCrich</a><b>1</b></paper></settings>")
                                   << previousContent;
    // One name over the limit refuses the whole file; the list is not cut down to maxStocks.
    QTest::newRow("more stocks than the catalogue takes")
        << testing::paperFile({{"paperArray", testing::paperList(int(settingsfile::maxStocks) + 1)}}) << previousContent;
    QTest::newRow("not closed") << QByteArray("<settings><paper><a>k</a>") << previousContent;
    // The br element is never closed, so an ordinary HTML error page fails as XML and cannot empty
    // the stores the way an unknown but well-formed document would.
    QTest::newRow("not XML") << QByteArray("<html>Server error<br></html>") << previousContent;
    QTest::newRow("only white space") << QByteArray(" \n") << previousContent;
}

// Two conditions must both hold: the root is called settings, and at least one direct child is a
// known section. Unknown sections beside it do no harm, and an empty section is enough.
void SettingsFile::onlyASettingsFileHoldsSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("holds");
    QTest::newRow("one section") << QByteArray("<settings><paper/></settings>") << true;
    QTest::newRow("every section") << QByteArray("<settings><priceBreaks/><advancedPricing/><bookletsettings/>"
                                                 "<additionaloperations/><paper/></settings>")
                                   << true;
    QTest::newRow("a known section among others") << QByteArray("<settings><x/><bookletsettings/></settings>") << true;
    QTest::newRow("empty document") << QByteArray() << false;
    QTest::newRow("no sections") << QByteArray("<settings/>") << false;
    QTest::newRow("unknown sections") << QByteArray("<settings><prices/></settings>") << false;
    QTest::newRow("section names are case-sensitive") << QByteArray("<settings><Paper/></settings>") << false;
    QTest::newRow("another root") << QByteArray("<html><paper/></html>") << false;
    QTest::newRow("a section as the root") << QByteArray("<paper><a>k</a><b>v</b></paper>") << false;
}

void SettingsFile::onlyASettingsFileHoldsSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, holds);
    // Each file here has to parse, the empty one included, so a false answer comes from
    // holdsSettings and not from the reader.
    const auto doc = parseSettingsFile(file);
    QVERIFY(doc);
    QCOMPARE(holdsSettings(*doc), holds);
}

void SettingsFile::install()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    Fixture f;
    f.fillPrevious();
    // A refused file gives no document and the install is skipped. The refusal rows therefore rest
    // on the reader noticing the fault before any store is touched.
    if (const auto doc = parseSettingsFile(file))
        installSettings(*doc, f.stores);
    QCOMPARE(dump(f.stores), expected);
    // Checked on its own because dump leaves this store out: the row for an empty reply expects an
    // empty list although markUp is still set.
    QCOMPARE(f.stores.open("generalsettings").get("markUp"), StoredValue(75.0));

    // What the stores hold is also what the database holds.
    f.db.reset();
    // Opened on the same file only after the first database is closed, so the comparison sees what
    // was written to disk and not values held in memory.
    StoreDatabase db(f.dir.filePath("stores.sqlite"));
    Stores reopened(db);
    QCOMPARE(dump(reopened), expected);
}

// The returned list tells the caller which stocks the file named. Without a paperArray key the
// result is nullopt, even when the paper section has other pairs, so "no list" stays distinct from
// a list with an empty entry.
void SettingsFile::installReturnsThePaperList()
{
    Fixture f;
    auto doc = parseSettingsFile("<settings><paper><a>paperArray</a><b>X,Y</b></paper></settings>");
    QVERIFY(doc);
    QCOMPARE(installSettings(*doc, f.stores), std::optional<QStringList>(QStringList{"X", "Y"}));
    doc = parseSettingsFile("<settings><paper><a>XName</a><b>X</b></paper></settings>");
    QCOMPARE(installSettings(*doc, f.stores), std::nullopt);
}

// Keys and values are parallel lists and need the same length. The installed column can differ
// from what was set, since the file carries text only.
void SettingsFile::roundTrip_data()
{
    QTest::addColumn<QString>("store");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<StoredValue>>("values");
    QTest::addColumn<QByteArray>("fragment");  // the file must contain this
    QTest::addColumn<QStringList>("installed");

    using Values = QList<StoredValue>;
    QTest::newRow("ampersand and less-than in key and value")
        << "myadditionaloperations" << QStringList{"A&B <1>"} << Values{QString("x<y & \"z\"")}
        << QByteArray("<name0>A&amp;B &lt;1&gt;</name0>")
        << QStringList{"myadditionaloperations.A&B <1>=T:x<y & \"z\""};
    // The type does not survive: 75.0 is written as 75 and comes back as the text "75". The
    // fragment also fixes the line breaks and the indent of four spaces.
    QTest::newRow("numbers as shortest text")
        << "pricebreaks" << QStringList{"a", "b"} << Values{0.08, 75.0} << QByteArray("<data0>0.08</data0>\n    <name1>b</name1>\n    <data1>75</data1>")
        << QStringList{"pricebreaks.a=T:0.08", "pricebreaks.b=T:75"};
    QTest::newRow("paper list joined by commas")
        << "paperpage1" << QStringList{"paperArray"} << Values{QStringList{"A", "B", "C"}} << QByteArray("<data0>A,B,C</data0>")
        << QStringList{R"(paperpage1.paperArray=L["A","B","C"])"};
    QTest::newRow("paper list of one empty text")
        << "paperpage1" << QStringList{"paperArray"} << Values{QStringList{""}} << QByteArray("<data0></data0>")
        << QStringList{R"(paperpage1.paperArray=L[""])"};
    // The pair with the empty key takes no number, so a becomes name0 and not name1. The closing
    // tag in the fragment shows that nothing follows the second pair.
    QTest::newRow("empty key left out, numbering contiguous")
        << "advancedPricing" << QStringList{"", "a", "b"} << Values{QString("gone"), QString("1"), QString("2")}
        << QByteArray("<name0>a</name0>\n    <data0>1</data0>\n    <name1>b</name1>\n    <data1>2</data1>\n  </advancedPricing>")
        << QStringList{"advancedPricing.a=T:1", "advancedPricing.b=T:2"};
    // An XML reader turns a bare \r\n into \n, so the \r comes back only if the writer puts it out
    // as a character reference. The spaces around the key and after the value must not be trimmed
    // either.
    QTest::newRow("line breaks, tabs and spaces kept")
        << "bookletsettings" << QStringList{" key "} << Values{QString("a\r\nb\tc  ")} << QByteArray("<name0> key </name0>")
        << QStringList{"bookletsettings. key =T:a\r\nb\tc  "};
    // The file still has its carried sections, all empty, so installing it clears the target's
    // markers and the result is an empty list.
    QTest::newRow("stores that are not carried stay out")
        << "generalsettings" << QStringList{"markUp"} << Values{75.0} << QByteArray("<paper/>") << QStringList{};
}

void SettingsFile::roundTrip()
{
    QFETCH(QString, store);
    QFETCH(QStringList, keys);
    QFETCH(QList<StoredValue>, values);
    QFETCH(QByteArray, fragment);
    QFETCH(QStringList, installed);

    Fixture source;
    Store s = source.stores.open(store);
    for (qsizetype i = 0; i < keys.size(); ++i)
        s.set(keys[i], values[i]);
    const QByteArray file = buildSettingsFile(source.stores);
    QVERIFY2(file.contains(fragment), file.constData());
    // This has effect in the last row, the only one that sets markUp: a value from a store that is
    // not carried must not reach the file.
    QVERIFY(!file.contains("markUp"));

    // A second database, already filled, so that a pair can only come from the file and old
    // markers would show up if the install left them.
    Fixture target;
    target.fillPrevious();
    const auto doc = parseSettingsFile(file);
    QVERIFY(doc);
    installSettings(*doc, target.stores);
    QCOMPARE(dump(target.stores), installed);
}

// Compares the whole file byte by byte: no XML declaration, sections in a fixed order, an empty
// one as a single tag, and a line feed at the end. paperArray is set before GlossCost but written
// after it, so pairs follow the order of the keys and not of the set calls.
void SettingsFile::writerLayout()
{
    Fixture f;
    f.stores.open("pricebreaks").set("FSMaxRange1", 500.0);
    f.stores.open("pricebreaks").set("FSPriceBreak", QString("Yes"));
    f.stores.open("paperpage1").set("paperArray", QStringList{"Gloss", "Matte"});
    f.stores.open("paperpage1").set("GlossCost", QString("0.08"));
    QCOMPARE(buildSettingsFile(f.stores), QByteArray("<settings>\n"
                                                     "  <priceBreaks>\n"
                                                     "    <name0>FSMaxRange1</name0>\n"
                                                     "    <data0>500</data0>\n"
                                                     "    <name1>FSPriceBreak</name1>\n"
                                                     "    <data1>Yes</data1>\n"
                                                     "  </priceBreaks>\n"
                                                     "  <advancedPricing/>\n"
                                                     "  <bookletsettings/>\n"
                                                     "  <additionaloperations/>\n"
                                                     "  <paper>\n"
                                                     "    <name0>GlossCost</name0>\n"
                                                     "    <data0>0.08</data0>\n"
                                                     "    <name1>paperArray</name1>\n"
                                                     "    <data1>Gloss,Matte</data1>\n"
                                                     "  </paper>\n"
                                                     "</settings>\n"));
}

QTEST_GUILESS_MAIN(SettingsFile)
#include "tst_settingsfile.moc"
