#pragma once
#include <cstdint>
#include <optional>

namespace brellow {

// Whole dollars of an amount: truncated toward zero into a 32-bit signed integer. NaN and the
// infinities give 0. An amount whose whole part does not fit gives no value (out of range), so a
// caller can show an error instead of a wrapped number.
std::optional<std::int32_t> wholeDollars(double amount);

}  // namespace brellow
