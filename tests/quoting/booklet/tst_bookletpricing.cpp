// Booklet imposition and price: the worked examples, the edge cases and the error results.
#include "quoting/booklet/bookletpricing.h"
#include "support/pricingsettings.h"

#include "core/numbertext.h"

#include <QtTest>

using namespace brellow;
using namespace brellow::test;

namespace {

// Prices booklet jobs from data rows and compares each field of the result with a hand-worked
// expectation. A row holds a job, the settings laid over the test stores, and one of these
// records; the single test body builds the stores, gets the cover sheet in inches, prices the job
// and checks field by field. Two base jobs, one saddle-stitched and one perfect-bound, are copied
// and altered for the variants, so a row shows just what differs. A separate test pins the unit
// conversion that runs ahead of pricing. Error rows also state the figures worked out before
// pricing stopped.
struct BookletExpect
{
    // False goes together with the text "ERROR" in FinalQuote and no pricePerSheet.
    bool priced;
    // Spreads on a sheet side for saddle stitching, single pages for perfect binding; 0 when
    // nothing fits.
    int numberOut;
    // Cost for one piece out of the sheet: 0.43 a side is 0.86 for both sides, and at 4 out 0.86 /
    // 4 = 0.215.
    double totalCoverCost;
    double totalInsideCost;
    QString sheetsRequired;
    // Whole-dollar cost before the mark-up; finalQuote includes it. FinalQuote, differing by one
    // capital, is the text shown.
    int Quote;
    int finalQuote;
    int profit;
    QString FinalQuote;
    std::optional<QString> pricePerSheet;  // nullopt: keeps its previous text
    QStringList AOArray;
    // Expected as noValue in the rows where the sheet count finds no range.
    double UpChargeSetup;
};

// Saddle-stitched 8.5 by 11, 16 pages, 500 books on 12 by 18 stocks at no cost, full colour cover,
// black inside, no options.
BookletJob saddleStitched()
{
    BookletJob j;
    j.bookletW = 8.5;
    j.bookletH = 11;
    j.coverPaperWidth = 12;
    j.coverPaperHeigt = 18;
    j.coverColorCost = 0.43;
    j.insideColorCost = 0.23;
    j.quantity = 500;
    j.pages = 16;
    return j;
}

// Perfect-bound 5.5 by 8.5, 48 pages, 250 books, gloss coating on every sheet.
BookletJob perfectBound()
{
    BookletJob j = saddleStitched();
    j.bookletW = 5.5;
    j.bookletH = 8.5;
    j.pages = 48;
    j.quantity = 250;
    j.perfectBindSwitch = true;
    j.FSCoating = Coating::Gloss;
    j.applyToAll = true;
    return j;
}

// The job is taken by value, so the change stays in the returned copy and the shared base job
// serves the next row unaltered.
template<typename Change>
BookletJob with(BookletJob job, Change change)
{
    change(job);
    return job;
}

}  // namespace

// Qt Test carries column values in QVariant, so a custom type needs this declaration before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(BookletJob)
Q_DECLARE_METATYPE(BookletExpect)

class BookletPricing : public QObject
{
    Q_OBJECT
private slots:
    void coverSheet();
    void quote_data();
    void quote();
};

// The conversion must start from the job's stock record each time; working on an already converted
// size would shrink it by 25.4 again.
void BookletPricing::coverSheet()
{
    // 304.8 by 457.2 mm is the 12 by 18 inch sheet: 304.8 / 25.4 = 12 and 457.2 / 25.4 = 18.
    const BookletJob job = with(saddleStitched(), [](auto& j) { j.coverPaperWidth = 304.8, j.coverPaperHeigt = 457.2; });
    const MemoryStoreView metric = storesWith({general(QStringLiteral("firstRunUnitPref"), QStringLiteral("metric"))});
    const BookletCoverSheet sheet = bookletCoverSheet(job, metric);
    QCOMPARE(sheet.width, 304.8 / 25.4);
    QCOMPARE(sheet.height, 18.0);
    // Opening the quote screen again converts the stock's record again, not the converted size.
    QCOMPARE(bookletCoverSheet(job, metric).width, sheet.width);

    // Without the metric preference the same numbers pass through as they are.
    const BookletCoverSheet standard = bookletCoverSheet(job, storesWith({}));
    QCOMPARE(standard.width, 304.8);
    QCOMPARE(standard.height, 457.2);
}

// Each row gives its expectation in the field order of BookletExpect, so a new field there has to
// be added to the rows in the same position.
void BookletPricing::quote_data()
{
    QTest::addColumn<BookletJob>("job");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<BookletExpect>("expect");

    const BookletJob a = saddleStitched();
    const BookletJob b = perfectBound();
    const Settings markUp40{markUp(40.0)};
    const QStringList none;
    const QStringList perfect{"Perfect Binding"};
    // With 0 out, the cost of a sheet is divided by zero, so both unit costs are expected as
    // infinity.
    const double inf = std::numeric_limits<double>::infinity();
    // 16 pages at 4 to a spread sheet make 4 sheets a book, 2000 for 500 books. One book costs
    // 0.86 + 3 × 0.46 + 0.75 for stitching = 2.99; 500 × 2.99 = 1495, plus set-ups of 50 and 45,
    // gives 1590. Per sheet that is 1590 / 2000 = 0.795.
    const BookletExpect exampleA{true, 1, 0.86, 0.46, "2000", 1590, 1590, 0, "$1590", "$0.795", none, 45};

    // Worked examples.
    QTest::newRow("example A") << a << Settings{} << exampleA;
    // 1590 × 1.4 = 2226, of which 636 is profit. The price per sheet stays 0.795 because it comes
    // from the cost, not the marked-up price.
    QTest::newRow("example A with mark-up 40") << a << markUp40
                                               << BookletExpect{true, 1, 0.86, 0.46, "2000", 1590, 2226, 636, "$2226", "$0.795", none, 45};
    // 48 pages at 2 to a leaf and 4 out take 48 / 2 / 4 = 6 sheets a book, so 250 books need 1500.
    QTest::newRow("example B") << b << Settings{} << BookletExpect{true, 4, 0.215, 0.115, "1500", 1305, 1305, 0, "$1305", "$0.87", perfect, 45};
    // 1305 × 1.4 falls just under 1827 in doubles, and dropping the fraction leaves 1826 and a
    // profit of 521. Rounding to nearest instead would break this row.
    QTest::newRow("example B with mark-up 40") << b << markUp40
                                               << BookletExpect{true, 4, 0.215, 0.115, "1500", 1305, 1826, 521, "$1826", "$0.87", perfect, 45};
    // Settings may be held as text or as numbers; both forms have to price alike.
    QTest::newRow("settings stored as text and numbers")
        << a << Settings{markUp(QStringLiteral("0")), binding(QStringLiteral("saddleChargePer"), 0.75), binding(QStringLiteral("saddleSetup"), 50.0),
                         general(QStringLiteral("sheetMargin"), 0.25), advanced(QStringLiteral("BookMaxRange4"), 6000.0)}
        << exampleA;

    // Imposition.
    QTest::newRow("booklet of the sheet's size") << with(a, [](auto& j) { j.bookletW = 12, j.bookletH = 18; }) << Settings{}
                                                 << BookletExpect{false, 0, inf, inf, "0", 0, 0, 0, "ERROR", std::nullopt, none, 45};
    // Two 9 by 12 pages open to 18 by 12, exactly the sheet, and still count as one out.
    QTest::newRow("spread of the sheet's size") << with(a, [](auto& j) { j.bookletW = 9, j.bookletH = 12; }) << Settings{} << exampleA;
    // Perfect binding places single pages, so the 12 by 18 page that gave 0 out as a spread gives
    // 1 here.
    QTest::newRow("page of the sheet's size, perfect-bound")
        << with(b, [](auto& j) { j.bookletW = 12, j.bookletH = 18; }) << Settings{}
        << BookletExpect{true, 1, 0.86, 0.46, "6000", 3885, 3885, 0, "$3885", "$0.6475", perfect, 45};
    // The sheets for the run come from the unrounded 16 / 4 / 3 = 1.333 a book: 100 books take
    // 133.
    QTest::newRow("16 pages at 3 out") << with(a, [](auto& j) { j.bookletW = 2.75, j.bookletH = 9, j.quantity = 100; }) << Settings{}
                                       << BookletExpect{true, 3, 0.2866666666666667, 0.15333333333333335, "133", 245, 245, 0, "$245",
                                                        "$1.8421052631578947", none, 45};
    // Here the sheets of a book are rounded first: 48 / 2 / 5 = 4.8 becomes 5, so 100 books take
    // 500.
    QTest::newRow("48 pages at 5 out")
        << with(b, [](auto& j) { j.bookletW = 3, j.bookletH = 9, j.quantity = 100, j.FSCoating = Coating::None; }) << Settings{}
        << BookletExpect{true, 5, 0.172, 0.092, "500", 456, 456, 0, "$456", "$0.912", perfect, 45};
    // 10 pages at 4 out is 1.25 sheets a book, which rounds to 1, not up to 2.
    QTest::newRow("10 pages at 4 out, perfect-bound") << with(b, [](auto& j) { j.pages = 10; }) << Settings{}
                                                      << BookletExpect{true, 4, 0.215, 0.115, "250", 658, 658, 0, "$658", "$2.632", perfect, 45};
    QTest::newRow("metric cover sheet") << with(a, [](auto& j) { j.coverPaperWidth = 304.8, j.coverPaperHeigt = 457.2; })
                                        << Settings{general(QStringLiteral("firstRunUnitPref"), QStringLiteral("metric"))} << exampleA;

    // One book and the run.
    QTest::newRow("4 pages raised to the least book cost") << with(a, [](auto& j) { j.bookletW = 5.5, j.bookletH = 8.5, j.pages = 4; })
                                                           << Settings{}
                                                           << BookletExpect{true, 2, 0.43, 0.23, "250", 845, 845, 0, "$845", "$3.38", none, 45};
    // The 17 by 11 spread fits twice on 19 by 25, which halves the sheets of example A to 1000.
    QTest::newRow("large sheet") << with(a, [](auto& j) { j.coverPaperWidth = 19, j.coverPaperHeigt = 25; }) << Settings{}
                                 << BookletExpect{true, 2, 0.43, 0.23, "1000", 1348, 1348, 0, "$1348", "$1.348", none, 45};
    QTest::newRow("2000 books above range 4") << with(a, [](auto& j) { j.quantity = 2000; }) << Settings{}
                                              << BookletExpect{true, 1, 0.86, 0.46, "8000", 6075, 6075, 0, "$6075", "$0.759375", none, 45};
    // No books leaves only the set-ups, 50 + 45 = 95; dividing by 0 sheets gives the "$Infinity"
    // text, and the job still counts as priced.
    QTest::newRow("quantity empty") << with(a, [](auto& j) { j.quantity = 0; }) << Settings{}
                                    << BookletExpect{true, 1, 0.86, 0.46, "0", 95, 95, 0, "$95", "$Infinity", none, 45};
    // Every sheet is printed on both sides whichever way the booklet is made.
    QTest::newRow("in-line booklet making") << with(a, [](auto& j) { j.inlineBookletMaking = true; }) << Settings{} << exampleA;

    // Operations.
    QTest::newRow("coating on the cover only") << with(b, [](auto& j) { j.applyToAll = false; }) << Settings{}
                                               << BookletExpect{true, 4, 0.215, 0.115, "1500", 1205, 1205, 0, "$1205",
                                                                "$0.8033333333333333", perfect, 45};
    // The names come in a fixed order, with the binding between the two options.
    QTest::newRow("variable data and lamination")
        << with(b, [](auto& j) { j.FSCoating = Coating::None, j.applyToAll = false, j.variableSwitch = j.laminationSwitch = true; })
        << Settings{}
        << BookletExpect{true, 4, 0.215, 0.115, "1500", 1285, 1285, 0, "$1285", "$0.8566666666666667",
                         {"Variable Data", "Perfect Binding", "Lamination"}, 45};
    // The malformed cost would give an error if folding were read for a booklet; the unchanged
    // result shows that it is not.
    QTest::newRow("folding takes no part") << a << Settings{operation(QStringLiteral("AO5Cost"), QStringLiteral("1..5"))} << exampleA;

    // Error results instead of $0 or a wrapped number.
    QTest::newRow("6 pages") << with(a, [](auto& j) { j.pages = 6; }) << Settings{}
                             << BookletExpect{false, 1, 0.86, 0.46, "750", 0, 0, 0, "ERROR", std::nullopt, none, 45};
    // The mark-up is applied last, so the cost of 1590 is kept while the price and profit stay 0.
    QTest::newRow("mark-up not a number") << a << Settings{markUp(QStringLiteral("1..5"))}
                                          << BookletExpect{false, 1, 0.86, 0.46, "2000", 1590, 0, 0, "ERROR", std::nullopt, none, 45};
    QTest::newRow("binding charge not a number") << a << Settings{binding(QStringLiteral("saddleChargePer"), QStringLiteral("1..5"))}
                                                 << BookletExpect{false, 1, 0.86, 0.46, "2000", 0, 0, 0, "ERROR", std::nullopt, none, 45};
    QTest::newRow("binding set-up missing") << a << Settings{binding(QStringLiteral("saddleSetup"), StoredValue{})}
                                            << BookletExpect{false, 1, 0.86, 0.46, "2000", 0, 0, 0, "ERROR", std::nullopt, none, 45};
    QTest::newRow("gloss cost not a number") << b << Settings{operation(QStringLiteral("AO1Cost"), QStringLiteral("x"))}
                                             << BookletExpect{false, 4, 0.215, 0.115, "1500", 0, 0, 0, "ERROR", std::nullopt, perfect, 45};
    // Example A needs 2000 sheets, below the raised start of range 4, so no set-up charge is
    // found.
    QTest::newRow("count in a gap between ranges") << a << Settings{advanced(QStringLiteral("BookMinRange4"), QStringLiteral("2500"))}
                                                   << BookletExpect{false, 1, 0.86, 0.46, "2000", 0, 0, 0, "ERROR", std::nullopt, none, noValue};
    // The set-up charge of 45 is still found; it is the pricing within a range of no width that
    // fails.
    QTest::newRow("range with equal ends") << a << Settings{advanced(QStringLiteral("BookMaxRange4"), QStringLiteral("2000"))}
                                           << BookletExpect{false, 1, 0.86, 0.46, "2000", 0, 0, 0, "ERROR", std::nullopt, none, 45};
    // 4 sheets a book for 1e10 books is 4e10, past the 32-bit limit of 2147483647.
    QTest::newRow("sheet count beyond 32 bits") << with(a, [](auto& j) { j.quantity = 1e10; }) << Settings{}
                                                << BookletExpect{false, 1, 0.86, 0.46, "0", 0, 0, 0, "ERROR", std::nullopt, none, noValue};
    // 2000000000 sheets still fit in 32 bits, but 5e8 books at 10.86 + 1.38 + 0.75 = 12.99 each do
    // not.
    QTest::newRow("cost beyond 32 bits") << with(a, [](auto& j) { j.quantity = 5e8, j.coverPaperCost = 10; }) << Settings{}
                                         << BookletExpect{false, 1, 10.86, 0.46, "2000000000", 0, 0, 0, "ERROR", std::nullopt, none, 45};
    // The cost of 299000095 fits; times 10.99 it passes 3.2 billion and does not.
    QTest::newRow("quoted price beyond 32 bits") << with(a, [](auto& j) { j.quantity = 1e8; }) << Settings{markUp(QStringLiteral("999"))}
                                                 << BookletExpect{false, 1, 0.86, 0.46, "400000000", 299000095, 0, 0, "ERROR", std::nullopt,
                                                                  none, 45};
    QTest::newRow("sheet smaller than its margins") << a << Settings{general(QStringLiteral("sheetMargin"), QStringLiteral("10"))}
                                                    << BookletExpect{false, 0, inf, inf, "0", 0, 0, 0, "ERROR", std::nullopt, none, 45};
}

// Takes the same path for priced and error rows, so an error row also proves which partial figures
// are kept.
void BookletPricing::quote()
{
    QFETCH(BookletJob, job);
    QFETCH(Settings, settings);
    QFETCH(BookletExpect, expect);

    const MemoryStoreView stores = storesWith(settings);
    // The cover sheet is worked out from the same stores as the price, so a metric row converts
    // before imposition.
    const BookletQuote q = priceBooklet(job, bookletCoverSheet(job, stores), stores);

    QCOMPARE(q.priced, expect.priced);
    QCOMPARE(q.bookletQuantity, job.quantity);
    QCOMPARE(q.bookletPages, job.pages);
    QCOMPARE(q.numberOut, expect.numberOut);
    // Doubles are compared as text, which is stricter than the tolerance QCOMPARE allows for them
    // and also covers the infinite costs.
    QCOMPARE(numberQText(q.totalCoverCost), numberQText(expect.totalCoverCost));
    QCOMPARE(numberQText(q.totalInsideCost), numberQText(expect.totalInsideCost));
    QCOMPARE(q.sheetsRequired, expect.sheetsRequired);
    QCOMPARE(q.Quote, expect.Quote);
    QCOMPARE(q.finalQuote, expect.finalQuote);
    QCOMPARE(q.profit, expect.profit);
    QCOMPARE(q.FinalQuote, expect.FinalQuote);
    QCOMPARE(q.pricePerSheet, expect.pricePerSheet);
    QCOMPARE(q.AOArray, expect.AOArray);
    QCOMPARE(numberQText(q.UpChargeSetup), numberQText(expect.UpChargeSetup));
}

QTEST_GUILESS_MAIN(BookletPricing)
#include "tst_bookletpricing.moc"
