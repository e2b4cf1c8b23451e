#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brellow::server {

using FormField = std::pair<std::string, std::string>;

// An application/x-www-form-urlencoded body, decoded: pairs split at "&", name and value at the
// first "=" (a value may hold more), "+" read as a space and "%" with two hex digits as that byte;
// empty pairs are skipped. A "%" without two hex digits after it makes the body unreadable (no
// value): a client that sends one has not encoded its text, and guessing would change a value.
// cpp-httplib's own parser is not used for the service's forms because it cuts a value at its last
// "=" and drops repeated pairs.
std::optional<std::vector<FormField>> decodeFormBody(std::string_view body);

// How a form holds one field: not at all, once with its value, or more than once.
struct FieldLookup
{
    std::optional<std::string> value;
    bool repeated = false;
};
FieldLookup findField(const std::vector<FormField>& fields, std::string_view name);

}  // namespace brellow::server
