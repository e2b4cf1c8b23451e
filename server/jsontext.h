#pragma once
#include <string>
#include <string_view>

namespace brellow::server {

// A stored value as it stands inside the JSON string of a record reply (the quote listing, the
// sign-in's account record), escaped as the shop's service escapes its JSON: " and \ and control
// characters, "/" as "\/", every character past ASCII as \uXXXX (lowercase hex; UTF-16 pairs past
// the BMP). value must be valid UTF-8.
//
// Readers split the string's text on the separators "---" and "~~~" before anything is unescaped,
// so a value must not be able to join one: a "-" or "~" is written as \u002d or \u007e when it
// begins or ends the value, or stands next to another "-" or "~" or next to a character the app's
// reading removes (" \ , / [ ]). Every other "-" and "~" stays plain, so "john-doe@example.com"
// reads as it is. Split first, then unescape each field, and every value comes back exactly.
std::string jsonText(std::string_view value);

}  // namespace brellow::server
