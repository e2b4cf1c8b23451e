#include "core/storedvalue.h"

#include "core/numbertext.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace brellow {

double textToNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    if (text == u"Infinity" || text == u"+Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == u"-Infinity")
        return -std::numeric_limits<double>::infinity();

    // Only the characters of a plain decimal may appear; from_chars would also take "inf", "nan"
    // and hexadecimal forms, which are not numbers here.
    char buf[128] = {};  // zeroed: the compiler cannot see that the text is not empty here
    if (text.size() >= qsizetype(sizeof buf))
        return std::numeric_limits<double>::quiet_NaN();
    qsizetype n = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= '0' && u <= '9') || u == '.' || u == 'e' || u == 'E' || u == '+' || u == '-';
        if (!allowed)
            return std::numeric_limits<double>::quiet_NaN();
        buf[n++] = char(u);
    }
    const char* begin = buf;
    const char* end = buf + n;
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    // A sign must be followed by a digit or a point, not by another sign.
    if (begin == end || *begin == '+' || *begin == '-')
        return std::numeric_limits<double>::quiet_NaN();
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ptr != end) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (ec == std::errc::result_out_of_range) {
        // Well formed but beyond a double: strtod gives the infinity or the zero it rounds to.
        buf[n] = '\0';
        value = std::strtod(begin, nullptr);
    } else if (ec != std::errc()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return negative ? -value : value;
}

double toNumber(const StoredValue& value)
{
    if (const auto* d = std::get_if<double>(&value))
        return *d;
    if (const auto* s = std::get_if<QString>(&value))
        return textToNumber(*s);
    if (const auto* l = std::get_if<QStringList>(&value))
        return textToNumber(l->join(u','));
    return std::numeric_limits<double>::quiet_NaN();
}

QString toText(const StoredValue& value)
{
    if (const auto* s = std::get_if<QString>(&value))
        return *s;
    if (const auto* d = std::get_if<double>(&value))
        return numberQText(*d);
    if (const auto* l = std::get_if<QStringList>(&value))
        return l->join(u',');
    return QStringLiteral("undefined");
}

bool isText(const StoredValue& value, QStringView text)
{
    const auto* s = std::get_if<QString>(&value);
    return s && *s == text;
}

}  // namespace brellow
