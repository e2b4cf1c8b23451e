// The quote e-mail's pure rules: every inserted value escaped for HTML, the message's line breaks,
// the logo's two addresses, the quote number's reading, and the flat-sheet job as the record and
// the document describe it ("#" read out as "lb." in the document only, no extra operations, a
// result of "Error" with a price above 0).
#include "quoting/flat/flatquoteproject.h"
#include "quoting/flat/flatsheetvalues.h"
#include "quoting/email/quotedocument.h"

#include <QtTest>

using namespace brellow;

namespace {

// Drives the quote e-mail's text functions with fixed inputs and compares the strings they return.
// Two builders supply the starting points: plainDocument() a filled page, businessCards() a priced
// job. A test changes just what it is about, then renders the page with quoteDocumentHtml() or
// passes the job through flatQuoteProject() and looks at its record fields and specification
// lines. The tests share only the constants below, so they can run in any order.
const QUrl base(QStringLiteral("http://shop.example/brellow/"));
const QString uid = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
const QString logoId = QStringLiteral("FFEEDDCC-BBAA-9988-7766-554433221100");

// Uses no character that HTML must escape, so when a test swaps one field for awkward text, a raw
// quote or ampersand found in the page points to that field. It gives exactly one specification
// line, which the escaping test overwrites by index, and leaves additionalOperations unset.
QuoteDocument plainDocument()
{
    QuoteDocument d;
    d.logoAddress = quoteLogoAddress(base, false, {}, {});
    d.dividerAddress = quoteDividerAddress(base);
    d.heading = QStringLiteral("Quote #1000");
    d.message = QStringLiteral("Hello");
    d.specificationLines = {QStringLiteral("Finished Size: 3.5 x 2")};
    d.prices = CustomerPrice{QStringLiteral("$217")};
    d.sender = {"Print Co", "1 Main St", "Springfield", "IL", "62701", "555-0100", "USA"};
    return d;
}

// Returns the first field with this name. The marker for an absent field matters because an empty
// QString is a legitimate value: noExtraOperations() expects AdditionalOperations to be there and
// empty, and returning an empty string for both would hide a dropped field.
QString value(const FormFields& fields, const QString& name)
{
    for (const auto& [n, v] : fields)
        if (n == name)
            return v;
    return QStringLiteral("<missing>");
}

// The business cards of the worked example, priced.
FlatJobValues businessCards()
{
    // The figures agree with each other: 1000 cards at 21 to a sheet need 47.6, so 48 sheets, and
    // 217 less the cost of 155 leaves the profit of 62. Nothing is calculated here, so change them
    // together.
    FlatJobValues job;
    job.entry.flatW = 3.5;
    job.entry.flatH = 2;
    job.entry.FSpaperName = QStringLiteral("50# Offset 12x18");
    job.entry.FSfrontColor = QStringLiteral("Full Color");
    job.entry.FSbackColor = QStringLiteral("Black");
    job.choices.FSCoating = QStringLiteral("Gloss Coating");
    FlatSheetQuote q;
    q.priced = true;
    q.numberOut = 21;
    q.fsQuantity = 1000;
    q.sheetsRequired = QStringLiteral("48");
    q.Quote = 155;
    q.finalQuote = 217;
    q.profit = 62;
    // Differs from finalQuote above only in its first letter: this is the text form, that one the
    // number. errorWithAPriceAboveZero() sets them apart on purpose.
    q.FinalQuote = QStringLiteral("$217");
    job.choices.quote = q;
    return job;
}

}  // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row, so the
// names must stay in step.
class QuoteDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    void everyInsertedValueIsEscaped_data();
    void everyInsertedValueIsEscaped();
    void messageKeepsItsLineBreaks_data();
    void messageKeepsItsLineBreaks();
    void logoAddress_data();
    void logoAddress();
    void quoteNumber_data();
    void quoteNumber();
    void paperNameReadsPoundsInTheDocumentOnly();
    void noExtraOperations();
    void errorWithAPriceAboveZero();
};

void QuoteDocumentTest::everyInsertedValueIsEscaped_data()
{
    QTest::addColumn<QString>("part");
    // The name serves as both row label and selector. "price" is the one name without a branch in
    // the test's chain, so a part added here needs its own branch, or its row will exercise the
    // price again.
    for (const char* part : {"logo", "divider", "heading", "message", "specification", "operations", "price",
                             "company", "address", "town", "state", "zip", "phone", "country"})
        QTest::newRow(part) << part;
}

void QuoteDocumentTest::everyInsertedValueIsEscaped()
{
    QFETCH(QString, part);
    const QString hostile = QStringLiteral("<script>alert('x')</script> & \"co\"");
    // Covers all five special characters. The single quote is the one to watch, since
    // QString::toHtmlEscaped() leaves it as it is.
    const QString escaped = QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;co&quot;");
    QuoteDocument d = plainDocument();
    QuoteSender& s = d.sender;
    // Points into d itself, so writing through it changes the document that is rendered below.
    QString* target = part == "logo"            ? &d.logoAddress
                      : part == "divider"       ? &d.dividerAddress
                      : part == "heading"       ? &d.heading
                      : part == "message"       ? &d.message
                      : part == "specification" ? &d.specificationLines[0]
                      : part == "operations"    ? &d.additionalOperations
                      : part == "company"       ? &s.company
                      : part == "address"       ? &s.address
                      : part == "town"          ? &s.town
                      : part == "state"         ? &s.stateBox
                      : part == "zip"           ? &s.zip
                      : part == "phone"         ? &s.phone
                      : part == "country"       ? &s.country
                                                : nullptr;
    if (target)
        *target = hostile;
    else
        d.prices = CustomerPrice{hostile};

    const QString html = quoteDocumentHtml(d);
    QVERIFY2(html.contains(escaped), qPrintable(html));
    // Finding the escaped text once does not rule out a raw copy elsewhere in the page, hence
    // these three searches. An escaped ampersand does not trip the next one, because "&amp; " has
    // a letter after its "&". The page's own markup must avoid these sequences too.
    QVERIFY(!html.contains(QStringLiteral("<script")));
    QVERIFY(!html.contains(QStringLiteral("& ")));
    QVERIFY(!html.contains(QStringLiteral("\"co\"")));
}

void QuoteDocumentTest::messageKeepsItsLineBreaks_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one line") << "Thanks" << "Thanks";
    QTest::newRow("line feed") << "Dear Ann,\nthe price" << "Dear Ann,<br>the price";
    // The pair counts as one break; replacing the two characters separately would give two.
    QTest::newRow("carriage return and line feed") << "a\r\nb" << "a<br>b";
    QTest::newRow("carriage return") << "a\rb" << "a<br>b";
    // U+2029 is the character Qt's text documents use between paragraphs.
    QTest::newRow("paragraph separator") << QString("a") + QChar(0x2029) + "b" << "a<br>b";
    QTest::newRow("empty line kept") << "a\n\nb" << "a<br><br>b";
    // Fixes the order of work: escape first, then insert the breaks. The other way round the
    // inserted elements would be escaped and shown as text, while a typed one, as in the next row,
    // must be.
    QTest::newRow("markup around a break") << "<b>\n&" << "&lt;b&gt;<br>&amp;";
    QTest::newRow("typed break element") << "a<br>b" << "a&lt;br&gt;b";
}

void QuoteDocumentTest::messageKeepsItsLineBreaks()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(htmlMessage(message), shown);
    QuoteDocument d = plainDocument();
    d.message = message;
    // The style ending before the message and the five breaks after it pin both edges, so an extra
    // or lost break at either end fails as well.
    QVERIFY(quoteDocumentHtml(d).contains(QStringLiteral("font-size:16px;\">") + shown + QStringLiteral("<br><br><br><br><br><b>")));
}

// Only the row with the setting on and two well-formed identifiers gets the customer's own logo,
// with the user's identifier as folder and the logo's in the file name. The rest fall back to the
// brand logo, including the empty identifier.
void QuoteDocumentTest::logoAddress_data()
{
    QTest::addColumn<bool>("customOn");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("address");
    const QString brand = QStringLiteral("http://shop.example/brellow/logo/brellow.png");
    QTest::newRow("custom logo off") << false << uid << logoId << brand;
    QTest::newRow("custom logo on")
        << true << uid << logoId << "http://shop.example/brellow/" + uid + "/LOGO-" + logoId + ".jpg";
    // A stored identifier that is not one never becomes part of an address.
    QTest::newRow("on, folder not an identifier") << true << "../x" << logoId << brand;
    QTest::newRow("on, logo not an identifier") << true << uid << "x\"onerror=\"" << brand;
    QTest::newRow("on, no logo yet") << true << uid << "" << brand;
}

void QuoteDocumentTest::logoAddress()
{
    QFETCH(bool, customOn);
    QFETCH(QString, userId);
    QFETCH(QString, logo);
    QFETCH(QString, address);
    QCOMPARE(quoteLogoAddress(base, customOn, userId, logo), address);
    QCOMPARE(quoteDividerAddress(base), QString("http://shop.example/brellow/images/divider.gif"));
}

void QuoteDocumentTest::quoteNumber_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("number");  // "-": none
    QTest::newRow("plain") << QByteArray("1000") << "1000";
    QTest::newRow("JSON string") << QByteArray("\"1000\"") << "1000";
    // The escaped line break loses its backslash.
    QTest::newRow("ending in a line break") << QByteArray("1000\n") << "1000n";
    // Double quotes go wherever they stand, but brackets stay, so the result is not necessarily
    // numeric.
    QTest::newRow("one-string array keeps its brackets") << QByteArray("[\"1000\"]") << "[1000]";
    QTest::newRow("empty") << QByteArray() << "-";
    QTest::newRow("only quotes") << QByteArray("\"\"") << "-";
    QTest::newRow("Error") << QByteArray("Error") << "-";
    QTest::newRow("Error as a JSON string") << QByteArray("\"Error\"") << "-";
}

void QuoteDocumentTest::quoteNumber()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, number);
    // The qualifier is needed: inside this class the plain name finds the test slot. An empty
    // optional becomes "-" to match the table.
    QCOMPARE(brellow::quoteNumber(reply).value_or(QStringLiteral("-")), number);
}

// The two spellings arrive separately: the record takes the name held in the job, the
// specification line the one passed as second argument.
void QuoteDocumentTest::paperNameReadsPoundsInTheDocumentOnly()
{
    FlatJobValues job = businessCards();
    job.entry.FSpaperName = QStringLiteral("100# C2S Cover 12x18");
    const QuoteProject p = flatQuoteProject(job, QStringLiteral("100lb. C2S Cover 12x18"));
    QCOMPARE(value(p.recordFields, "PaperStock"), QString("100# C2S Cover 12x18"));
    QVERIFY(p.specificationLines.contains("Paper Stock: 100lb. C2S Cover 12x18"));
}

void QuoteDocumentTest::noExtraOperations()
{
    const QuoteProject p = flatQuoteProject(businessCards(), QStringLiteral("50lb. Offset 12x18"));
    QCOMPARE(value(p.recordFields, "AdditionalOperations"), QString());
    QuoteDocument d = plainDocument();
    d.specificationLines = p.specificationLines;
    d.additionalOperations = p.additionalOperations;
    // The label stays even with nothing to list, and the match runs to the closing div to show
    // that nothing follows it.
    QVERIFY(quoteDocumentHtml(d).contains("<br> Coating: Gloss Coating<br> Additional Operations: <br><br><br></div>"));

    FlatJobValues two = businessCards();
    two.choices.AOArray = {QStringLiteral("Variable Data"), QStringLiteral("Lamination")};
    const QuoteProject q = flatQuoteProject(two, QString());
    // Joined by a comma without a space, in the order chosen, and identical in record and
    // document.
    QCOMPARE(value(q.recordFields, "AdditionalOperations"), QString("Variable Data,Lamination"));
    QCOMPARE(q.additionalOperations, QString("Variable Data,Lamination"));
}

void QuoteDocumentTest::errorWithAPriceAboveZero()
{
    FlatJobValues job = businessCards();
    // A reference into the job's own quote, so the changes below reach flatQuoteProject().
    FlatSheetQuote& q = *job.choices.quote;
    q.priced = false;
    q.numberOut = 0;
    q.finalQuote = 168;
    q.profit = 0;
    q.FinalQuote = QStringLiteral("Error");
    const QuoteProject p = flatQuoteProject(job, QString());
    // Zero is recorded as a digit, not left blank.
    QCOMPARE(value(p.recordFields, "NumberUp"), QString("0"));

    QuoteDocument d = plainDocument();
    const QString customer = quoteDocumentHtml(customerCopy(d, p));
    const QString broker = quoteDocumentHtml(brokerCopy(d, p));
    // The customer's copy prints the text result, the broker's the number. With a profit of 0 the
    // broker's cost equals the price, 168, and not the 155 still held in Quote.
    QVERIFY(customer.contains("font-size:18px;\">Price: Error</span>"));
    QVERIFY(!customer.contains("$168"));
    QVERIFY(broker.contains("font-size:18px;\">Quoted Price: $168<br>Your Cost: $168<br>"));
    QVERIFY(broker.contains("Profit: $0<br><i>(Your customer doesn't see this)</i></span>"));
    QVERIFY(!broker.contains("Error"));
}

// Runs on QCoreApplication, so no display is needed. The include after it brings in the moc
// output, required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(QuoteDocumentTest)
#include "tst_quotedocument.moc"
