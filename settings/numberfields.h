#pragma once
#include "store/pricingvaluerule.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace brellow {

class Screen;
class Store;

// The pricing screens' number fields. A save stores them only when every one holds a pricing value
// (store/pricingvaluerule.h): a number from 0 to the largest the prices can carry, a stock's sizes
// above 0. The field restrictions let "1..5" through; an empty field, a negative or an absurd
// value would be stored, uploaded and priced on every installation.

// One field of a save: its control's name, how the refusal names it, and the least it may hold.
struct PricingField
{
    QString name;
    QString label;
    pricingvalue::Floor floor = pricingvalue::Floor::zero;
};

// The first field that holds no pricing value, or none.
const PricingField* firstRefusedField(const Screen& screen, const QList<PricingField>& fields);

// What the screen shows when it refuses a save because the field holds `typed`.
QString pricingValueMessage(const QString& label, pricingvalue::Problem problem, const QString& typed);
// The same for the field of the screen.
QString refusalMessage(const Screen& screen, const PricingField& field);

// Said when a "-" typed into a pricing field is dropped.
inline const QString negativeSignText = QStringLiteral("Prices and sizes cannot be negative");

// Makes the fields take the digits and the point, and a typed "-" dropped with negativeSignText
// shown in the screen's text control `messageName` (as a warning) instead of silently, until the
// next save shows its own outcome. It takes the screen's key releases anywhere: `onEdit`, the
// screen's own handling of an edit, runs first.
void guardPricingFields(Screen& screen, const QStringList& fields, const QString& messageName,
                        std::function<void()> onEdit);

// A table of number fields that one save stores, each field named as its key in the store.
struct NumberTable
{
    enum class Keep { Text, Number };

    explicit NumberTable(QList<PricingField> fields) : fields(std::move(fields)) {}

    QList<PricingField> fields;
    // As typed (the calculations convert it where they use it), or as the number it reads as.
    Keep keep = Keep::Number;
    // The screen's further writes, in the same transaction as the fields.
    std::function<void()> storeMore;
    // The shop's tables upload the settings file after a save; the broker's own settings do not.
    bool upload = true;
    // The text control that shows a refusal (as a warning); a save that goes through hides it.
    QString messageName = QStringLiteral("saveMessage");
};

// Saves the table from the screen's fields into the store, unless a field holds no pricing value:
// then the message names the first such field and nothing is stored or uploaded. A table that
// uploads saves through saveShopSettings() (shopsettingssave.h), so it may wait for the
// administrator login, and its message then tells how the upload went. Returns whether it saved
// at once.
bool saveNumberTable(Screen& screen, Store& store, const NumberTable& table);

}  // namespace brellow
