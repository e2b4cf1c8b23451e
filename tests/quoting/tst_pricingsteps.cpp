// The steps both price recipes share: which table row an operation reads, how an operation is
// added, the whole-dollar shop price and mark-up, and the error result.
#include "quoting/booklet/bookletpricing.h"
#include "quoting/flat/flatpricing.h"
#include "quoting/memorystoreview.h"
#include "quoting/pricingsteps.h"
#include "quoting/pricingtables.h"

#include <QtTest>
#include <limits>

using namespace brellow;

// Tests the arithmetic shared by the flat sheet and booklet recipes one step at a time, without
// running a whole quote. The steps follow the way a price is built: settings are read into tables,
// operations are added to a cost, the cost becomes whole dollars and the mark-up gives the quoted
// price. A value that cannot be priced travels as NaN while it is a double and as an empty
// optional once it should be an integer. The types are declared to Qt's meta system so that they
// can be columns of the data rows.
Q_DECLARE_METATYPE(brellow::Coating)
Q_DECLARE_METATYPE(brellow::Operation)
Q_DECLARE_METATYPE(std::optional<std::int32_t>)

namespace {

// NaN equals nothing, itself included, so results that should be NaN are tested with std::isnan
// and not compared with this.
constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

}  // namespace

class PricingStepsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each operation reads its own row of the table: AOnCost and AOnSetup with n its number.
    void operationReadsItsOwnRow_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("row");
        QTest::newRow("gloss") << Operation::Gloss << 1;
        QTest::newRow("ultra gloss") << Operation::UltraGloss << 2;
        QTest::newRow("UV") << Operation::UV << 3;
        QTest::newRow("variable data") << Operation::VariableData << 4;
        QTest::newRow("folding") << Operation::Folding << 5;
        QTest::newRow("lamination") << Operation::Lamination << 6;
    }
    void operationReadsItsOwnRow()
    {
        QFETCH(Operation, operation);
        QFETCH(int, row);
        MemoryStoreView stores = pricingDefaults();
        // Every row gets values that name it, n for the cost and 10n for the set-up, so a wrong
        // row and a swapped column both show: folding must read 5 and 50.
        for (int n = 1; n <= operationCount; ++n) {
            const QString key = QStringLiteral("AO") + QString::number(n);
            stores.set(additionalOperationsStore, key + QStringLiteral("Cost"), StoredValue(double(n)));
            stores.set(additionalOperationsStore, key + QStringLiteral("Setup"), StoredValue(double(10 * n)));
        }
        const PricingTables tables = readPricingTables(stores);
        // The numbers start at 1, as in the stored keys, and not at 0.
        QCOMPARE(OperationCharges::number(operation), row);
        QCOMPARE(tables.operations[operation].cost, double(row));
        QCOMPARE(tables.operations[operation].setup, double(10 * row));
    }

    void coatingChargesItsOperation_data()
    {
        QTest::addColumn<Coating>("coating");
        QTest::addColumn<std::optional<Operation>>("operation");
        // No coating is an empty optional, not an operation with zero charges.
        QTest::newRow("none") << Coating::None << std::optional<Operation>();
        QTest::newRow("gloss") << Coating::Gloss << std::optional(Operation::Gloss);
        QTest::newRow("ultra gloss") << Coating::UltraGloss << std::optional(Operation::UltraGloss);
        QTest::newRow("UV") << Coating::UV << std::optional(Operation::UV);
    }
    void coatingChargesItsOperation()
    {
        QFETCH(Coating, coating);
        QFETCH(std::optional<Operation>, operation);
        QVERIFY(coatingOperation(coating) == operation);
    }

    // Set-up first, then the units: with a large total the other order gives another amount.
    void operationAddsSetUpThenUnits()
    {
        // Doubles near 1e16 are 2 apart. Adding 1 rounds back to 1e16, and so does adding 1 again,
        // while adding the sum 2 at once gives 1e16 + 2. The order of the additions is therefore
        // visible in the result.
        const double total = 1e16;
        QCOMPARE(pricing::withOperation(total, {1, 1}, 1), 1e16);
        QVERIFY(total + (1 + 1 * 1.0) != 1e16);
        // The pair is the cost per unit, then the set-up: 75 + 0.08 * 48 = 78.84.
        QCOMPARE(pricing::withOperation(0, {0.08, 75}, 48), 75 + 0.08 * 48);
        // A missing cost must carry through to the total, or the job would be quoted without the
        // operation.
        QVERIFY(std::isnan(pricing::withOperation(0, {noNumber, 75}, 48)));
    }

    void shopPriceIsWholeDollarsInRange_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<std::optional<std::int32_t>>("price");
        QTest::newRow("truncated") << 155.99 << std::optional<std::int32_t>(155);
        QTest::newRow("negative toward zero") << -0.5 << std::optional<std::int32_t>(0);
        // The range applies to the truncated value: 2147483647.9 lies above the largest integer,
        // yet its whole dollars still fit. The next row is the same at the lower end.
        QTest::newRow("largest") << 2147483647.9 << std::optional<std::int32_t>(int32Max);
        QTest::newRow("smallest") << -2147483648.9 << std::optional<std::int32_t>(int32Min);
        // The first whole amount that no longer fits. Converting it, a NaN or an infinity to int32
        // is undefined in C++, so the check has to come before the conversion.
        QTest::newRow("above range") << 2147483648.0 << std::optional<std::int32_t>();
        QTest::newRow("NaN") << noNumber << std::optional<std::int32_t>();
        QTest::newRow("infinite") << inf << std::optional<std::int32_t>();
    }
    void shopPriceIsWholeDollarsInRange()
    {
        QFETCH(double, cost);
        QFETCH(std::optional<std::int32_t>, price);
        QCOMPARE(pricing::shopPrice(cost), price);
    }

    void markUpTruncatesWithinRange_data()
    {
        QTest::addColumn<std::int32_t>("shopPrice");
        QTest::addColumn<double>("markUp");
        QTest::addColumn<std::optional<std::int32_t>>("quoted");
        // The mark-up is a percentage: 155 + 155 * 40 / 100 = 217.
        QTest::newRow("worked example") << 155 << 40.0 << std::optional<std::int32_t>(217);
        // 156.55 loses its cents and is not rounded up to 157.
        QTest::newRow("fraction dropped") << 155 << 1.0 << std::optional<std::int32_t>(156);
        QTest::newRow("none") << 155 << 0.0 << std::optional<std::int32_t>(155);
        // A mark-up below -100 gives a negative price: 100 - 150.5 = -50.5, cut toward zero to
        // -50.
        QTest::newRow("below cost toward zero") << 100 << -150.5 << std::optional<std::int32_t>(-50);
        // The shop price fits but one percent more does not, so the range has to be checked again
        // after the mark-up.
        QTest::newRow("out of range") << int32Max << 1.0 << std::optional<std::int32_t>();
        QTest::newRow("largest fits") << int32Max << 0.0 << std::optional<std::int32_t>(int32Max);
        QTest::newRow("mark-up no number") << 155 << noNumber << std::optional<std::int32_t>();
    }
    void markUpTruncatesWithinRange()
    {
        QFETCH(std::int32_t, shopPrice);
        QFETCH(double, markUp);
        QFETCH(std::optional<std::int32_t>, quoted);
        QCOMPARE(pricing::markedUp(shopPrice, markUp), quoted);
    }

    // Both recipes' results: no price, profit 0, the cost per sheet left as it was shown; the
    // layout found so far stays for the details.
    void errorResultKeepsTheLayout()
    {
        // Starts from a fully priced quote, so that each field the error must reset holds
        // something else beforehand.
        FlatSheetQuote flat;
        flat.priced = true;
        flat.numberOut = 21;
        flat.profit = 62;
        flat.FinalQuote = QStringLiteral("$217");
        flat.pricePerSheet = QStringLiteral("$3.2");
        const FlatSheetQuote f = pricing::errorResult(flat, QStringLiteral("Error"));
        QVERIFY(!f.priced);
        QCOMPARE(f.FinalQuote, QStringLiteral("Error"));
        // The flat quote's profit is optional; an error sets it to 0 and does not leave it empty.
        QCOMPARE(f.profit, std::optional<std::int32_t>(0));
        // Empty although the quote passed in held a text.
        QVERIFY(!f.pricePerSheet);
        QCOMPARE(f.numberOut, 21);

        BookletQuote book;
        book.priced = true;
        book.profit = 12;
        book.pricePerSheet = QStringLiteral("$0.795");
        // The message is taken as given, so each recipe keeps its own spelling, here in capitals.
        const BookletQuote b = pricing::errorResult(book, QStringLiteral("ERROR"));
        QVERIFY(!b.priced);
        QCOMPARE(b.FinalQuote, QStringLiteral("ERROR"));
        QCOMPARE(b.profit, 0);
        QVERIFY(!b.pricePerSheet);
    }

    // Exactly 14 wide is not large; anything wider is.
    void largeSheetIsWiderThanFourteen()
    {
        QVERIFY(!pricing::isLargeSheet(14));
        QVERIFY(pricing::isLargeSheet(14.001));
        // A comparison with NaN is false, so a width that is no number counts as not large.
        QVERIFY(!pricing::isLargeSheet(noNumber));
    }
};

QTEST_GUILESS_MAIN(PricingStepsTest)
#include "tst_pricingsteps.moc"
