// The settings file the service writes: its layout and the shop defaults it starts with.
#include "defaultsettings.h"
#include "settingsfile.h"

#include <QMap>
#include <QXmlStreamReader>
#include <QtTest>

using namespace brellow::server;

namespace {

// One section as the reader sees it: the paired texts, and beside them the names of the elements
// they came from, which the pairing itself ignores.
struct ParsedSection
{
    QString name;
    QList<QPair<QString, QString>> entries;
    // Names of the children in file order, two to a pair: entry n comes from elements 2n and 2n +
    // 1.
    QStringList elementNames;
};

// Reads the file as the app does: children of each section taken in pairs.
QList<ParsedSection> parse(const QByteArray& xml, QString* error)
{
    QList<ParsedSection> sections;
    QXmlStreamReader reader(xml);
    // Only a wrong or absent root returns here. The error text is otherwise left untouched when
    // reading succeeds, so callers pass in an empty string and test whether it is still empty.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("settings")) {
        *error = QStringLiteral("no settings root");
        return {};
    }
    // readNextStartElement returns false at the end tag of the element it is in, which is what
    // lets the two loops nest. A section without children, such as <advancedPricing/>, is kept
    // with no entries.
    while (reader.readNextStartElement()) {
        ParsedSection section;
        section.name = reader.name().toString();
        QStringList texts;
        while (reader.readNextStartElement()) {
            section.elementNames << reader.name().toString();
            // Reads up to the child's end tag, so the next call in the loop condition finds its
            // sibling.
            texts << reader.readElementText();
        }
        // Pairs go by position: texts 0 and 1 make the first entry, 2 and 3 the second. A last
        // text without a partner is left out.
        for (qsizetype i = 0; i + 1 < texts.size(); i += 2)
            section.entries.append({texts[i], texts[i + 1]});
        sections << section;
    }
    // Malformed XML ends the loops just as the end of the file does, so the error has to be asked
    // for afterwards.
    if (reader.hasError())
        *error = reader.errorString();
    return sections;
}

// Returns the first match, so a repeated key would hide its later value; defaultsStructure checks
// that the defaults hold none. The "<missing>" text keeps an absent key apart from one stored
// empty.
QString valueOf(const QList<ParsedSection>& sections, const QString& section, const QString& key)
{
    for (const ParsedSection& s : sections)
        if (s.name == section)
            for (const auto& [k, v] : s.entries)
                if (k == key)
                    return v;
    return QStringLiteral("<missing>");
}

}  // namespace

// The writer is checked on its exact text, the defaults mostly through parse and valueOf. If
// layout fails, look there first: the tests of the defaults read the same format.
class SettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void escaping_data();
    void escaping();
    void layout();
    void defaultsStructure();
    void defaultValues_data();
    void defaultValues();
    void defaultPaperCatalogue();
};

// Ampersands and angle brackets are replaced. Quotes stay, since the texts stand between tags and
// not in attributes.
void SettingsFile::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "100# C2S Cover 12x18"
                           << "100# C2S Cover 12x18";
    QTest::newRow("ampersand") << "A&B"
                               << "A&amp;B";
    QTest::newRow("angle brackets") << "<b>1</b>"
                                    << "&lt;b&gt;1&lt;/b&gt;";
    // Text that looks like an entity is escaped again, so that a reader gives back the five
    // characters the shop typed and not a single ampersand.
    QTest::newRow("already an entity") << "&amp;"
                                       << "&amp;amp;";
    QTest::newRow("quotes stay") << "say \"hi\" 'x'"
                                 << "say \"hi\" 'x'";
    QTest::newRow("non-ASCII stays") << "Zürich ✓"
                                     << "Zürich ✓";
}

void SettingsFile::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(QString::fromStdString(escapeXmlText(text.toStdString())), escaped);
}

void SettingsFile::layout()
{
    // A section with two pairs, one with a single pair and one with none. The first paper key
    // needs escaping, and its name is also part of a list value in the second pair.
    const std::string text = writeSettingsFile({
        {"priceBreaks", {{"advancedPricingSwitch", "Yes"}}},
        {"advancedPricing", {}},
        {"paper", {{"A&B", "1<2"}, {"paperArray", "A&B,C"}}},
    });
    // The numbers in name0 and data0 start again from 0 in each section, a key and its value share
    // a number, and a section without pairs is one self-closed element.
    QCOMPARE(QString::fromStdString(text), QStringLiteral("<settings>\n"
                                                          "  <priceBreaks>\n"
                                                          "    <name0>advancedPricingSwitch</name0>\n"
                                                          "    <data0>Yes</data0>\n"
                                                          "  </priceBreaks>\n"
                                                          "  <advancedPricing/>\n"
                                                          "  <paper>\n"
                                                          "    <name0>A&amp;B</name0>\n"
                                                          "    <data0>1&lt;2</data0>\n"
                                                          "    <name1>paperArray</name1>\n"
                                                          "    <data1>A&amp;B,C</data1>\n"
                                                          "  </paper>\n"
                                                          "</settings>\n"));

    QString error;
    const auto parsed = parse(QByteArray::fromStdString(text), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Looked up by the plain key: the escapes are gone once the file is read.
    QCOMPARE(valueOf(parsed, "paper", "A&B"), QStringLiteral("1<2"));
}

void SettingsFile::defaultsStructure()
{
    const std::string text = defaultSettingsFile();
    QVERIFY(text.starts_with("<settings>\n"));  // no XML declaration

    QString error;
    const auto sections = parse(QByteArray::fromStdString(text), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QStringList names;
    for (const ParsedSection& s : sections)
        names << s.name;
    // The order counts as well as the names, and a failure returns here, so the index into sizes
    // below stays in range.
    QCOMPARE(names,
             QStringList({"priceBreaks", "advancedPricing", "bookletsettings", "additionaloperations", "paper"}));
    // Pairs in each section: 40 is two product prefixes by four ranges by five values, 18 is six
    // operations by three values, and paper has four for each of nine stocks plus paperArray and
    // firstRunNewPaper, 38 in all.
    const QList<qsizetype> sizes = {1, 40, 4, 18, 9 * 4 + 2};
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const ParsedSection& s = sections[i];
        QCOMPARE(s.entries.size(), sizes[i]);
        // A set drops repeats, so its size falls below the number of entries as soon as a key
        // occurs twice.
        QSet<QString> keys;
        for (qsizetype n = 0; n < s.entries.size(); ++n) {
            QCOMPARE(s.elementNames[2 * n], QStringLiteral("name%1").arg(n));
            QCOMPARE(s.elementNames[2 * n + 1], QStringLiteral("data%1").arg(n));
            keys.insert(s.entries[n].first);
        }
        QCOMPARE(keys.size(), s.entries.size());  // no key twice
    }
}

void SettingsFile::defaultValues_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The row is named after its section and key, so a failing default is named in the test's
    // output.
    const auto row = [](const QByteArray& section, const QByteArray& key, const QByteArray& value) {
        QTest::addRow("%s %s", section.constData(), key.constData())
            << QString::fromUtf8(section) << QString::fromUtf8(key) << QString::fromUtf8(value);
    };
    row("priceBreaks", "advancedPricingSwitch", "Yes");
    // Flat sheets and booklets start with the same figures; FS and Book differ only in the key's
    // prefix, as in FSMinRange1 and BookMinRange1.
    for (const char* prefix : {"FS", "Book"}) {
        const QByteArray p(prefix);
        const char* minRange[] = {"1", "250", "1000", "2000"};
        // Each upper bound is one below the next range's lower bound (249 and 250, 999 and 1000,
        // 1999 and 2000), so no whole quantity from 1 to 6000 falls between two ranges.
        const char* maxRange[] = {"249", "999", "1999", "6000"};
        const char* maxUp[] = {".21", ".19", ".17", ".15"};
        // The least up-charge of a range is the greatest of the next one: .21 to .19, then .19 to
        // .17. Change one table and the other has to follow.
        const char* minUp[] = {".19", ".17", ".15", ".13"};
        for (int n = 0; n < 4; ++n) {
            // The loop counts from 0, the keys from 1.
            const QByteArray i = QByteArray::number(n + 1);
            row("advancedPricing", p + "MinRange" + i, minRange[n]);
            row("advancedPricing", p + "MaxRange" + i, maxRange[n]);
            row("advancedPricing", p + "MaxUpCharge" + i, maxUp[n]);
            row("advancedPricing", p + "MinUpCharge" + i, minUp[n]);
            row("advancedPricing", p + "Setup" + i, "45");
        }
    }
    row("bookletsettings", "saddleChargePer", "0.75");
    row("bookletsettings", "saddleSetup", "50");
    // Values are compared as text, not as numbers: "1.00" must keep its decimals, and ".21" above
    // has no leading zero.
    row("bookletsettings", "perfectChargePer", "1.00");
    row("bookletsettings", "perfectSetup", "75");
    const char* names[] = {"Gloss Coating", "Lustrel", "UV Coating", "Variable Data", "Folding", "Lamination"};
    const char* costs[] = {".08", ".05", ".08", ".06", ".05", ".04"};
    for (int n = 0; n < 6; ++n) {
        const QByteArray op = "AO" + QByteArray::number(n + 1);
        row("additionaloperations", op + "Name", names[n]);
        row("additionaloperations", op + "Cost", costs[n]);
        row("additionaloperations", op + "Setup", "75");
    }
    row("paper", "firstRunNewPaper", "No");
}

// The whole file is built and parsed again for each row, so rows do not depend on one another. A
// key that has gone from the defaults shows as "<missing>" in the comparison.
void SettingsFile::defaultValues()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QString error;
    const auto sections = parse(QByteArray::fromStdString(defaultSettingsFile()), &error);
    QCOMPARE(valueOf(sections, section, key), value);
}

void SettingsFile::defaultPaperCatalogue()
{
    QString error;
    const auto sections = parse(QByteArray::fromStdString(defaultSettingsFile()), &error);
    // Sorted as text, not by weight: "100#" comes before "50#" because 1 sorts before 5. The order
    // matters, as the list is joined and compared whole.
    const QStringList sorted = {
        "100# C2S Cover 12x18",   "100# Gloss Enamel 12x18", "50# Offset 12x18",
        "60# Gloss Enamel 12x18", "60# Offset 12x18",        "70# Gloss Enamel 12x18",
        "70# Offset 12x18",       "80# C2S Cover 12x18",     "80# Offset 12x18",
    };
    // The list is one value with commas between the names, so a stock's name cannot hold a comma
    // itself.
    QCOMPARE(valueOf(sections, "paper", "paperArray"), sorted.join(','));
    for (const QString& stock : sorted) {
        // A stock's records are found by its full name with the field added, such as "50# Offset
        // 12x18Width". A listed name that differs by one letter from its records would come back
        // as "<missing>".
        QCOMPARE(valueOf(sections, "paper", stock + "Name"), stock);
        QCOMPARE(valueOf(sections, "paper", stock + "Width"), QStringLiteral("12"));
        QCOMPARE(valueOf(sections, "paper", stock + "Height"), QStringLiteral("18"));
        QCOMPARE(valueOf(sections, "paper", stock + "Cost"), QStringLiteral("0.00"));
    }
}

QTEST_GUILESS_MAIN(SettingsFile)
#include "tst_serversettingsfile.moc"
