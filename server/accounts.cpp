/*
 * Builds the key an account is found by, checks submitted values and writes the sign-in's answer.
 * signInReply puts accountRecord's text between quotes unchanged, so the answer stays valid JSON
 * only while each field goes through jsonText.
 */
#include "accounts.h"

#include "jsontext.h"

#include <array>

namespace brellow::server {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string accountKey(std::string_view email)
{
    while (!email.empty() && isSpace(email.front()))
        email.remove_prefix(1);
    while (!email.empty() && isSpace(email.back()))
        email.remove_suffix(1);
    std::string key(email);
    // Only A to Z change; the bytes of multi-byte UTF-8 characters are all 0x80 or above and stay
    // as they are.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t point = 0;
        // The smallest point that needs this length: C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text stops here, before the loop could read past
        // it.
        if (text.size() - i < length)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and points past Unicode's end are not text.
        if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

bool isRecordValue(std::string_view value)
{
    // The size is compared first, so an overlong value is refused without being scanned.
    return value.size() <= maxAccountValueBytes && isValidUtf8(value);
}

bool isAcceptablePassword(std::string_view password)
{
    return !password.empty() && password.size() <= maxAccountValueBytes;
}

std::string accountRecord(const Account& account)
{
    // Fields are told apart by position alone; the nullptr holds the ninth place empty so that the
    // name stays tenth.
    const std::array<const std::string*, 10> fields = {
        &account.email,   &account.company, &account.address, &account.city, &account.state,
        &account.country, &account.zip,     &account.phone,   nullptr,       &account.name};
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += "---";
        if (fields[i])
            record += jsonText(*fields[i]);
    }
    return record;
}

std::string signInReply(const Account* account)
{
    return "[\"" + (account ? accountRecord(*account) : std::string("Error")) + "\"]";
}

}  // namespace brellow::server
