#pragma once
#include "quoterecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace brellow::server {

// The quote listing (returnCustomersQuoteDatabase.php): a JSON array of one string holding every
// record followed by "~~~", a record's fields joined by "---": the quote number, then the stored
// fields in the order of quoteFieldNames. The string is escaped as JSON with "/" as "\/" and every
// character past ASCII as \uXXXX (lowercase hex; UTF-16 pairs past the BMP).
//
// The app splits the string's text on the separators before anything is unescaped, so a value
// must not be able to join one: a "-" or "~" is written as \u002d or \u007e when it begins or ends
// the value, or stands next to another "-" or "~" or next to a character the app's reading
// removes (" \ , / [ ]). Every other "-" and "~" stays plain, so "john-doe@example.com" reads as
// it is. Split first, then unescape each field, and every value comes back exactly.
std::string quoteListing(const std::vector<StoredQuote>& quotes);

// One value as it stands inside the listing's string (JSON-escaped, separators guarded).
std::string listingValue(std::string_view value);

// The customer addresses (field 17) of a listing as the app shows them: its quote-list reading,
// that is the JSON string literal of the reply, the first six removals of its reply chain, the
// split on "~~~", the six removals of each record and the split on "---". Records without a
// field 17 give nothing.
std::vector<std::string> shownCustomerAddresses(std::string_view listing);

}  // namespace brellow::server
