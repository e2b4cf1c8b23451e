#pragma once
#include "quoting/printchoices.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The steps of a price that the flat-sheet and the booklet recipes share: the operation table
// and the charge of one operation, the shop's price and the mark-up in whole dollars, the error
// result, and the large-sheet rule.
namespace brellow {

// A charge per unit counted plus a set-up amount per job.
struct UnitCharge
{
    double cost;
    double setup;
};

// The six additional operations, in the order of the table (AO1 .. AO6).
enum class Operation { Gloss, UltraGloss, UV, VariableData, Folding, Lamination };
inline constexpr int operationCount = 6;

// The additional operations' charges, one per Operation.
class OperationCharges
{
public:
    const UnitCharge& operator[](Operation op) const { return m_charges[index(op)]; }
    UnitCharge& operator[](Operation op) { return m_charges[index(op)]; }

    // The 1-based number of the operation in the store's keys: AO1Cost is the gloss coating's.
    static constexpr int number(Operation op) { return index(op) + 1; }

private:
    static constexpr std::size_t index(Operation op) { return static_cast<std::size_t>(op); }
    std::array<UnitCharge, operationCount> m_charges{};
};

// The operation that charges a coating; a coating of None charges nothing and has none.
std::optional<Operation> coatingOperation(Coating coating);

namespace pricing {

// A running operations total with one more operation added: its set-up, then its units. The
// order of the additions is part of the price (floating point), so every recipe adds this way.
inline double withOperation(double total, const UnitCharge& charge, double units)
{
    return (total + charge.setup) + charge.cost * units;
}

// A sheet wider than this (in inches) is a large sheet: the job pays a set-up for it and its
// sheets cost more, by a factor each recipe sets.
inline constexpr double largeSheetWidth = 14;
inline constexpr double largeSheetSetup = 150;
inline bool isLargeSheet(double sheetWidth) { return sheetWidth > largeSheetWidth; }

// The shop's price of a cost in whole dollars; nullopt when the cost is no finite number or its
// whole part does not fit a 32-bit amount.
std::optional<std::int32_t> shopPrice(double cost);

// The quoted price: the shop's price raised by the mark-up percentage, truncated to whole dollars;
// nullopt when that is no finite number or out of the 32-bit range.
std::optional<std::int32_t> markedUp(std::int32_t shopPrice, double markUpPercent);

// The error result of either recipe: nothing is shown as a price, the profit is 0 and the cost
// per sheet keeps its previous text. `errorText` is what the quote screen shows instead.
template <typename Quote> Quote errorResult(Quote quote, const QString& errorText)
{
    quote.priced = false;
    quote.FinalQuote = errorText;
    quote.profit = 0;
    quote.pricePerSheet.reset();
    return quote;
}

}  // namespace pricing

}  // namespace brellow
