#include "cli/quotecommand.h"

#include "cli/quotejson.h"
#include "cli/quoterequest.h"

namespace brellow {

QuoteCommand::QuoteCommand(const StoreView& stores) : m_tables(readPricingTables(stores)) {}

bool QuoteCommand::quoteLine(QByteArrayView line, std::string& out)
{
    const ParsedLine parsed = m_reader.read(line);
    if (!parsed.request) {
        appendErrorJson(out, parsed.problem);
        return false;
    }
    const QuoteRequest& request = *parsed.request;

    // Most lines bring no settings of their own and price from the tables read at the start; a
    // line that does changes only its keys' fields, in a copy (a key no price reads changes nothing).
    PricingTables ownTables;
    const PricingTables* tables = &m_tables;
    if (!request.settings.isEmpty()) {
        ownTables = m_tables;
        for (const StoreOverride& s : request.settings)
            applySetting(ownTables, s.store, s.key, s.value);
        tables = &ownTables;
    }

    if (const auto* flat = std::get_if<FlatSheetJob>(&request.job))
        appendQuoteJson(out, priceFlatSheet(*flat, flatSheetLayout(*flat, tables->general), *tables));
    else {
        const auto& booklet = std::get<BookletJob>(request.job);
        appendQuoteJson(out, priceBooklet(booklet, bookletCoverSheet(booklet, tables->general), *tables));
    }
    return true;
}

}  // namespace brellow
