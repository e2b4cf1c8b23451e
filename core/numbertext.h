#pragma once
#include <QString>
#include <string>

namespace brellow {

// The one way a number becomes text anywhere in the system: the shortest decimal that reads back
// as the same double, written without an exponent between 1e-7 and 1e21 ("1000000", "0.08"),
// with an exponent outside that range ("1e+21", "1e-7"), and "NaN", "Infinity", "-Infinity".
std::string numberText(double value);
QString numberQText(double value);

// The number rounded to at most that many decimals, then written as above: for reading on
// screen, where 0.4724409448818898 says no more than 0.472 ("12", "0.25", "-0.001").
QString roundedNumberText(double value, int decimals);

// Appends the same text to out; for hot paths that build many texts.
void appendNumberText(std::string& out, double value);

}  // namespace brellow
