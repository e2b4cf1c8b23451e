#pragma once
#include <QString>
#include <QStringList>

namespace brellow {

// How the shop's notice reply is read. The reply is plain text "number,heading,body"; heading and
// body may carry simple HTML (<br> breaks lines), and a comma ends a field wherever it stands.

// The reply's fields: its JSON string literal, every escaped carriage return (backslash + "r")
// made "<br>", the literal's quotes removed and every escaped double quote shown as the quote it
// was, any raw carriage return made "<br>", split on ",". The quirks on other text are part of
// the protocol: a line feed shows as backslash + "n", a backslash shows doubled.
QStringList noticeFields(const QString& reply);

// The field at position, or the empty text when the reply had fewer fields.
QString noticeField(const QStringList& fields, qsizetype position);

// A whole number as the service writes notice numbers: one or more ASCII digits and nothing
// else (no sign, no spaces, no decimal point).
bool isWholeNumber(QStringView text);

// True when the service's notice number has moved past the last one seen. Two whole numbers
// compare by value, of any length ("10" after "9", "007" the same as "7"); any other pair compares
// as texts, UTF-16 unit by unit ("1.5" below "10", "b" after "a").
bool noticeIsNewer(QStringView lastSeen, QStringView serviceNumber);

}  // namespace brellow
