#pragma once
#include "quoting/booklet/bookletpricing.h"
#include "quoting/flat/flatpricing.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>
#include <variant>

namespace brellow {

// One store value that a job line sets for itself ("settings" of the line).
struct StoreOverride
{
    QString store;
    QString key;
    StoredValue value;  // absent: the key reads as missing
};

// A job line of brellow-quote, read.
struct QuoteRequest
{
    std::variant<FlatSheetJob, BookletJob> job;
    QList<StoreOverride> settings;
};

// The outcome of reading one line: a request, or the problem that names why there is none.
struct ParsedLine
{
    std::optional<QuoteRequest> request;
    QString problem;
};

// Reads JSON lines: {"job":"flat"|"booklet", the job's fields, optional "settings"}. One reader
// keeps its buffers from line to line; it is not for use from two threads at once.
class QuoteRequestReader
{
public:
    QuoteRequestReader();
    ~QuoteRequestReader();
    QuoteRequestReader(const QuoteRequestReader&) = delete;
    QuoteRequestReader& operator=(const QuoteRequestReader&) = delete;

    ParsedLine read(QByteArrayView line);

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
};

// One line with a reader of its own.
ParsedLine parseQuoteRequest(QByteArrayView line);

}  // namespace brellow
