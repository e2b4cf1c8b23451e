#pragma once
#include <QString>
#include <cstdint>

namespace brellow {

// The result texts of a calculation, built with one allocation each: every quote makes three.

// "$" followed by whole dollars: "$217", "$-5".
QString dollarText(std::int32_t dollars);
// "$" followed by the amount's shortest round-trip decimal: "$3.2291666666666665", "$Infinity".
QString dollarText(double amount);
// A whole count as text: "48".
QString countText(std::int32_t count);

// The press sheet a calculation laid the job out on, as the job details caption it:
// "Sheet 12 x 18, margin 0.25, bleed 0.125", each number to at most three decimals (a metric
// sheet read in inches is 0.472 wide, not 0.4724409448818898).
QString pressSheetCaption(double width, double height, double margin, double bleed);

// What the quote screens say when a job cannot be priced, before the reason.
inline const QString cannotPriceText = QStringLiteral("This job cannot be priced: ");
// The reason when no piece fits on the sheet. With metric units the stock's sizes are read as
// millimetres, so a catalogue in inches fits nothing: the text says so, and where the units are set.
QString nothingFitsText(bool metric);

}  // namespace brellow
