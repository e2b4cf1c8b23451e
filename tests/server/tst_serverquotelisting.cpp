// The quote listing as text: how one value is written in it, the whole reply, and that no value,
// whatever it holds, can shift the fields after it.
#include "jsontext.h"
#include "quotelisting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace brellow::server;

// A test column's type must be known to Qt's meta-type system. The awkward values travel as
// std::string so that a row hands on the very bytes that go into the record.
Q_DECLARE_METATYPE(std::string)

namespace {

// Fills the whole record with one value, so each separator in the written text has that value on
// both sides, except where the quote's number stands. Callers then overwrite single fields by
// index; the record holds 17, so 16 is the last.
StoredQuote quoteOf(long long number, const std::string& every)
{
    StoredQuote quote;
    quote.number = number;
    quote.record.fill(every);
    return quote;
}

// A field of the listing's string unescaped as JSON reads it.
QString unescaped(const QString& field)
{
    QJsonParseError error;
    // A field on its own is no JSON document, so it is put back between quotes inside an array. A
    // bare quote left in the field would end the string early and show up as a parse error.
    const QJsonDocument document = QJsonDocument::fromJson(("[\"" + field + "\"]").toUtf8(), &error);
    // The error comes back as text, not as an empty string, because an empty string is one of the
    // stored values and a failed parse would then pass for it.
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("<not JSON: %1>").arg(error.errorString());
    return document.array().at(0).toString();
}

// Values that could join a separator, or be read as one, if written plainly.
const std::vector<std::string>& awkwardValues()
{
    // Built once and handed out by reference. The 36 entries put the two separator letters at the
    // ends, in runs, and beside quotes, backslashes, commas, slashes and brackets; the empty
    // string is there because it makes two separators touch.
    static const std::vector<std::string> values = {
        "-", "~", "--", "~~", "-x", "x-", "~x", "x~", "-x-", "~x~", "a--b", "a~~b", "-~-~", "--\"--", "x\\-",
        "\"-", "-\"", ",-", "-,", "/-", "-/", "[-]", "]~[", "\\", "\"", "a/b/c", "é-", "-😀-", "\n-\t", "",
        "x-y", "x~y", "A---B", "jo---doe@example.com", "~~~", "a~~~b---c"};
    return values;
}

}  // namespace

// The tests build on each other: first the form of a single value, then a reply compared with a
// literal, then splitting under awkward values. The streaming test relies on quoteListing as its
// reference, so read a failure there after the others.
class QuoteListing : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void wholeReply();
    void noValueShiftsTheFields_data();
    void noValueShiftsTheFields();
    void streamedInPagesAsWritten_data();
    void streamedInPagesAsWritten();
};

void QuoteListing::values_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");

    QTest::newRow("plain") << "Flat Sheet" << "Flat Sheet";
    QTest::newRow("slash") << "Front: 4/Color" << "Front: 4\\/Color";
    QTest::newRow("quote and backslash") << "12\" \\ x" << "12\\\" \\\\ x";
    QTest::newRow("control characters") << "a\nb\tc\x01" << "a\\nb\\tc\\u0001";
    QTest::newRow("non-ASCII") << "Grüße" << "Gr\\u00fc\\u00dfe";
    // U+1F600 lies past 16 bits, so it takes two escapes: 0xF600 remains after subtracting
    // 0x10000, its upper ten bits 0x3D give d83d and its lower ten bits 0x200 give de00.
    QTest::newRow("past the BMP") << "😀" << "\\ud83d\\ude00";
    QTest::newRow("a dash between letters stays") << "john-doe@client.example" << "john-doe@client.example";
    QTest::newRow("a tilde between letters stays") << "a~b" << "a~b";
    QTest::newRow("leading dash") << "-5" << "\\u002d5";
    QTest::newRow("trailing dash") << "A-" << "A\\u002d";
    QTest::newRow("a lone dash") << "-" << "\\u002d";
    QTest::newRow("a run of dashes") << "a--b" << "a\\u002d\\u002db";
    QTest::newRow("trailing tilde") << "x~" << "x\\u007e";
    QTest::newRow("dash and tilde together") << "a-~b" << "a\\u002d\\u007eb";
    QTest::newRow("dash next to a quote") << "a\"-b" << "a\\\"\\u002db";
    QTest::newRow("dash next to a backslash") << "a-\\b" << "a\\u002d\\\\b";
    QTest::newRow("dash next to a slash") << "a/-b" << "a\\/\\u002db";
    QTest::newRow("dash next to a comma") << "a,-b" << "a,\\u002db";
    QTest::newRow("dash next to a bracket") << "[-]" << "[\\u002d]";
    // The letters themselves become escapes, yet the dash stays plain: a letter past ASCII counts
    // as a letter neighbour too.
    QTest::newRow("dash next to a letter past ASCII") << "é-é" << "\\u00e9-\\u00e9";
    QTest::newRow("a field separator inside") << "A---B" << "A\\u002d\\u002d\\u002dB";
    QTest::newRow("a record separator inside") << "x~~~y" << "x\\u007e\\u007e\\u007ey";
}

// Two checks for each row: the exact text pins the form that clients split, and reading it back
// shows that the escapes lose nothing.
void QuoteListing::values()
{
    QFETCH(QString, value);
    QTEST(QString::fromStdString(jsonText(value.toStdString())), "written");
    QCOMPARE(unescaped(QString::fromStdString(jsonText(value.toStdString()))), value);
}

void QuoteListing::wholeReply()
{
    // No quotes still gives an array holding one empty string, not an empty array, so a client can
    // read element 0 without a special case.
    QCOMPARE(quoteListing({}), "[\"\"]");
    StoredQuote first;
    first.number = 1000;
    // Seventeen fields in their written order. The sixth is empty on purpose, which puts two
    // separators side by side in the expected text ("No------Gloss").
    first.record = {"Flat Sheet", "Front: 4/Color, Back: Black", "100# C2S", "3.5 x 2", "No", "", "Gloss",
                    "N/A", "1000", "N/A", "21", "48", "217", "180", "20", "ann@broker.example",
                    "cust@client.example"};
    StoredQuote second = first;
    second.number = 1001;
    second.record[0] = "Booklet";
    second.record[9] = "16";
    // The record separator follows the last record as well, so it ends a record and does not
    // merely stand between two. Field 9 is the tenth of the record, where the second quote has 16
    // in place of N/A.
    QCOMPARE(quoteListing({first, second}),
             "[\"1000---Flat Sheet---Front: 4\\/Color, Back: Black---100# C2S---3.5 x 2---No------Gloss---N\\/A"
             "---1000---N\\/A---21---48---217---180---20---ann@broker.example---cust@client.example~~~"
             "1001---Booklet---Front: 4\\/Color, Back: Black---100# C2S---3.5 x 2---No------Gloss---N\\/A"
             "---1000---16---21---48---217---180---20---ann@broker.example---cust@client.example~~~\"]");
    // The reply is JSON: one string.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(quoteListing({first})));
    QVERIFY(document.isArray());
    QCOMPARE(document.array().size(), 1);
    QVERIFY(document.array().at(0).toString().startsWith(QStringLiteral("1000---Flat Sheet---Front: 4/Color")));
}

void QuoteListing::noValueShiftsTheFields_data()
{
    QTest::addColumn<std::string>("value");
    for (const std::string& value : awkwardValues())
        QTest::newRow(value.c_str()) << value;
}

// Every field of two records holds the value, and beside it plain "-" and "~" letters: the text
// still splits into two records of 18 fields, each reading back as stored.
void QuoteListing::noValueShiftsTheFields()
{
    QFETCH(std::string, value);
    StoredQuote first = quoteOf(1000, value);
    first.record[3] = "a-" + value + "-b";
    StoredQuote second = quoteOf(1001, value);
    // The last field stands right against the "~~~" that ends the record, so a value ending in a
    // tilde would join it if written plainly.
    second.record[16] = "x~" + value;
    const QString reply = QString::fromStdString(quoteListing({first, second}));
    QVERIFY(reply.startsWith(QStringLiteral("[\"")) && reply.endsWith(QStringLiteral("\"]")));
    const QStringList records = reply.mid(2, reply.size() - 4).split(QStringLiteral("~~~"));
    // Two records give three pieces, the last one empty, because the separator also follows the
    // second record.
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.last(), QString());
    for (int r = 0; r < 2; ++r) {
        const StoredQuote& quote = r == 0 ? first : second;
        const QStringList fields = records[r].split(QStringLiteral("---"));
        // The quote's number and the 17 record fields; hence the shift by one where field i of the
        // record is compared below.
        QCOMPARE(fields.size(), 18);
        QCOMPARE(fields[0], QString::number(quote.number));
        for (std::size_t i = 0; i < quote.record.size(); ++i)
            QCOMPARE(unescaped(fields[qsizetype(i) + 1]), QString::fromStdString(quote.record[i]));
    }
}

// The counts sit around the page boundary: nothing, a short page, and a page filled exactly, where
// a full page alone does not tell the stream that it has reached the end.
void QuoteListing::streamedInPagesAsWritten_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pageSize");

    QTest::newRow("no quotes") << 0 << 3;
    QTest::newRow("one") << 1 << 3;
    QTest::newRow("a full page") << 3 << 3;
    QTest::newRow("many pages") << 40 << 3;
    QTest::newRow("one quote a page") << 7 << 1;
}

// The listing written as it is read is the listing's text, byte for byte, for records of every
// awkward value; and no piece of it holds more than one page of records.
void QuoteListing::streamedInPagesAsWritten()
{
    QFETCH(int, count);
    QFETCH(int, pageSize);
    std::vector<StoredQuote> quotes;
    const auto& values = awkwardValues();
    for (int n = 0; n < count; ++n) {
        // Numbers go up in twos, so a stream that asked by position and not by the last number
        // read would go wrong. Forty quotes run through the 36 awkward values and begin again.
        StoredQuote quote = quoteOf(1000 + 2 * n, values[std::size_t(n) % values.size()]);
        quote.record[16] = "cust-" + std::to_string(n) + "@client.example";
        quotes.push_back(quote);
    }
    std::size_t largestPage = 0;
    int asked = 0;
    // Stands in for the store: it returns up to pageSize quotes numbered above the given one. This
    // works because the quotes were added in ascending order, and an empty page means there are no
    // more.
    ListingStream stream([&](long long after) {
        ++asked;
        std::vector<StoredQuote> page;
        for (const StoredQuote& quote : quotes)
            if (quote.number > after && page.size() < std::size_t(pageSize))
                page.push_back(quote);
        largestPage = std::max(largestPage, quoteListing(page).size());
        return page;
    });
    std::string written;
    std::size_t largestPiece = 0;
    int pieces = 0;
    while (const auto piece = stream.next()) {
        written += *piece;
        largestPiece = std::max(largestPiece, piece->size());
        // Bounds the loop, so a stream that fails to end makes the test fail and not hang.
        QVERIFY(++pieces <= count + 3);
    }
    // An ended stream stays ended. The count of calls is compared after this, so asking for
    // another page here would fail the test as well.
    QVERIFY(!stream.next());
    QCOMPARE(written, quoteListing(quotes));
    // The pages needed, rounded up, and one empty page that tells the end: 40 quotes by 3 give 14
    // + 1 = 15 calls, and no quotes give 0 + 1.
    QCOMPARE(asked, (count + pageSize - 1) / pageSize + 1);
    QVERIFY(largestPiece <= largestPage);
}

QTEST_APPLESS_MAIN(QuoteListing)
#include "tst_serverquotelisting.moc"
