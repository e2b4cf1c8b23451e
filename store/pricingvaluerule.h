#pragma once
// What a pricing value may be: a mark-up, a cost, a charge, a set-up amount, a range bound or a
// sheet size. Shared by the pricing screens (settings/numberfields.h), which refuse to save
// anything else, and by the service's settings check (server/settingscheck.cpp), which refuses
// to store a settings file carrying anything else. Plain C++: the service has no Qt.
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace brellow::pricingvalue {

// The prices are whole dollars in a 32-bit signed integer (core/dollars.h), and the counts of
// sheets and pieces too: a larger value cannot become a price.
inline constexpr double largest = double(std::numeric_limits<std::int32_t>::max());

enum class Problem {
    none,
    empty,
    notANumber,
    negative,
    tooLarge,
    // A sheet of no width or height holds no piece.
    notAboveZero,
};

enum class Floor {
    zero,       // 0 and more: charges, costs, bounds
    aboveZero,  // more than 0: a stock's width and height
};

namespace detail {

inline constexpr bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

inline constexpr std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace detail

// Why text (UTF-8) is no pricing value, or Problem::none. Numbers read as the app reads stored
// numbers (core/storedvalue.h, textToNumber): a plain decimal with an optional sign and
// exponent, surrounding white space ignored; "Infinity" is too large, "NaN" is no number.
inline Problem problemOf(std::string_view text, Floor floor = Floor::zero)
{
    text = detail::trimmed(text);
    if (text.empty())
        return Problem::empty;
    if (text == "Infinity" || text == "+Infinity")
        return Problem::tooLarge;
    if (text == "-Infinity")
        return Problem::negative;
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!allowed)
            return Problem::notANumber;
    }
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return Problem::notANumber;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (end != text.data() + text.size())
        return Problem::notANumber;
    if (error == std::errc::result_out_of_range) {
        // Well formed but beyond a double: too large, unless its exponent makes it as good as 0.
        const bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
        if (!tiny)
            return negative ? Problem::negative : Problem::tooLarge;
        value = 0;
    } else if (error != std::errc()) {
        return Problem::notANumber;
    }
    if (negative && value > 0)
        return Problem::negative;
    if (value > largest)
        return Problem::tooLarge;
    if (floor == Floor::aboveZero && !(value > 0))
        return Problem::notAboveZero;
    return Problem::none;
}

}  // namespace brellow::pricingvalue
