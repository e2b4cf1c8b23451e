#pragma once
#include <QString>
#include <QStringList>
#include <variant>

namespace brellow {

// A value as a settings store holds it: absent (never written), a text, a number or a list of
// texts. The type is the one that was written and survives a restart.
using StoredValue = std::variant<std::monostate, QString, double, QStringList>;

inline bool isAbsent(const StoredValue& v) { return std::holds_alternative<std::monostate>(v); }

// Number of a text as the calculations read it: surrounding white space ignored, the empty text
// gives 0, a decimal ("75", ".21", "1e3", "-2") gives its value, "Infinity"/"-Infinity"/"NaN" their
// value, and anything else ("1..5", "12 in", "0x10") NaN.
double textToNumber(QStringView text);

// Number of a stored value: a number is itself, a text as above, a list through its text form, and
// an absent value NaN.
double toNumber(const StoredValue& value);

// Text of a stored value: a text is itself, a number its shortest decimal, a list its texts joined
// by ","; an absent value reads "undefined", as the screens show a missing key.
QString toText(const StoredValue& value);

// True when the value is the given text exactly (an absent value equals no text; flags are texts).
bool isText(const StoredValue& value, QStringView text);

}  // namespace brellow
