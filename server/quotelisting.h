#pragma once
#include "quoterecord.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brellow::server {

// The quote listing (returnCustomersQuoteDatabase.php): a JSON array of one string holding every
// record followed by "~~~", a record's fields joined by "---": the quote number, then the stored
// fields in the order of quoteFieldNames, each written by jsonText (escaped, separators guarded).
std::string quoteListing(const std::vector<StoredQuote>& quotes);

// One quote's record in the listing, "~~~" included.
std::string listingRecord(const StoredQuote& quote);

// The listing written as it is read, so that its whole text is never held however many quotes
// there are: next() gives the opening, then the records of one page of quotes at a time, then the
// closing; joined, the pieces are quoteListing's text. pages(afterNumber) gives the quotes
// numbered after afterNumber, oldest first, at most a page; none at the end.
class ListingStream
{
public:
    using Pages = std::function<std::vector<StoredQuote>(long long afterNumber)>;
    explicit ListingStream(Pages pages);

    // The next piece; no value once the closing was given.
    std::optional<std::string> next();

private:
    enum class Stage { Opening, Records, Done };
    Pages m_pages;
    Stage m_stage = Stage::Opening;
    std::optional<long long> m_after;
};

// Quotes read for the listing at a time: a page of maximum-size records, escaped, stays a few MB.
inline constexpr std::size_t listingPageQuotes = 16;

}  // namespace brellow::server
