#pragma once
#include <array>
#include <string>
#include <string_view>

namespace brellow::server {

// The fields of a stored quote as writeQuote.php receives them, in the order the quote listing
// sends them back after the quote number (the listing's fields 1 to 17). Each is also the name
// of its column in the quotes table.
inline constexpr std::array<std::string_view, 17> quoteFieldNames{
    "ProjectType", "Colors",         "PaperStock", "FinishedSize", "TrimAndBleedNeeded", "AdditionalOperations",
    "Coating",     "ApplyToAll",     "Quantity",   "Pages",        "NumberUp",           "NumberOfSheets",
    "QuotedPrice", "PriceToBill",    "MarkUp",     "BrokerEmail",  "BrokersCustomerEmail"};

using QuoteRecord = std::array<std::string, quoteFieldNames.size()>;

// Quote numbers rise by one per quote stored by this shop; the first is this.
inline constexpr long long firstQuoteNumber = 1000;

struct StoredQuote
{
    long long number = 0;
    long long accountId = 0;
    QuoteRecord record;
};

}  // namespace brellow::server
