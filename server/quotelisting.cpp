#include "quotelisting.h"

#include <array>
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

// The JSON string literal of text, enclosing quotes included, as the app makes it before it reads
// a reply: only quotes, backslashes and control characters are escaped.
std::string quotedString(std::string_view text)
{
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                appendEscape(out, static_cast<unsigned char>(c));
            else
                out += c;
        }
    }
    out += '"';
    return out;
}

void removeFirst(std::string& text, std::string_view sequence)
{
    const auto at = text.find(sequence);
    if (at != std::string::npos)
        text.erase(at, sequence.size());
}

std::vector<std::string> split(const std::string& text, std::string_view separator)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(separator, from);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(from));
            return pieces;
        }
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

}  // namespace

std::string listingValue(std::string_view value)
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

std::string quoteListing(const std::vector<StoredQuote>& quotes)
{
    std::string out = "[\"";
    for (const StoredQuote& quote : quotes) {
        out += std::to_string(quote.number);
        for (const std::string& value : quote.record)
            out.append("---").append(listingValue(value));
        out += "~~~";
    }
    out += "\"]";
    return out;
}

std::vector<std::string> shownCustomerAddresses(std::string_view listing)
{
    // The app's removals, each of the first occurrence only, in its order.
    static constexpr std::array<std::string_view, 6> wholeReply = {
        "\\\",\\\"", "\\\"]\"", "\"[\\\"", "\\\\/", "\\", "\""};
    static constexpr std::array<std::string_view, 6> eachRecord = {"\\", "\"", ",\\", "\\\\/", "\\", "\""};
    std::string text = quotedString(listing);
    for (std::string_view step : wholeReply)
        removeFirst(text, step);
    std::vector<std::string> addresses;
    for (std::string record : split(text, "~~~")) {
        for (std::string_view step : eachRecord)
            removeFirst(record, step);
        const auto fields = split(record, "---");
        if (fields.size() > quoteFieldNames.size())
            addresses.push_back(fields[quoteFieldNames.size()]);
    }
    return addresses;
}

}  // namespace brellow::server
