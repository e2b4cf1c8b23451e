/*
 * Turns a priced quote, or a problem text, into one line of JSON by appending pieces to the
 * caller's string. Both quote overloads start with appendCommon, which opens the object and writes
 * the shared fields but leaves it open, so each overload adds what is its own and then closes the
 * line. Nothing here clears out, so several lines can gather in one buffer.
 */
#include "cli/quotejson.h"

#include "core/numbertext.h"

#include <charconv>
#include <cmath>

namespace brellow {

namespace {

void appendInteger(std::string& out, std::int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code is not looked at.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void appendNumber(std::string& out, double value)
{
    if (std::isfinite(value)) {
        appendNumberText(out, value);
        return;
    }
    out += '"';
    appendNumberText(out, value);
    out += '"';
}

// The key is copied without escaping, so it must hold no quote, backslash or control character;
// the callers here pass fixed names.
void appendKey(std::string& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

// The fields both kinds of quote share, in output order.
template<typename Quote>
void appendCommon(std::string& out, const Quote& q, const std::optional<std::int32_t>& profit)
{
    out += '{';
    appendKey(out, "numberOut");
    appendInteger(out, q.numberOut);
    out += ',';
    appendKey(out, "sheetsRequired");
    appendJsonString(out, q.sheetsRequired);
    out += ',';
    appendKey(out, "Quote");
    appendInteger(out, q.Quote);
    out += ',';
    appendKey(out, "finalQuote");
    appendInteger(out, q.finalQuote);
    out += ',';
    appendKey(out, "profit");
    if (profit)
        appendInteger(out, *profit);
    else
        out += "null";
    out += ',';
    // This key differs from "finalQuote" above only in its first letter: that one is an integer,
    // this one a text. A consumer has to match keys by case.
    appendKey(out, "FinalQuote");
    appendJsonString(out, q.FinalQuote);
    out += ',';
    appendKey(out, "pricePerSheet");
    if (q.pricePerSheet)
        appendJsonString(out, *q.pricePerSheet);
    else
        out += "null";
    out += ',';
    appendKey(out, "AOArray");
    out += '[';
    for (qsizetype i = 0; i < q.AOArray.size(); ++i) {
        // The comma goes before each element but the first, so an empty list comes out as [].
        if (i > 0)
            out += ',';
        appendJsonString(out, q.AOArray[i]);
    }
    out += "],";
    appendKey(out, "UpChargeSetup");
    appendNumber(out, q.UpChargeSetup);
}

}  // namespace

void appendJsonString(std::string& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char ch : utf8) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative: it would pass the c < 0x20
        // test below and index hex out of bounds. As unsigned it is 195 and is copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

void appendQuoteJson(std::string& out, const FlatSheetQuote& quote)
{
    appendCommon(out, quote, quote.profit);
    out += "}\n";
}

void appendQuoteJson(std::string& out, const BookletQuote& quote)
{
    appendCommon(out, quote, std::optional<std::int32_t>(quote.profit));
    out += ',';
    appendKey(out, "totalCoverCost");
    appendNumber(out, quote.totalCoverCost);
    out += ',';
    appendKey(out, "totalInsideCost");
    appendNumber(out, quote.totalInsideCost);
    out += "}\n";
}

void appendErrorJson(std::string& out, const QString& problem)
{
    out += "{\"error\":";
    appendJsonString(out, problem);
    out += "}\n";
}

}  // namespace brellow
