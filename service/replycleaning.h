#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace brellow {

// The service's replies are read through a fixed chain of removals applied to the JSON string
// literal of the reply. The chain was tuned to the two reply shapes the service sends (a JSON
// array of one string, and plain text); its quirks on other shapes are part of the protocol and
// kept as they are.

// The reply body as text: UTF-8, invalid sequences replaced.
QString replyText(const QByteArray& body);

// The JSON string literal of text, enclosing quotes included, as JSON.stringify writes it: \" and
// \\, \b \f \n \r \t, other control characters as \u00xx (lowercase hex), everything else as it is.
QString quotedString(const QString& text);

// Deletes the first occurrence of sequence from text, if there is one.
void removeFirst(QString& text, QStringView sequence);

// The standard chain: the quoted-string form, then eleven first-occurrence removals.
QString standardChain(const QString& reply);

// Strip-all: the quoted-string form without any backslash and then without any double quote.
QString stripAll(const QString& reply);

// The readings of record replies take the service's JSON escapes ("\/", "\u00e9", "\u002d", a
// pair for a character past U+FFFF, ...) as the characters they stand for: no removal and no split
// takes an escaped character, so a value reads back as the service stored it, and an escaped "-" or
// "~" never makes a separator. A backslash that starts no escape is a character like any other,
// read as the chain always read it. A reply without escapes reads as the chains alone give it.

// The quote-list reading: steps 1 to 6 of the standard chain on the whole reply's quoted-string
// form, the split on "~~~" into records, in each record six first-occurrence removals
// (backslash; double quote; comma and backslash; two backslashes and a slash; backslash; double
// quote) and the split on "---" into its fields. The piece after a final "~~~" is a record too
// (usually one empty field).
QList<QStringList> quoteListing(const QString& reply);

// The fields of a record reply (the account record of the sign-in): the standard chain and the
// split on "---".
QStringList recordFields(const QString& reply);

// A cleaned record reply split on "---", fields counted from 0.
QStringList splitFields(const QString& cleaned);
// The field at position, or no value when the reply had fewer fields.
std::optional<QString> fieldAt(const QStringList& fields, qsizetype position);

// The two sentinel replies, compared whole and exactly against the cleaned reply.
bool isErrorReply(const QString& cleaned);
bool isSuccessReply(const QString& cleaned);

}  // namespace brellow
