/*
 * Writes stored quotes as the listing's one-string JSON array, either whole with quoteListing or
 * piece by piece with ListingStream. Both build on listingRecord and the same opening and closing,
 * which keeps their text identical.
 */
#include "quotelisting.h"

#include "jsontext.h"

#include <limits>

namespace brellow::server {

namespace {

constexpr std::string_view opening = "[\"";
constexpr std::string_view closing = "\"]";

}  // namespace

std::string listingRecord(const StoredQuote& quote)
{
    std::string out = std::to_string(quote.number);
    for (const std::string& value : quote.record)
        out.append("---").append(jsonText(value));
    out += "~~~";
    return out;
}

std::string quoteListing(const std::vector<StoredQuote>& quotes)
{
    std::string out(opening);
    for (const StoredQuote& quote : quotes)
        out += listingRecord(quote);
    out += closing;
    return out;
}

ListingStream::ListingStream(Pages pages) : m_pages(std::move(pages)) {}

std::optional<std::string> ListingStream::next()
{
    switch (m_stage) {
    case Stage::Opening: m_stage = Stage::Records; return std::string(opening);
    case Stage::Records: {
        // Before the first page m_after is empty, so the smallest number is passed to start from
        // the oldest quote.
        const auto page = m_pages(m_after.value_or(std::numeric_limits<long long>::min()));
        // Only an empty page ends the listing; a short one leads to another read.
        if (page.empty()) {
            m_stage = Stage::Done;
            return std::string(closing);
        }
        std::string out;
        for (const StoredQuote& quote : page)
            out += listingRecord(quote);
        m_after = page.back().number;
        return out;
    }
    case Stage::Done: break;
    }
    return std::nullopt;
}

}  // namespace brellow::server
