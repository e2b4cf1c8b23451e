#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace brellow {

class Screen;
class Store;

// Fields whose texts a save turns into numbers. The empty text keeps its meaning (0); any other
// text must read as a number, or the save is refused: the field restrictions let "1..5" through,
// and a stored NaN would turn every quote it touches into no price, on every installation.

// The first of the fields whose text is no number, or an empty text when all read as numbers.
QString firstFieldNotANumber(const Screen& screen, const QStringList& fields);

// What the screen shows when it refuses a save because of that field's text.
QString notANumberMessage(const QString& typed);

// A table of number fields that one save stores, each field named as its key in the store.
struct NumberTable
{
    enum class Keep { Text, Number };

    explicit NumberTable(QStringList names) : fields(std::move(names)) {}

    QStringList fields;
    // As typed (the calculations convert it where they use it), or as the number it reads as.
    Keep keep = Keep::Number;
    // Where a refused field sits, in the screen's words; the refusal names it before the
    // message ("Flat sheets, range 2 (to): ..."). Without it the message stands alone.
    std::function<QString(const QString& field)> placeOf;
    // The screen's further writes, in the same transaction as the fields.
    std::function<void()> storeMore;
    // The shop's tables upload the settings file after a save; the broker's own settings do not.
    bool upload = true;
    // The text control that shows a refusal (as a warning); a save that goes through hides it.
    QString messageName = QStringLiteral("saveMessage");
};

// Saves the table from the screen's fields into the store, unless a field's text is no number:
// then the message names the first such field and nothing is stored or uploaded. A table that
// uploads saves through saveShopSettings() (shopsettingssave.h), so it may wait for the
// administrator login, and its message then tells how the upload went. Returns whether it saved
// at once.
bool saveNumberTable(Screen& screen, Store& store, const NumberTable& table);

}  // namespace brellow
