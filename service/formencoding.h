#pragma once
#include "service/transport.h"

#include <QByteArray>
#include <QString>

namespace brellow {

// application/x-www-form-urlencoded as the service's scripts decode it: the UTF-8 bytes of the
// text, unreserved characters (letters, digits, "-", ".", "_", "~") as they are, a space as "+",
// every other byte as "%" and two uppercase hex digits. "+", "&", "=" and "%" are therefore
// escaped, so any text survives the round trip.
QByteArray formEncode(const QString& text);

// The whole body: name=value pairs joined by "&", in the given order.
QByteArray formEncode(const FormFields& fields);

// A number as a request variable: the shortest decimal that reads back as the same double.
QString formNumber(double value);

}  // namespace brellow
