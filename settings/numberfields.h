#pragma once
#include <QString>
#include <QStringList>

namespace brellow {

class Screen;

// Fields whose texts a save turns into numbers. The empty text keeps its meaning (0); any other
// text must read as a number, or the save is refused: the field restrictions let "1..5" through,
// and a stored NaN would turn every quote it touches into no price, on every installation.

// The first of the fields whose text is no number, or an empty text when all read as numbers.
QString firstFieldNotANumber(const Screen& screen, const QStringList& fields);

// What the screen shows when it refuses a save because of that field's text.
QString notANumberMessage(const QString& typed);

}  // namespace brellow
