#pragma once
#include "cli/quoterequest.h"
#include "quoting/pricingtables.h"
#include "store/storeview.h"

#include <QByteArrayView>
#include <string>

namespace brellow {

// The work of brellow-quote on one input line: read the job, price it against the pricing
// stores (with the line's own settings laid over them), and write its output line.
class QuoteCommand
{
public:
    // The stores' tables are read here, once: later changes to the stores do not reach the command.
    explicit QuoteCommand(const StoreView& stores);

    // Appends exactly one line to out; false when it is an error object instead of a quote.
    bool quoteLine(QByteArrayView line, std::string& out);

private:
    PricingTables m_tables;
    QuoteRequestReader m_reader;
};

}  // namespace brellow
