#pragma once
#include "quoting/booklet/bookletpricing.h"
#include "quoting/flat/flatpricing.h"

#include <QString>
#include <string>

namespace brellow {

// One output line of brellow-quote, appended to out with its line feed. Numbers are written in
// their shortest round-trip form; a value JSON has no number for (NaN, an infinity) is written as
// its text "NaN", "Infinity" or "-Infinity". A text the screen would leave unchanged is null.
void appendQuoteJson(std::string& out, const FlatSheetQuote& quote);
void appendQuoteJson(std::string& out, const BookletQuote& quote);
void appendErrorJson(std::string& out, const QString& problem);

// A JSON string literal of the text, quotes included.
void appendJsonString(std::string& out, const QString& text);

}  // namespace brellow
