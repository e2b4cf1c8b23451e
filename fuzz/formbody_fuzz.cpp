// The service's URL-encoded form decoding on any body; and for every body it reads, its fields
// encoded again (every byte as %XX) must decode to the same fields.
#include "fuzzsupport.h"

#include "formbody.h"

#include <string>

using namespace brellow::server;

namespace {

std::string percentEncoded(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto fields = decodeFormBody(body);
    if (!fields)
        return 0;
    std::string encoded;
    for (const auto& [name, value] : *fields) {
        if (!encoded.empty())
            encoded += '&';
        encoded += percentEncoded(name) + '=' + percentEncoded(value);
        const FieldLookup found = findField(*fields, name);
        BRELLOW_FUZZ_CHECK(found.repeated != found.value.has_value());
        BRELLOW_FUZZ_CHECK(found.repeated || *found.value == value);
    }
    const auto again = decodeFormBody(encoded);
    BRELLOW_FUZZ_CHECK(again && *again == *fields);
    return 0;
}
