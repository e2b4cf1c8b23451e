#include "quotelisting.h"

#include "jsontext.h"

namespace brellow::server {

std::string quoteListing(const std::vector<StoredQuote>& quotes)
{
    std::string out = "[\"";
    for (const StoredQuote& quote : quotes) {
        out += std::to_string(quote.number);
        for (const std::string& value : quote.record)
            out.append("---").append(jsonText(value));
        out += "~~~";
    }
    out += "\"]";
    return out;
}

}  // namespace brellow::server
