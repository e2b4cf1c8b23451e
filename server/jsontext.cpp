#include "jsontext.h"

#include <cstdio>

namespace brellow::server {

namespace {

// unit is one UTF-16 code unit (below 0x10000).
void appendEscape(std::string& out, unsigned unit)
{
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\u%04x", unit & 0xFFFFu);
    out += escape;
}

// Characters the app's reading may delete, which could bring a "-" or "~" next to a separator.
bool guardsSeparators(char c)
{
    switch (c) {
    case '-': case '~': case '"': case '\\': case ',': case '/': case '[': case ']': return true;
    default: return false;
    }
}

// The code point that starts at text[i] (valid UTF-8, as every stored value is) and its length.
char32_t codePoint(std::string_view text, std::size_t i, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t point = 0;
    if (lead < 0xE0) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead < 0xF0) {
        length = 3;
        point = lead & 0x0F;
    } else {
        length = 4;
        point = lead & 0x07;
    }
    // A value cut short is not expected; what is there is taken, and nothing past the end read.
    if (length > text.size() - i)
        length = text.size() - i;
    for (std::size_t k = 1; k < length; ++k)
        point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return point;
}

}  // namespace

std::string jsonText(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '-' || c == '~') {
            const bool guarded = i == 0 || i + 1 == value.size() || guardsSeparators(value[i - 1])
                                 || guardsSeparators(value[i + 1]);
            if (guarded)
                appendEscape(out, byte);
            else
                out += c;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                appendEscape(out, byte);
            } else if (byte < 0x80) {
                out += c;
            } else {
                std::size_t length = 1;
                const char32_t point = codePoint(value, i, length);
                if (point >= 0x10000) {
                    const char32_t rest = point - 0x10000;
                    appendEscape(out, 0xD800 + static_cast<unsigned>(rest >> 10));
                    appendEscape(out, 0xDC00 + static_cast<unsigned>(rest & 0x3FF));
                } else {
                    appendEscape(out, static_cast<unsigned>(point));
                }
                i += length - 1;
            }
        }
    }
    return out;
}

}  // namespace brellow::server
