#pragma once
#include "quoting/email/quotedocument.h"

namespace brellow {

struct FlatJobValues;

// The flat-sheet job as the quote e-mail describes it: the record's project fields and the
// document's lines, from the job's values as they stand. emailPaperName is the stock's name as
// the document writes it ("#" read out as "lb."); the record keeps the name as stored.
QuoteProject flatQuoteProject(const FlatJobValues& job, const QString& emailPaperName);

}  // namespace brellow
