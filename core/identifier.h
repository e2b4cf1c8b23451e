#pragma once
#include <QString>

namespace brellow {

// A new identifier: 36 characters, upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12
// joined by hyphens, from the system's cryptographic random source.
QString newIdentifier();

// True for a text of exactly that form (upper-case digits only).
bool isIdentifier(QStringView text);

}  // namespace brellow
