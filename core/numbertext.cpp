/*
 * Writes doubles as text. The digits and exponent come from to_chars in scientific form, and
 * appendNumberText lays them out again as a plain decimal or with an exponent; the other functions
 * build on it.
 */
#include "core/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace brellow {

void appendNumberText(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    if (value == 0) {  // also -0, which reads back as 0 and is shown as "0"
        out += '0';
        return;
    }
    // Shortest round-trip digits in scientific form: d[.ddd]e±x.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, res.ptr - buf);
    bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    const auto ePos = sci.find('e');
    std::string digits;
    digits += sci[0];
    if (ePos > 1)
        digits.append(sci.substr(2, ePos - 2));
    // The view has no terminating zero, hence the copy for atoi, which also accepts the leading
    // '+'.
    const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    const int k = int(digits.size());
    // For 1234.5 the digits are "12345", k is 5, the exponent 3 and n 4, so the point goes after
    // the fourth digit.
    const int n = exponent + 1;  // position of the decimal point relative to the digits

    if (negative)
        out += '-';
    if (k <= n && n <= 21) {
        out += digits;
        // 1000000 has the single digit "1" and n = 7, so six zeros follow.
        out.append(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, 0, size_t(n));
        out += '.';
        out.append(digits, size_t(n), std::string::npos);
    } else if (-6 < n && n <= 0) {
        out += "0.";
        // 0.08 has the digit "8" and n = -1, so one zero goes between the point and the digit.
        out.append(size_t(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'e';
        out += exponent >= 0 ? '+' : '-';
        // Written from the integer, the exponent loses the padding of to_chars: "1e-07" becomes
        // "1e-7".
        out += std::to_string(std::abs(exponent));
    }
}

std::string numberText(double value)
{
    std::string out;
    appendNumberText(out, value);
    return out;
}

QString numberQText(double value)
{
    return QString::fromStdString(numberText(value));
}

QString roundedNumberText(double value, int decimals)
{
    if (!std::isfinite(value))
        return numberQText(value);
    const double scale = std::pow(10.0, decimals);
    // std::round takes halves away from zero: 2.5 with no decimals gives 3, and -2.5 gives -3.
    const double rounded = std::round(value * scale) / scale;
    // A value too large to scale stays as it is; -0.0004 rounds to 0, not "-0".
    return numberQText(std::isfinite(rounded) ? rounded + 0.0 : value);
}

}  // namespace brellow
