#pragma once
#include "core/dollars.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// Small rules of arithmetic that both calculations share.
namespace brellow::pricing {

inline constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// Sheet sizes are kept in inches; a metric installation's catalogue holds millimetres.
inline constexpr double millimetresPerInch = 25.4;

// The larger of two amounts, NaN when either is: a setting that is no number must not hide
// behind the other term.
inline double largerOf(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return notANumber;
    return a < b ? b : a;
}

// A whole count (pieces across a sheet, press sheets): the value truncated toward zero into a
// 32-bit integer, NaN and the infinities giving 0, as for whole dollars. nullopt when it does not
// fit, which the calculations report as an error rather than wrap.
inline std::optional<std::int32_t> wholeCount(double value)
{
    // The common case without a call: the conversion truncates toward zero like the rule.
    if (value > -2147483649.0 && value < 2147483648.0)
        return static_cast<std::int32_t>(value);
    return wholeDollars(value);
}

// Nearest whole number, halves upward (2.5 gives 3, -2.5 gives -2). floor(x + 0.5) would be wrong
// just below a half, where the addition rounds up.
inline double roundHalfUp(double x)
{
    const double down = std::floor(x);
    return x - down >= 0.5 ? down + 1 : down;
}

// Whether a 64-bit product or sum of counts fits a 32-bit count.
inline bool fitsCount(std::int64_t v)
{
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace brellow::pricing
