/*
 * Cuts an amount to whole dollars, testing the range only after truncation, so 2147483647.9 still
 * gives 2147483647.
 */
#include "core/dollars.h"

#include <cmath>

namespace brellow {

std::optional<std::int32_t> wholeDollars(double amount)
{
    // NaN must leave here: both range comparisons below are false for it, and the cast would be
    // undefined.
    if (std::isnan(amount) || std::isinf(amount))
        return 0;
    const double whole = std::trunc(amount);
    if (whole < -2147483648.0 || whole > 2147483647.0)
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

}  // namespace brellow
