// One set of rules for the settings file: every file goes through both the app's reader (what an
// installation installs at start) and the service's upload check (what it agrees to store and
// serve), and the two must give the same verdict. A file the service stores but the app refuses
// would fail every installation's start; one the app reads but the service refuses could not be
// saved. A value no price can be made from is a further refusal of the service's, not a matter of
// reading (tst_settingscheck): the files here hold none.
#include "defaultsettings.h"
#include "settingscheck.h"
#include "store/settingsfile.h"
#include "store/storedatabase.h"
#include "store/stores.h"
#include "support/unreadablesettings.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace brellow;
using namespace brellow::testing;

// Feeds one table of settings files to two readers and requires the same verdict from both. The
// data method builds each file, by the app's writer, by the service's defaults or by hand, and
// pairs it with the verdict expected. The test method then parses it as the app does, asks the
// service for its problem, and compares each answer with the expected one on its own, so a failure
// names the side that strayed. A new rule for either reader needs a row here, best as a pair just
// inside and just outside the limit.
class SettingsFileAgreement : public QObject
{
    Q_OBJECT
private slots:
    void sameVerdict_data();
    void sameVerdict();
};

void SettingsFileAgreement::sameVerdict_data()
{
    using namespace settingsfile;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("readable");

    // A string literal passed here becomes a QByteArray that ends at its first zero byte, so a
    // file containing zero bytes must be built with an explicit length.
    const auto readable = [](const char* name, const QByteArray& file) { QTest::newRow(name) << file << true; };
    const auto unreadable = [](const char* name, const QByteArray& file) { QTest::newRow(name) << file << false; };

    // What the two writers make.
    {
        // Declared before the database so that it is destroyed after it: the folder is removed
        // once the database object using it is gone.
        QTemporaryDir dir;
        StoreDatabase database(dir.filePath(QStringLiteral("stores.sqlite")));
        Stores stores(database);
        // Markup characters in list items: left unescaped by the writer, they would break the XML
        // and fail this row.
        stores.open(QStringLiteral("paperpage1")).set(QStringLiteral("paperArray"), QStringList{"A & B", "<C>"});
        // White space and quotes in both a key and a value. The row asks that the file be
        // readable; it does not compare the values read back.
        stores.open(QStringLiteral("pricebreaks")).set(QStringLiteral("x\r\ny"), QStringLiteral("\t\"'"));
        stores.open(QStringLiteral("bookletsettings")).set(QStringLiteral("cost"), 0.08);
        readable("the app's writer", buildSettingsFile(stores));
    }
    readable("the service's defaults", QByteArray::fromStdString(server::defaultSettingsFile()));

    // Readable files the writers do not make.
    readable("one empty section", "<settings><paper/></settings>");
    readable("an unknown section beside a known one", "<settings><prices/><bookletsettings/></settings>");
    // A lone name0 without the child that would hold its value is still accepted.
    readable("odd number of children", "<settings><paper><name0>k</name0></paper></settings>");
    // Neither the repeated section nor the key repeated in it is a reason to refuse.
    readable("two paper sections", "<settings><paper><a>k</a></paper><paper><a>k</a></paper></settings>");
    readable("an XML declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<settings><paper/></settings>");
    // The bytes C3 BC are ü in UTF-8 but two characters in ISO-8859-1. Both sides must accept the
    // file in spite of the declaration.
    readable("another encoding declared, the bytes UTF-8",
             "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><settings><paper><a>Z\xC3\xBCrich</a></paper></settings>");
    readable("a UTF-8 byte order mark", "\xEF\xBB\xBF<settings><paper/></settings>");
    readable("comments and white space anywhere",
             "<!-- a -->\n<settings>\n <!-- b --> <paper>\n  <a>k<!-- c --></a> text\n </paper>\n</settings>\n<!-- d -->\n");
    readable("CDATA, character and predefined entity references",
             "<settings><paper><a><![CDATA[<x> & y]]>&#13;&#x41;&amp;&lt;&gt;&quot;&apos;</a></paper></settings>");
    readable("multi-byte text", "<settings><paper><a>Café 日本 😀</a></paper></settings>");
    readable("exactly the stock limit", paperFile({{"paperArray", paperList(int(maxStocks))}}));
    readable("an empty paper list", paperFile({{"paperArray", ""}}));
    // One byte per character, so here the length in bytes and in characters is the same; the é
    // rows tell the two apart.
    const QByteArray longestName = QByteArray("n").repeated(int(maxStockNameLength));
    readable("a listed stock name at the limit", paperFile({{"paperArray", longestName + ",B"}}));
    // The limit counts characters: this name takes twice maxStockNameLength bytes and still
    // passes, while one more é is refused further down.
    readable("a stock name at the limit in two-byte characters",
             paperFile({{"paperArray", QByteArray("\xC3\xA9").repeated(int(maxStockNameLength))}}));
    // The key is six characters longer than the limit because of "Height", so the limit applies to
    // the stock name within the key and not to the whole key.
    readable("a record key's stock name at the limit", paperFile({{longestName + "Height", "18"}}));
    // One stock too many under the same key name, but in priceBreaks: the stock limit belongs to
    // the paper section.
    readable("a long paper list outside the paper section",
             "<settings><priceBreaks><a>paperArray</a><b>" + paperList(int(maxStocks) + 1) + "</b></priceBreaks></settings>");
    readable("a long key outside the paper section",
             "<settings><priceBreaks><a>" + QByteArray("k").repeated(1000) + "</a></priceBreaks></settings>");
    // The open comment lets the file grow to any size without adding elements or text that another
    // limit might catch.
    const QByteArray head = "<settings><paper><name0>k</name0><data0>v</data0></paper><!--";
    // The 14 is the length of the closing text, 3 for the comment's end and 11 for the end tag, so
    // the file comes to exactly maxBytes. Change the tail and this number must change with it.
    readable("exactly the size limit", head + QByteArray(qsizetype(maxBytes) - head.size() - 14, 'x') + "--></settings>");
    // Three levels, settings, paper and name0, are the deepest allowed; the refused row with b
    // inside name0 makes a fourth.
    readable("nested exactly as deep as the file", "<settings><paper><name0/></paper></settings>");

    // Each kind the installations cannot read.
    for (const NamedFile& bad : unreadableSettingsFiles())
        unreadable(bad.name, bad.file);
    unreadable("one level too deep", "<settings><paper><name0><b/></name0></paper></settings>");
    unreadable("a stock name over the limit in two-byte characters",
               paperFile({{"paperArray", QByteArray("\xC3\xA9").repeated(int(maxStockNameLength) + 1)}}));
    // Dropping the first 10 characters removes the opening settings tag that paperFile wrote, so
    // its oversized section follows an empty one under a single root. A check that stopped at the
    // first paper section would miss it.
    unreadable("the second paper section over the limit",
               "<settings><paper/>" + paperFile({{"paperArray", paperList(int(maxStocks) + 1)}}).mid(10));
    unreadable("an attribute", "<settings><paper><a id=\"1\">k</a></paper></settings>");
    unreadable("a default namespace", "<settings xmlns=\"urn:x\"><paper/></settings>");
    unreadable("a prefixed element", "<x:settings xmlns:x=\"urn:x\"><x:paper/></x:settings>");
    unreadable("an undeclared prefix", "<settings><paper><x:a>k</x:a></paper></settings>");
    unreadable("a non-ASCII element name", "<settings><paper><caf\xC3\xA9>k</caf\xC3\xA9></paper></settings>");
    unreadable("a processing instruction", "<settings><?page 1?><paper/></settings>");
    unreadable("XML 1.1", "<?xml version=\"1.1\"?><settings><paper/></settings>");
    // An XML declaration is allowed only at the very start of the file, so a single space before
    // it is enough to refuse.
    unreadable("a declaration after white space", " <?xml version=\"1.0\"?><settings><paper/></settings>");
    unreadable("an external DTD", "<!DOCTYPE settings SYSTEM \"file:///etc/passwd\"><settings><paper/></settings>");
    unreadable("a reference to character zero", "<settings><paper><a>&#0;</a></paper></settings>");
    unreadable("a control character", "<settings><paper><a>\x01</a></paper></settings>");
    unreadable("the non-character U+FFFE", "<settings><paper><a>\xEF\xBF\xBE</a></paper></settings>");
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow.
    unreadable("a surrogate encoded in UTF-8", "<settings><paper><a>\xED\xA0\x80</a></paper></settings>");
    // C0 BC would decode to 3C, the less-than sign, in two bytes where one is enough. A lenient
    // decoder would see markup that a strict one rejects.
    unreadable("an overlong UTF-8 form", "<settings><paper><a>\xC0\xBC</a></paper></settings>");
    // F4 90 80 80 would decode to U+110000, one past the last code point.
    unreadable("a code point above U+10FFFF", "<settings><paper><a>\xF4\x90\x80\x80</a></paper></settings>");
    // C3 announces a second byte that never comes. It stands after the root's end tag, so the
    // encoding has to be checked to the last byte.
    unreadable("UTF-8 cut inside a character", "<settings><paper><a>k</a></paper></settings>\xC3");
    // The length is given because the text starts with a zero byte; without it the file would be
    // empty and the row would test something else.
    unreadable("UTF-32", QByteArray("\x00\x00\xFE\xFF\x00\x00\x00<", 8));
    unreadable("not closed", "<settings><paper><a>k</a>");
    unreadable("mismatched end tag", "<settings><paper></Paper></settings>");
    unreadable("a duplicate attribute", "<settings a=\"1\" a=\"2\"><paper/></settings>");
    unreadable("a bare ampersand", "<settings><paper><a>a & b</a></paper></settings>");
    unreadable("text after the root", "<settings><paper/></settings>x");
    unreadable("only white space", " \n");
    unreadable("section names are case-sensitive", "<settings><Paper/></settings>");
    unreadable("a section as the root", "<paper><a>k</a><b>v</b></paper>");
}

void SettingsFileAgreement::sameVerdict()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, readable);

    QString appProblem;
    const auto document = parseSettingsFile(file, &appProblem);
    // Parsing is not enough: a well-formed file without a known section is refused too. The order
    // matters, as the document may be dereferenced only once it exists.
    const bool appReads = document && holdsSettings(*document);
    // The view carries the size, so zero bytes inside the file reach the service's check instead
    // of ending the text early. An empty result means the service would store the file.
    const auto serviceProblem = server::settingsFileProblem(std::string_view(file.constData(), std::size_t(file.size())));

    // Used only as the failure message. It separates a file that did not parse from one that
    // parsed but held no settings sections, for which the parser need not have given a reason.
    const QString appVerdict = appReads ? u"read"_qs : document ? u"no settings sections"_qs : appProblem;
    QVERIFY2(appReads == readable, qPrintable(u"app: "_qs + appVerdict));
    // The negation binds before the comparison: having no problem must equal being readable.
    QVERIFY2(!serviceProblem == readable, serviceProblem ? serviceProblem->c_str() : "service: stored");
    // A refusal says why; the service's reason goes back to the uploader.
    if (!document)
        QVERIFY(!appProblem.isEmpty());
    if (serviceProblem)
        QVERIFY(!serviceProblem->empty());
}

QTEST_GUILESS_MAIN(SettingsFileAgreement)
#include "tst_settingsfileagreement.moc"
