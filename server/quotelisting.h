#pragma once
#include "quoterecord.h"

#include <string>
#include <vector>

namespace brellow::server {

// The quote listing (returnCustomersQuoteDatabase.php): a JSON array of one string holding every
// record followed by "~~~", a record's fields joined by "---": the quote number, then the stored
// fields in the order of quoteFieldNames, each written by jsonText (escaped, separators guarded).
std::string quoteListing(const std::vector<StoredQuote>& quotes);

}  // namespace brellow::server
