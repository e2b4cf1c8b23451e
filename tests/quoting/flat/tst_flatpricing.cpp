// Flat-sheet layout and price: the worked examples, the edge cases and the error results.
#include "quoting/flat/flatpricing.h"
#include "support/pricingsettings.h"

#include "core/numbertext.h"

#include <QtTest>
#include <limits>

using namespace brellow;
using namespace brellow::test;

namespace {

// Rows fill this struct by position with aggregate initialisation, so a new or moved field shifts
// the values in each row. The neighbouring ints would still compile when swapped, so keep the
// order.
struct FlatExpect
{
    // Goes with the text in FinalQuote: a row that is not priced expects "Error" there, even where
    // the other numbers are filled in.
    bool priced;
    int numberOut;
    // Sheets to print as text, rounded up to whole sheets: 1000 pieces at 21 a sheet make 47.6, so
    // "48". It is "0" when nothing fits or the count is too large.
    QString sheetsRequired;
    // Cost before the mark-up. It stays filled when only the mark-up step fails, and is 0 when the
    // cost itself cannot be formed.
    int Quote;
    // Cost with the mark-up, fraction dropped: 156 at 40 percent is 218.4, expected as 218.
    int finalQuote;
    std::optional<int> profit;  // nullopt: keeps the previous value
    QString FinalQuote;
    // Made from the cost and not from the marked-up price: 155 / 48 sheets gives
    // "$3.2291666666666665".
    std::optional<QString> pricePerSheet;  // nullopt: keeps its previous text
    // Chosen operations in the order variable data, folding, lamination. A coating adds to the
    // price but is not listed, and the list stays filled when pricing fails.
    QStringList AOArray;
    // Set-up charge of the range the sheet count falls in; noValue when no range was found for the
    // count.
    double UpChargeSetup;
};

// Business cards 3.5 by 2 on "50# Offset 12x18", full colour front, black back, 1000, gloss coating.
FlatSheetJob businessCards()
{
    FlatSheetJob j;
    j.flatW = 3.5;
    j.flatH = 2;
    j.FSpaperWidth = 12;
    j.FSpaperHeigt = 18;
    // With free stock, the cost comes down to clicks, set-up, coating and any range charge, which
    // keeps the expected prices easy to work out by hand.
    j.FSpaperCost = 0;
    // Both clicks are charged per sheet, not per piece: 48 sheets at 0.43 + 0.23 come to 31.68.
    j.FSfrontClick = 0.43;
    j.FSbackClick = 0.23;
    j.quantity = 1000;
    j.FSCoating = Coating::Gloss;
    return j;
}

// Letter pages 8.5 by 11 on an extra-large stock 19 wide and 13 high, variable data and folding.
FlatSheetJob lettersOnLargeSheet()
{
    FlatSheetJob j;
    j.flatW = 8.5;
    j.flatH = 11;
    // The wide side comes first here. One row swaps the two sides and expects a lower price, so
    // the order of width and height matters.
    j.FSpaperWidth = 19;
    j.FSpaperHeigt = 13;
    j.FSpaperCost = 0.12;
    j.FSfrontClick = 0.43;
    j.FSbackClick = 0.43;
    j.quantity = 5000;
    j.variableSwitch = true;
    j.foldingSwitch = true;
    return j;
}

// Takes the job by value and returns the changed copy, so the shared base job stays as it was for
// the rows that follow.
template<typename Change>
FlatSheetJob with(FlatSheetJob job, Change change)
{
    change(job);
    return job;
}

}  // namespace

// Test columns hold their values in QVariant, so these types must be declared as metatypes, at
// global scope and before the first addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(FlatSheetJob)
Q_DECLARE_METATYPE(FlatExpect)
Q_DECLARE_METATYPE(FlatPricingFailure)

class FlatPricing : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs each slot with the slot of the same name plus "_data" and runs the test once
    // per row. Renaming one of a pair without the other breaks that link.
    void layout_data();
    void layout();
    void quote_data();
    void quote();
    void failureReasons_data();
    void failureReasons();
};

// Rows for the sheet size and allowances alone, with no pricing involved, so a failure here points
// at the layout step and not at the price.
void FlatPricing::layout_data()
{
    // Each row must stream its values in this order and with these exact types. That is why the
    // sizes are written 12.0 and not 12: an int in a double column stops the test.
    QTest::addColumn<FlatSheetJob>("job");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("bleed");
    QTest::addColumn<double>("margin");

    const FlatSheetJob cards = businessCards();
    const Settings metric{general(QStringLiteral("firstRunUnitPref"), QStringLiteral("metric"))};
    // The same 12 by 18 sheet in millimetres: 12 * 25.4 = 304.8 and 18 * 25.4 = 457.2.
    const auto millimetres = [](FlatSheetJob& j) {
        j.FSpaperWidth = 304.8;
        j.FSpaperHeigt = 457.2;
    };

    QTest::newRow("default allowances") << cards << Settings{} << 12.0 << 18.0 << 0.125 << 0.25;
    QTest::newRow("zero bleed") << with(cards, [](auto& j) { j.zeroBleed = true; }) << Settings{} << 12.0 << 18.0 << 0.0 << 0.0;
    // This row and the next three match either side of the piece against either side of the sheet.
    // One match is enough to drop both bleed and margin, also when the piece would have to be
    // turned.
    QTest::newRow("width equals sheet width") << with(cards, [](auto& j) { j.flatW = 12; }) << Settings{} << 12.0 << 18.0 << 0.0 << 0.0;
    QTest::newRow("height equals sheet height") << with(cards, [](auto& j) { j.flatH = 18; }) << Settings{} << 12.0 << 18.0 << 0.0 << 0.0;
    QTest::newRow("width equals sheet height") << with(cards, [](auto& j) { j.flatW = 18; }) << Settings{} << 12.0 << 18.0 << 0.0 << 0.0;
    QTest::newRow("height equals sheet width") << with(cards, [](auto& j) { j.flatH = 12; }) << Settings{} << 12.0 << 18.0 << 0.0 << 0.0;
    QTest::newRow("allowances from the store")
        << cards << Settings{general(QStringLiteral("bleedAmount"), 0.0625), general(QStringLiteral("sheetMargin"), QStringLiteral(""))}
        << 12.0 << 18.0 << 0.0625 << 0.0;
    // 304.8 / 25.4 is not exactly 12 in double arithmetic.
    QTest::newRow("metric sheet in millimetres") << with(cards, millimetres) << metric << 12.000000000000002 << 18.0 << 0.125 << 0.25;
    // The stored unit preference decides on the conversion, not the size of the numbers: 304.8
    // stays 304.8 here, however unlikely as inches.
    QTest::newRow("standard sheet is not converted") << with(cards, millimetres) << Settings{general(QStringLiteral("firstRunUnitPref"), QStringLiteral("standard"))}
                                                     << 304.8 << 457.2 << 0.125 << 0.25;
}

void FlatPricing::layout()
{
    QFETCH(FlatSheetJob, job);
    QFETCH(Settings, settings);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, bleed);
    QFETCH(double, margin);

    // Both layouts below read the same stores, so a difference between them could only come from
    // the job having been changed by the first call.
    const MemoryStoreView stores = storesWith(settings);
    const FlatSheetLayout first = flatSheetLayout(job, stores);
    QCOMPARE(first.sheetWidth, width);
    QCOMPARE(first.sheetHeight, height);
    QCOMPARE(first.myBleed, bleed);
    QCOMPARE(first.myMargin, margin);
    // Opening the quote screen again from the same entry converts the record again, not the result.
    const FlatSheetLayout again = flatSheetLayout(job, stores);
    QCOMPARE(again.sheetWidth, width);
    QCOMPARE(again.sheetHeight, height);
}

// The base row traced: less a 0.25 margin on each edge the sheet is 11.5 by 17.5, and with bleed
// the card is 3.75 by 2.25. Upright gives 3 * 7 = 21, turned 5 * 4 = 20, so 21 up and 48 sheets.
// Set-up 45, clicks 31.68, gloss 75 + 48 * 0.08 = 78.84 make 155.52, expected as 155; with 40
// percent added, 217.
void FlatPricing::quote_data()
{
    QTest::addColumn<FlatSheetJob>("job");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<FlatExpect>("expect");

    const FlatSheetJob cards = businessCards();
    const Settings markUp40{markUp(40.0)};
    // Works on a copy of the settings, so the const base set can be extended differently in each
    // row.
    const auto plus = [](Settings s, const Setting& more) {
        s.append(more);
        return s;
    };
    // Without coating and with no sheets, nothing is left but the set-up charge, so a row can
    // choose its exact cost through FSSetup1.
    const auto emptyRun = [](FlatSheetJob& j) {
        j.FSCoating = Coating::None;
        j.quantity = 0;
    };
    const QStringList none;

    // Worked examples.
    QTest::newRow("business cards") << cards << markUp40
                                    << FlatExpect{true, 21, "48", 155, 217, 62, "$217", "$3.2291666666666665", none, 45};
    // No mark-up is set here, so price and cost are equal and the profit is 0. 4077 / 2500 sheets
    // gives "$1.6308".
    QTest::newRow("extra-large sheet") << lettersOnLargeSheet() << Settings{}
                                       << FlatExpect{true, 2, "2500", 4077, 4077, 0, "$4077", "$1.6308", {"Variable Data", "Folding"}, 45};
    QTest::newRow("mark-up stored as text") << cards << Settings{markUp(QStringLiteral("40"))}
                                            << FlatExpect{true, 21, "48", 155, 217, 62, "$217", "$3.2291666666666665", none, 45};
    // Spells out as numbers the values the base row gets without setting them; the equal result
    // shows that numbers and texts from the store are read alike.
    QTest::newRow("settings stored as numbers")
        << cards << Settings{markUp(40.0), operation(QStringLiteral("AO1Cost"), 0.08), operation(QStringLiteral("AO1Setup"), 75.0),
                             advanced(QStringLiteral("FSMaxRange1"), 249.0), advanced(QStringLiteral("FSSetup1"), 45.0)}
        << FlatExpect{true, 21, "48", 155, 217, 62, "$217", "$3.2291666666666665", none, 45};

    // Layout.
    QTest::newRow("equal width drops the allowances") << with(cards, [](auto& j) { j.flatW = 12, j.flatH = 9; }) << markUp40
                                                      << FlatExpect{true, 2, "500", 490, 686, 196, "$686", "$0.98", none, 45};
    // The piece fits only because the allowances are dropped: with a margin, 11.5 of usable width
    // could not take a 12 wide piece.
    QTest::newRow("piece of the sheet's size") << with(cards, [](auto& j) { j.flatW = 12, j.flatH = 18; }) << markUp40
                                               << FlatExpect{true, 1, "1000", 860, 1204, 344, "$1204", "$0.86", none, 45};
    // Upright, 4.25 by 6.25 with bleed goes 2 * 2; turned, it goes 1 * 4. Both give 4, so the
    // choice between them must not change the price.
    QTest::newRow("tie of 4 and 4") << with(cards, [](auto& j) { j.flatW = 4, j.flatH = 6; }) << markUp40
                                    << FlatExpect{true, 4, "250", 305, 427, 122, "$427", "$1.22", none, 45};
    // Without allowances the turned layout wins: 6 * 5 = 30 against 3 * 9 = 27 upright. 1000 / 30
    // rounds up to 34 sheets.
    QTest::newRow("zero bleed") << with(cards, [](auto& j) { j.zeroBleed = true; }) << markUp40
                                << FlatExpect{true, 30, "34", 145, 203, 58, "$203", "$4.264705882352941", none, 45};
    QTest::newRow("metric sheet") << with(cards, [](auto& j) { j.FSpaperWidth = 304.8, j.FSpaperHeigt = 457.2; })
                                  << plus(markUp40, general(QStringLiteral("firstRunUnitPref"), QStringLiteral("metric")))
                                  << FlatExpect{true, 21, "48", 155, 217, 62, "$217", "$3.2291666666666665", none, 45};
    // Nothing up: the empty run is still priced into finalQuote, but the screen shows "Error".
    QTest::newRow("piece larger than the sheet") << with(cards, [](auto& j) { j.flatW = 20, j.flatH = 20; }) << markUp40
                                                 << FlatExpect{false, 0, "0", 120, 168, 0, "Error", std::nullopt, none, 45};

    // Sheet size.
    QTest::newRow("13 wide and 19 high is not extra-large")
        << with(lettersOnLargeSheet(), [](auto& j) { j.FSpaperWidth = 13, j.FSpaperHeigt = 19; }) << Settings{}
        << FlatExpect{true, 2, "2500", 3070, 3070, 0, "$3070", "$1.228", {"Variable Data", "Folding"}, 45};

    // Pins the limit itself: a width of 14 still counts as a normal sheet. Only one letter page
    // fits across, so the run doubles to 5000 sheets.
    QTest::newRow("exactly 14 wide is not extra-large")
        << with(lettersOnLargeSheet(), [](auto& j) { j.FSpaperWidth = 14; }) << Settings{}
        << FlatExpect{true, 1, "5000", 5645, 5645, 0, "$5645", "$1.129", {"Variable Data", "Folding"}, 45};

    // Quantity and mark-up.
    QTest::newRow("quantity 0") << with(cards, emptyRun) << markUp40 << FlatExpect{true, 21, "0", 45, 62, 17, "$62", "$Infinity", none, 45};
    // Pins the text of a division by zero sheets: a cost of 45 gives "$Infinity" in the row above,
    // and 0 / 0 gives "$NaN" here. Both still count as priced.
    QTest::newRow("quantity 0 at no cost") << with(cards, emptyRun) << Settings{advanced(QStringLiteral("FSSetup1"), QStringLiteral("0"))}
                                           << FlatExpect{true, 21, "0", 0, 0, 0, "$0", "$NaN", none, 0};
    const Settings flatRange1{advanced(QStringLiteral("FSMaxUpCharge1"), QStringLiteral("0")),
                              advanced(QStringLiteral("FSMinUpCharge1"), QStringLiteral("0"))};
    // 100 * 1.15 is 114.99999999999999 in double arithmetic, and dropping the fraction gives 114.
    // Rounding, or another order of the arithmetic, could turn this into 115.
    QTest::newRow("cost 100 with mark-up 15")
        << with(cards, emptyRun) << plus(plus(flatRange1, advanced(QStringLiteral("FSSetup1"), QStringLiteral("100"))), markUp(15.0))
        << FlatExpect{true, 21, "0", 100, 114, 14, "$114", "$Infinity", none, 100};
    // 66 * 1.15 is about 75.9, so this tells dropping the fraction (75) from rounding (76).
    QTest::newRow("cost 66 with mark-up 15")
        << with(cards, emptyRun) << plus(plus(flatRange1, advanced(QStringLiteral("FSSetup1"), QStringLiteral("66"))), markUp(15.0))
        << FlatExpect{true, 21, "0", 66, 75, 9, "$75", "$Infinity", none, 66};

    // Up-charge ranges.
    QTest::newRow("open range above range 4") << with(cards, [](auto& j) { j.flatW = 12, j.flatH = 18, j.quantity = 10000; }) << markUp40
                                              << FlatExpect{true, 1, "10000", 7520, 10528, 3008, "$10528", "$0.752", none, 45};
    // The range charge lifts the cost from 155.52 past 156. The price per sheet follows it: 156 /
    // 48 = 3.25.
    QTest::newRow("rising range charge") << cards << plus(markUp40, advanced(QStringLiteral("FSMinUpCharge1"), QStringLiteral(".5")))
                                         << FlatExpect{true, 21, "48", 156, 218, 62, "$218", "$3.25", none, 45};

    // Operations.
    QTest::newRow("ultra gloss coating") << with(cards, [](auto& j) { j.FSCoating = Coating::UltraGloss; }) << markUp40
                                         << FlatExpect{true, 21, "48", 154, 215, 61, "$215", "$3.2083333333333335", none, 45};
    QTest::newRow("UV coating and lamination")
        << with(cards, [](auto& j) { j.FSCoating = Coating::UV, j.laminationSwitch = true; }) << markUp40
        << FlatExpect{true, 21, "48", 232, 324, 92, "$324", "$4.833333333333333", {"Lamination"}, 45};
    QTest::newRow("every operation")
        << with(cards, [](auto& j) { j.variableSwitch = j.foldingSwitch = j.laminationSwitch = true; }) << markUp40
        << FlatExpect{true, 21, "48", 445, 623, 178, "$623", "$9.270833333333334", {"Variable Data", "Folding", "Lamination"}, 45};
    QTest::newRow("folding cost does not touch other jobs") << cards << plus(markUp40, operation(QStringLiteral("AO5Cost"), QStringLiteral("9")))
                                                            << FlatExpect{true, 21, "48", 155, 217, 62, "$217", "$3.2291666666666665", none, 45};

    // Error results instead of $0 or a wrapped number.
    QTest::newRow("mark-up not a number") << cards << Settings{markUp(QStringLiteral("1..5"))}
                                          << FlatExpect{false, 21, "48", 155, 0, 0, "Error", std::nullopt, none, 45};
    QTest::newRow("operation cost not a number") << cards << plus(markUp40, operation(QStringLiteral("AO1Cost"), QStringLiteral("1..5")))
                                                 << FlatExpect{false, 21, "48", 0, 0, 0, "Error", std::nullopt, none, 45};
    // An absent set-up charge must fail the price; read as 0 it would quote the coating too
    // cheaply.
    QTest::newRow("operation set-up missing") << cards << plus(markUp40, operation(QStringLiteral("AO1Setup"), StoredValue{}))
                                              << FlatExpect{false, 21, "48", 0, 0, 0, "Error", std::nullopt, none, 45};
    // The operation is still listed although its cost is unusable, because the list reflects what
    // was chosen and not what could be priced.
    QTest::newRow("variable data cost saved as NaN")
        << with(cards, [](auto& j) { j.variableSwitch = true; }) << plus(markUp40, operation(QStringLiteral("AO4Cost"), noValue))
        << FlatExpect{false, 21, "48", 0, 0, 0, "Error", std::nullopt, {"Variable Data"}, 45};
    // The run of 48 sheets is above the lowered end of range 1 and in no other range, so there is
    // no set-up charge to report either.
    QTest::newRow("count in a gap between ranges") << cards << plus(markUp40, advanced(QStringLiteral("FSMaxRange1"), QStringLiteral("10")))
                                                   << FlatExpect{false, 21, "48", 0, 0, 0, "Error", std::nullopt, none, noValue};
    QTest::newRow("range bound not a number") << cards << plus(markUp40, advanced(QStringLiteral("FSMaxRange1"), QStringLiteral("abc")))
                                              << FlatExpect{false, 21, "48", 0, 0, 0, "Error", std::nullopt, none, noValue};
    // 10 pieces need 1 sheet, which does fall in the range, so its set-up of 45 is reported; the
    // price still fails.
    QTest::newRow("range with equal ends") << with(cards, [](auto& j) { j.quantity = 10; })
                                           << plus(markUp40, advanced(QStringLiteral("FSMaxRange1"), QStringLiteral("1")))
                                           << FlatExpect{false, 21, "1", 0, 0, 0, "Error", std::nullopt, none, 45};
    QTest::newRow("size not a number") << with(cards, [](auto& j) { j.flatW = noValue; }) << markUp40
                                       << FlatExpect{false, 0, "0", 120, 168, 0, "Error", std::nullopt, none, 45};
    // 1e11 / 21 is about 4.76e9 sheets, above the 32-bit limit of 2147483647, so the sheet count
    // is given as "0" and no range is looked up.
    QTest::newRow("sheet count beyond 32 bits") << with(cards, [](auto& j) { j.quantity = 1e11; }) << markUp40
                                                << FlatExpect{false, 21, "0", 0, 0, 0, "Error", std::nullopt, none, noValue};
    // The 952380953 sheets still fit in 32 bits, but at 10.66 each they cost about 1.0e10. The
    // sheet count is therefore kept and the cost is 0.
    QTest::newRow("cost beyond 32 bits") << with(cards, [](auto& j) { j.quantity = 2e10, j.FSpaperCost = 10; }) << markUp40
                                         << FlatExpect{false, 21, "952380953", 0, 0, 0, "Error", std::nullopt, none, 45};
    // The cost of 628571474 fits; times 10.99 it is about 6.9e9 and does not. Only the values from
    // the mark-up onwards are cleared.
    QTest::newRow("quoted price beyond 32 bits") << with(cards, [](auto& j) { j.quantity = 2e10, j.FSCoating = Coating::None; })
                                                 << Settings{markUp(QStringLiteral("999"))}
                                                 << FlatExpect{false, 21, "952380953", 628571474, 0, 0, "Error", std::nullopt, none, 45};
    // 120000 across times 180000 down is 2.16e10 pieces, too many for an int, so the number-up is
    // 0 and no later step gives a value.
    QTest::newRow("number-up beyond 32 bits") << with(cards, [](auto& j) { j.flatW = j.flatH = 0.0001, j.zeroBleed = true; }) << markUp40
                                              << FlatExpect{false, 0, "0", 0, 0, 0, "Error", std::nullopt, none, noValue};
    // Pieces across would come out negative on both axes, and their product positive.
    QTest::newRow("sheet smaller than its margins") << with(cards, [](auto& j) { j.flatW = j.flatH = 1; })
                                                    << plus(markUp40, general(QStringLiteral("sheetMargin"), QStringLiteral("10")))
                                                    << FlatExpect{false, 0, "0", 120, 168, 0, "Error", std::nullopt, none, 45};
    // Only a negative bleed lays a piece out on a sheet smaller than itself; the profit stays as it was.
    QTest::newRow("sheet smaller than the piece") << with(cards, [](auto& j) { j.flatW = 13, j.flatH = 19; })
                                                  << plus(markUp40, general(QStringLiteral("bleedAmount"), QStringLiteral("-1")))
                                                  << FlatExpect{true, 1, "1000", 860, 1204, std::nullopt, "$1204", "$0.86", none, 45};
}

// Runs layout and pricing in the order the price needs them, with the same stores for both, and
// then checks the whole result, including the values left behind by a failed price.
void FlatPricing::quote()
{
    QFETCH(FlatSheetJob, job);
    QFETCH(Settings, settings);
    QFETCH(FlatExpect, expect);

    const MemoryStoreView stores = storesWith(settings);
    const FlatSheetQuote q = priceFlatSheet(job, flatSheetLayout(job, stores), stores);

    QCOMPARE(q.priced, expect.priced);
    QCOMPARE(q.numberOut, expect.numberOut);
    QCOMPARE(q.fsQuantity, job.quantity);
    QCOMPARE(q.sheetsRequired, expect.sheetsRequired);
    QCOMPARE(q.Quote, expect.Quote);
    QCOMPARE(q.finalQuote, expect.finalQuote);
    QCOMPARE(q.profit, expect.profit);
    QCOMPARE(q.FinalQuote, expect.FinalQuote);
    QCOMPARE(q.pricePerSheet, expect.pricePerSheet);
    QCOMPARE(q.AOArray, expect.AOArray);
    // Compared as text because noValue is NaN, which never equals itself as a double; as text, two
    // missing charges match.
    QCOMPARE(numberQText(q.UpChargeSetup), numberQText(expect.UpChargeSetup));
}

// Checks which cause is reported, since the quote rows see the same "Error" for all of them. The
// number-up column shows how far the job got: 21 means the layout worked and a later step failed.
void FlatPricing::failureReasons_data()
{
    QTest::addColumn<FlatSheetJob>("job");
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<FlatPricingFailure>("failure");
    QTest::addColumn<int>("numberOut");
    QTest::addColumn<QString>("text");

    const FlatSheetJob cards = businessCards();
    const Settings markUp40{markUp(40.0)};
    const auto plus = [](Settings s, const Setting& more) {
        s.append(more);
        return s;
    };
    const QString fits = QStringLiteral("nothing fits on this sheet");
    const QString tooLarge = QStringLiteral("the numbers are too large to price");
    const QString noNumber = QStringLiteral("the stock, a size or the quantity is not a number");
    const QString settings = QStringLiteral("the shop's pricing settings give no price for it");

    // The one row without a failure; it keeps the reasons below from being reported for a job that
    // does get a price.
    QTest::newRow("priced") << cards << markUp40 << FlatPricingFailure::None << 21 << QString();

    QTest::newRow("piece larger than the sheet") << with(cards, [](auto& j) { j.flatW = 20, j.flatH = 20; }) << markUp40
                                                 << FlatPricingFailure::NothingFits << 0 << fits;
    QTest::newRow("sheet smaller than its margins") << with(cards, [](auto& j) { j.flatW = j.flatH = 1; })
                                                    << plus(markUp40, general(QStringLiteral("sheetMargin"), QStringLiteral("10")))
                                                    << FlatPricingFailure::NothingFits << 0 << fits;

    // The job fits; only its counts are beyond what a price is made of.
    QTest::newRow("quantity of twenty digits") << with(cards, [](auto& j) { j.quantity = 99999999999999999999.0; })
                                               << markUp40 << FlatPricingFailure::TooLarge << 21 << tooLarge;
    // Infinity counts as too large and not as "not a number", so the user is told about the
    // quantity's size.
    QTest::newRow("quantity beyond every number") << with(cards, [](auto& j) { j.quantity = std::numeric_limits<double>::infinity(); })
                                                  << markUp40 << FlatPricingFailure::TooLarge << 21 << tooLarge;
    // The number-up is 0 here as for a piece that does not fit, yet the cause must be the size of
    // the numbers. A check on 0 alone would give the wrong message.
    QTest::newRow("number-up beyond 32 bits") << with(cards, [](auto& j) { j.flatW = j.flatH = 0.0001, j.zeroBleed = true; })
                                              << markUp40 << FlatPricingFailure::TooLarge << 0 << tooLarge;
    QTest::newRow("cost beyond 32 bits") << with(cards, [](auto& j) { j.quantity = 2e10, j.FSpaperCost = 10; }) << markUp40
                                         << FlatPricingFailure::TooLarge << 21 << tooLarge;
    QTest::newRow("quoted price beyond 32 bits") << with(cards, [](auto& j) { j.quantity = 2e10, j.FSCoating = Coating::None; })
                                                 << Settings{markUp(QStringLiteral("999"))} << FlatPricingFailure::TooLarge << 21
                                                 << tooLarge;

    // A NaN width also ends in 0 up, so the missing number has to be told apart from a piece that
    // is too big.
    QTest::newRow("size not a number") << with(cards, [](auto& j) { j.flatW = noValue; }) << markUp40
                                       << FlatPricingFailure::NoNumber << 0 << noNumber;
    QTest::newRow("stock without a record") << with(cards, [](auto& j) { j.FSpaperWidth = j.FSpaperHeigt = j.FSpaperCost = noValue; })
                                            << markUp40 << FlatPricingFailure::NoNumber << 0 << noNumber;
    // The cost plays no part in the layout, so 21 up is kept, unlike in the row above where the
    // sheet's sides are missing too.
    QTest::newRow("stock's cost not a number") << with(cards, [](auto& j) { j.FSpaperCost = noValue; }) << markUp40
                                               << FlatPricingFailure::NoNumber << 21 << noNumber;
    QTest::newRow("quantity not a number") << with(cards, [](auto& j) { j.quantity = noValue; }) << markUp40
                                           << FlatPricingFailure::NoNumber << 21 << noNumber;

    // From here on the job itself is sound and the stored settings are at fault, which the message
    // has to say so that the user does not go looking for a mistake in the job.
    QTest::newRow("mark-up not a number") << cards << Settings{markUp(QStringLiteral("1..5"))}
                                          << FlatPricingFailure::Settings << 21 << settings;
    QTest::newRow("operation cost not a number") << cards << plus(markUp40, operation(QStringLiteral("AO1Cost"), QStringLiteral("1..5")))
                                                 << FlatPricingFailure::Settings << 21 << settings;
    QTest::newRow("count in a gap between ranges") << cards << plus(markUp40, advanced(QStringLiteral("FSMaxRange1"), QStringLiteral("10")))
                                                   << FlatPricingFailure::Settings << 21 << settings;
}

void FlatPricing::failureReasons()
{
    QFETCH(FlatSheetJob, job);
    QFETCH(Settings, settings);
    QFETCH(FlatPricingFailure, failure);
    QFETCH(int, numberOut);
    QFETCH(QString, text);

    const MemoryStoreView stores = storesWith(settings);
    const FlatSheetQuote q = priceFlatSheet(job, flatSheetLayout(job, stores), stores);
    QCOMPARE(q.failure, failure);
    // Ties the two result fields together: a quote is priced exactly when it carries no failure,
    // so callers may test either one.
    QCOMPARE(q.priced, failure == FlatPricingFailure::None);
    QCOMPARE(q.numberOut, numberOut);
    QCOMPARE(flatPricingFailureText(q.failure), text);
}

// Runs with a QCoreApplication, so nothing here may need a window or a display. The .moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(FlatPricing)
#include "tst_flatpricing.moc"
