#pragma once
// A stored value checked for its kind as well as its content: a number saved as text (or the
// reverse) reads back the same through the conversions but is a different record.
#include "core/storedvalue.h"

#include <QtTest>

namespace brellow::test {

// The stored value must be this text, as a text.
inline void verifyText(const StoredValue& value, const QString& text)
{
    QVERIFY2(std::holds_alternative<QString>(value), "not stored as text");
    QCOMPARE(std::get<QString>(value), text);
}

// The stored value must be this number, as a number.
inline void verifyNumber(const StoredValue& value, double number)
{
    QVERIFY2(std::holds_alternative<double>(value), "not stored as a number");
    QCOMPARE(std::get<double>(value), number);
}

}  // namespace brellow::test
