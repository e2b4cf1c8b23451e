/*
 * Decodes a URL-encoded form body into name and value pairs, kept in order with duplicates, and
 * looks up one field by name. The body is split at '&' and '=' before decoding, so an escaped %26
 * or %3D stays part of the data. One malformed escape rejects the whole body.
 */
#include "formbody.h"

namespace brellow::server {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> decodePart(std::string_view part)
{
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the part: "%41" gives 4 * 16 + 1 = 65, 'A', while "%4"
            // is refused.
            const int high = i + 2 < part.size() ? hexValue(part[i + 1]) : -1;
            const int low = high >= 0 ? hexValue(part[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::vector<FormField>> decodeFormBody(std::string_view body)
{
    std::vector<FormField> fields;
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        const std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (pair.empty())
            continue;
        const std::size_t eq = pair.find('=');
        auto name = decodePart(pair.substr(0, eq));
        // Only the first '=' separates: "a=b=c" has the value "b=c", and "a" alone has an empty
        // one.
        auto value = decodePart(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
        if (!name || !value)
            return std::nullopt;
        fields.emplace_back(std::move(*name), std::move(*value));
    }
    return fields;
}

FieldLookup findField(const std::vector<FormField>& fields, std::string_view name)
{
    FieldLookup found;
    for (const auto& [fieldName, value] : fields) {
        if (fieldName != name)
            continue;
        // A second match clears the value, so a repeated field yields neither.
        if (found.value) {
            found.repeated = true;
            found.value.reset();
            return found;
        }
        found.value = value;
    }
    return found;
}

}  // namespace brellow::server
