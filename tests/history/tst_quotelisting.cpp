// The quote history's rules without a screen: which records the list shows and in what order,
// the lookup by quote number, the details' texts, the list's scrolling rules and the re-send and
// order documents.
#include "history/listscrolling.h"
#include "history/quotelisting.h"
#include "history/storedquote.h"
#include "service/replycleaning.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace brellow;
// Lets a test table hold the action in a column: addColumn and QFETCH in documents() need the type
// known to Qt's metatype system. The macro has to stand at global scope, hence the qualified name.
Q_DECLARE_METATYPE(brellow::StoredQuoteAction)

namespace {

// NaN compares unequal to everything, itself included, so a plain == never matches it. The tests
// pass it as a quote number, as a flick speed and as a value to cut to a whole unit.
constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();

// A listing record with the given fields set, the rest empty, 18 fields in all.
QStringList record(std::initializer_list<std::pair<int, QString>> set)
{
    // Creates all 18 strings up front, so positions 0 to 17 can be assigned by index. A position
    // outside that range would be out of bounds, as operator[] does not grow the list.
    QStringList r(18);
    for (const auto& [position, value] : set)
        r[position] = value;
    return r;
}

// Starts from the raw reply bytes, so tests that use it cover the cleaning of the reply as well as
// the splitting into records.
QList<QStringList> parsed(const QByteArray& reply)
{
    return quoteListing(replyText(reply));
}

// Reduces records to their first field so that an order can be compared as one list. A record
// without fields yields an empty string instead of an index out of range.
QStringList numbers(const QList<QStringList>& records)
{
    QStringList out;
    for (const QStringList& r : records)
        out << r.value(0);
    return out;
}

}  // namespace

class QuoteListingTest : public QObject
{
    Q_OBJECT
private slots:
    // What decides "shown" is whether the reply holds a "~~~". In "1000---Flat~~~" the separator
    // leaves an empty piece behind it, which must not appear as a record, so the expected order is
    // just 1000. The three replies without a separator are not shown, yet each still comes back as
    // one record.
    void listedRecords_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("order");

        QTest::newRow("one stored quote") << QByteArray(R"(["1000---Flat~~~"])") << true << QStringList{"1000"};
        QTest::newRow("three, newest first")
            << QByteArray(R"(["1000---a~~~1001---b~~~1002---c~~~"])") << true << QStringList{"1002", "1001", "1000"};
        // Without a final separator nothing is empty: every piece is a record.
        QTest::newRow("no final separator") << QByteArray(R"(["1000---a~~~1001---b"])") << true
                                            << QStringList{"1001", "1000"};
        // The whole text "[]" stays as the first field of a single record, so callers have to
        // check the shown flag and not whether the records are empty.
        QTest::newRow("empty array") << QByteArray("[]") << false << QStringList{"[]"};
        QTest::newRow("empty text") << QByteArray() << false << QStringList{""};
        QTest::newRow("a record without a separator is not shown")
            << QByteArray(R"(["1000---a"])") << false << QStringList{"1000"};
    }
    void listedRecords()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, shown);
        QFETCH(QStringList, order);
        const ListedQuotes listed = listedQuotes(parsed(reply));
        QCOMPARE(listed.shown, shown);
        QCOMPARE(numbers(listed.records), order);
    }

    // Quote numbers are compared as numbers, not as text: " 1002.0 " in a record matches 1002. The
    // customer's address tells which record was picked, which matters for 1000, stored both first
    // and last.
    void lookup_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("customer");  // empty: none found

        QTest::newRow("found") << 1001.0 << "b@x.example";
        QTest::newRow("the last of two matches") << 1000.0 << "last@x.example";
        QTest::newRow("written with spaces and a decimal") << 1002.0 << "c@x.example";
        QTest::newRow("none") << 999.0 << "";
        // The record "abc" has no number either. Two missing numbers must not count as equal, or
        // this search would return that record.
        QTest::newRow("no number finds nothing") << noNumber << "";
    }
    void lookup()
    {
        QFETCH(double, number);
        QFETCH(QString, customer);
        const QList<QStringList> records = {record({{0, "1000"}, {17, "first@x.example"}}),
                                            record({{0, "1001"}, {17, "b@x.example"}}),
                                            record({{0, " 1002.0 "}, {17, "c@x.example"}}),
                                            record({{0, "abc"}, {17, "nan@x.example"}}),
                                            record({{0, "1000"}, {17, "last@x.example"}})};
        const std::optional<QStringList> found = findQuote(records, number);
        // Checked before the value is read: an empty expected customer means the result must hold
        // nothing.
        QCOMPARE(found.has_value(), !customer.isEmpty());
        if (found)
            QCOMPARE(found->value(17), customer);
    }

    // Text that is not wholly a number gives NaN instead of the digits in it, so "Q-587" does not
    // become 587. Such a number is still written out, as "NaN", and finds nothing in the lookup.
    void entryNumbers()
    {
        QCOMPARE(entryQuoteNumber(QStringLiteral("587")), 587.0);
        QVERIFY(std::isnan(entryQuoteNumber(QStringLiteral("Q-587"))));
        QCOMPARE(quoteNumText(587), QStringLiteral("Quote# 587"));
        QCOMPARE(quoteNumText(noNumber), QStringLiteral("Quote# NaN"));
    }

    // Profit is the quoted price less the cost, 217 - 155 = 62 in the first row. The pages text
    // depends on the job type alone: each row's record carries 24 pages, but only the exact word
    // "Booklet" shows them.
    void detailsTexts_data()
    {
        QTest::addColumn<QString>("jobType");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("profit");

        QTest::newRow("flat sheet: no pages line") << "Flat Sheet" << "217" << "155" << "" << "Profit: 62";
        QTest::newRow("booklet: pages") << "Booklet" << "900" << "600" << "Pages: 24" << "Profit: 300";
        // 110.7 has no exact binary form, so subtracting 100 leaves 10.700000000000003. The text
        // keeps all digits of the double; rounding it for display would break this row.
        QTest::newRow("profit not rounded") << "Flat Sheet" << "110.7" << "100" << "" << "Profit: 10.700000000000003";
        QTest::newRow("booklet in another case is no booklet") << "booklet" << "1" << "1" << "" << "Profit: 0";
    }
    void detailsTexts()
    {
        QFETCH(QString, jobType);
        QFETCH(QString, quoted);
        QFETCH(QString, cost);
        QFETCH(QString, pages);
        QFETCH(QString, profit);
        // Positions 5, 8 and 16 stay empty, as no text checked here draws on them. The other
        // values mostly differ from one another, so reading a field from the wrong position shows
        // up as a wrong text.
        const QStringList r = record({{0, "587"}, {1, jobType}, {2, "Front: Full Color, Back: Black"},
                                      {3, "100# C2S Cover 12x18"}, {4, "3.5 x 2"}, {6, "Folding,Lamination"},
                                      {7, "Gloss Coating"}, {9, "1000"}, {10, "24"}, {11, "21"}, {12, "48"},
                                      {13, quoted}, {14, cost}, {15, "40"}, {17, "bob@customer.example"}});
        const QuoteDetailsTexts t = quoteDetailsTexts(r);
        QCOMPARE(t.custEmail, QStringLiteral("bob@customer.example"));
        QCOMPARE(t.trimSize, QStringLiteral("Trim Size: 3.5 x 2"));
        QCOMPARE(t.paperStock, QStringLiteral("Paper: 100# C2S Cover 12x18"));
        QCOMPARE(t.numberUp, QStringLiteral("Number Up: 21"));
        QCOMPARE(t.sheetsRequired, QStringLiteral("Sheets Required: 48"));
        QCOMPARE(t.frontColors, QStringLiteral("Colors: Front: Full Color, Back: Black"));
        QCOMPARE(t.coating, QStringLiteral("Coating: Gloss Coating"));
        QCOMPARE(t.quantity, QStringLiteral("Quantity: 1000"));
        QCOMPARE(t.pages, pages);
        QCOMPARE(t.additionalOperations1, QStringLiteral("Folding,Lamination"));
        QCOMPARE(t.cost, QStringLiteral("Cost: ") + cost);
        QCOMPARE(t.markup, QStringLiteral("Mark Up: 40%"));
        QCOMPARE(t.profit, profit);
        QCOMPARE(t.quotedPrice, QStringLiteral("$") + quoted);
    }

    // The glide grows in steps with the speed and takes its sign: more than 20 gives 60, from 100
    // on 200, from 200 on 600. The lower bound is exclusive and the other two inclusive, which is
    // why the rows sit right on and beside them.
    void flickTable_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("glide");  // 0: none

        QTest::newRow("still") << 0.0 << 0.0;
        QTest::newRow("20 is no flick") << 20.0 << 0.0;
        QTest::newRow("-20 is no flick") << -20.0 << 0.0;
        QTest::newRow("just over 20") << 20.5 << 60.0;
        QTest::newRow("just under -20") << -20.5 << -60.0;
        QTest::newRow("99") << 99.0 << 60.0;
        QTest::newRow("100") << 100.0 << 200.0;
        QTest::newRow("-100") << -100.0 << -200.0;
        QTest::newRow("199") << 199.0 << 200.0;
        QTest::newRow("-199") << -199.0 << -200.0;
        QTest::newRow("200") << 200.0 << 600.0;
        QTest::newRow("-200") << -200.0 << -600.0;
        // A distance divided by zero time is infinite and falls into the fastest step. No distance
        // over no time is NaN, which must end up as no flick.
        QTest::newRow("no time passed, moved down") << std::numeric_limits<double>::infinity() << 600.0;
        QTest::newRow("no time passed, still") << noNumber << 0.0;
    }
    void flickTable()
    {
        QFETCH(double, speed);
        QFETCH(double, glide);
        // No flick is an empty result, read here as 0 to match the table.
        QCOMPARE(listscroll::flickDistance(speed).value_or(0), glide);
    }

    // The finger's position is cut to a whole unit before the difference is taken, and the step is
    // then held to 25 either way: 310.9 becomes 310, a step of 10 from 300, while 400 would be 100
    // and gives 25.
    void following()
    {
        using namespace listscroll;
        QCOMPARE(followStep(300, 310.9), 10);
        QCOMPARE(followStep(300, 290.2), -10);
        QCOMPARE(followStep(300, 400), 25);
        QCOMPARE(followStep(300, 100), -25);
        QCOMPARE(followStep(300, 300.99), 0);
        // Cutting goes toward zero, so -3.7 gives -3 and not -4. NaN and values too large for an
        // int need their own results, because converting them directly is undefined in C++.
        QCOMPARE(wholeUnit(-3.7), -3);
        QCOMPARE(wholeUnit(noNumber), 0);
        QCOMPARE(wholeUnit(1e300), std::numeric_limits<int>::max());
        // Times are in milliseconds and the speed is per second: 30 units in 100 ms make 300.
        QCOMPARE(speed(300, 1000, 330, 1100), 300.0);
    }

    void limits()
    {
        using namespace listscroll;
        // Ten entries placed at the top limit: the end limit puts the last entry at the top.
        const double end = endLimit(topLimit, 1000);
        // The end limit is the top limit less the list's height without its last entry: 1000 - 100
        // = 900.
        QCOMPARE(end, topLimit - 900);
        // A list exactly on a limit needs no correction; only one beyond it gets a target, even if
        // by just 0.5.
        QVERIFY(!limitTarget(topLimit, end));
        QVERIFY(!limitTarget(end, end));
        QCOMPARE(limitTarget(243, end).value_or(0), topLimit);
        QCOMPARE(limitTarget(end - 0.5, end).value_or(0), end);
    }

    // A tap is a travel of less than 2 units in either direction, so 1.9 still counts and exactly
    // 2 does not.
    void taps()
    {
        QVERIFY(listscroll::isTap(300, 300));
        QVERIFY(listscroll::isTap(300, 301.9));
        QVERIFY(listscroll::isTap(300, 298.1));
        QVERIFY(!listscroll::isTap(300, 302));
        QVERIFY(!listscroll::isTap(300, 298));
    }

    // The space after "#" belongs to the result. The document headings rely on it: "Invoice #"
    // followed by " 587".
    void numberText()
    {
        QCOMPARE(storedQuoteNumberText(QStringLiteral("Quote# 587")), QStringLiteral(" 587"));
        QCOMPARE(storedQuoteNumberText(QStringLiteral("Quote# NaN")), QStringLiteral(" NaN"));
    }

    // The two actions differ in heading and in which amount becomes the price: field 13, the
    // quoted 217, or field 14, the cost of 155.
    void documents_data()
    {
        QTest::addColumn<StoredQuoteAction>("action");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("price");

        QTest::newRow("re-send: the quoted price") << StoredQuoteAction::Resend << "Invoice # 587" << "Price: $217";
        QTest::newRow("order: the broker's cost") << StoredQuoteAction::Order << "Order # 587" << "Price: $155";
    }
    void documents()
    {
        QFETCH(StoredQuoteAction, action);
        QFETCH(QString, heading);
        QFETCH(QString, price);
        // A flat sheet has no pages text, which makes the sixth specification line empty.
        const QuoteDetailsTexts shown = quoteDetailsTexts(
            record({{0, "587"}, {1, "Flat Sheet"}, {2, "Front: Full Color, Back: Black"}, {3, "100# C2S <b>Cover</b>"},
                    {4, "3.5 x 2"}, {6, "Folding"}, {7, "Gloss Coating"}, {9, "1000"}, {13, "217"}, {14, "155"},
                    {15, "40"}, {17, "bob@customer.example"}}));
        // The base passes its logo address on to the finished document, while its message must be
        // dropped.
        QuoteDocument base;
        base.logoAddress = QStringLiteral("http://127.0.0.1:8710/logo/brellow.png");
        base.message = QStringLiteral("never shown");
        const QuoteDocument d = storedQuoteDocument(base, action, storedQuoteNumberText("Quote# 587"), shown);
        QCOMPARE(d.heading, heading);
        QVERIFY(d.message.isEmpty());
        QCOMPARE(d.specificationLines,
                 (QStringList{"Trim Size: 3.5 x 2", "Quantity: 1000", "Paper: 100# C2S <b>Cover</b>",
                              "Colors: Front: Full Color, Back: Black", "Coating: Gloss Coating", ""}));
        QCOMPARE(d.additionalOperations, QStringLiteral("Folding"));

        const QString html = quoteDocumentHtml(d);
        QVERIFY(html.contains(heading));
        QVERIFY(!html.contains(QStringLiteral("Quote #")));
        QVERIFY(html.contains(price));
        QVERIFY(!html.contains(QStringLiteral("Your Cost")));
        QVERIFY(!html.contains(QStringLiteral("never shown")));
        // The "#" stays; markup in a value is text.
        QVERIFY(html.contains(QStringLiteral("<br> Paper: 100# C2S &lt;b&gt;Cover&lt;/b&gt;")));
        QVERIFY(!html.contains(QStringLiteral("lb.")));
        // The six lines in their order, the empty pages line last, then the operations.
        QVERIFY(html.contains(QStringLiteral("<br> Trim Size: 3.5 x 2<br> Quantity: 1000<br> Paper:")));
        // The empty pages line still writes its own break, so two breaks stand before the
        // operations. Skipping empty lines would change the document.
        QVERIFY(html.contains(QStringLiteral("<br> Coating: Gloss Coating<br> <br> Additional Operations: <br>Folding")));
        QVERIFY(html.contains(QStringLiteral("src=\"http://127.0.0.1:8710/logo/brellow.png\"")));
    }

    // From the listing as the shop escapes it to the documents of a re-send and an order: the
    // text as stored, never the escapes.
    void documentsFromAnEscapedListing()
    {
        const QList<QStringList> listed = listedQuotes(parsed(
            R"(["587---Flat Sheet---Front: 4\/Color---Opake Wei\u00df 100g 12\u00d718---3.5 x 2---No---)"
            R"(Kraft \u2013 brown, caf\u00e9---Gloss---N\/A---1000---N\/A---21---48---217---155---40---)"
            R"(ann@broker.example---jo\u002d\u002d\u002ddoe@example.com~~~"])")).records;
        const auto found = findQuote(listed, 587);
        // QVERIFY leaves the test function when it fails, so the dereference below is reached only
        // with a record.
        QVERIFY(found);
        const QuoteDetailsTexts shown = quoteDetailsTexts(*found);
        QCOMPARE(shown.custEmail, QStringLiteral("jo---doe@example.com"));
        for (StoredQuoteAction action : {StoredQuoteAction::Resend, StoredQuoteAction::Order}) {
            const QString html =
                quoteDocumentHtml(storedQuoteDocument(QuoteDocument(), action, QStringLiteral(" 587"), shown));
            QVERIFY(html.contains(QStringLiteral("Paper: Opake Weiß 100g 12×18")));
            QVERIFY(html.contains(QStringLiteral("Kraft – brown, café")));
            QVERIFY(html.contains(QStringLiteral("Colors: Front: 4/Color")));
            // Catches an escape left in the text whether or not its backslash was removed.
            QVERIFY(!html.contains(QStringLiteral("u00")));
        }
    }
};

// Runs on a QCoreApplication without a GUI, which is enough because the code under test handles
// only texts and numbers.
QTEST_GUILESS_MAIN(QuoteListingTest)
#include "tst_quotelisting.moc"
