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

}  // namespace brellow
