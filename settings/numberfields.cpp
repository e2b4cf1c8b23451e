/*
 * Checks, guards and stores the number fields of a screen, which are looked up by control name.
 * While the user types, the guard strips minus signs; at a save, the fields are checked in list
 * order and the first bad one stops everything before a write. Only then are the values written,
 * either at once or through the upload path, which may run the write later.
 */
#include "settings/numberfields.h"

#include "core/storedvalue.h"
#include "settings/shopsettingssave.h"
#include "store/store.h"
#include "store/storedatabase.h"
#include "ui/appcontext.h"
#include "ui/screen.h"

namespace brellow {

namespace {

pricingvalue::Problem problemOf(const QString& text, pricingvalue::Floor floor)
{
    return pricingvalue::problemOf(text.toUtf8().toStdString(), floor);
}

QString quoted(const QString& typed) { return QStringLiteral("\u201C") + typed + QStringLiteral("\u201D"); }

void showWarning(Control& message, const QString& text)
{
    message.setText(text);
    message.setWarning(true);
    message.setVisible(true);
    message.setOpacity(1);
}

}  // namespace

// The result points into the list passed in, so it is good only while that list lives unchanged.
// Null means that all fields passed.
const PricingField* firstRefusedField(const Screen& screen, const QList<PricingField>& fields)
{
    for (const PricingField& field : fields)
        if (problemOf(screen.at(field.name).text(), field.floor) != pricingvalue::Problem::none)
            return &field;
    return nullptr;
}

// Label "Mark-up" with "1..5" and notANumber gives: Mark-up: “1..5” is not a number. Nothing was
// saved. Problem::none gives an empty text.
QString pricingValueMessage(const QString& label, pricingvalue::Problem problem, const QString& typed)
{
    using pricingvalue::Problem;
    QString why;
    switch (problem) {
    case Problem::none:
        return {};
    case Problem::empty:
        why = QStringLiteral("enter a number");
        break;
    case Problem::notANumber:
        why = quoted(typed) + QStringLiteral(" is not a number");
        break;
    case Problem::negative:
        why = negativeSignText;
        break;
    case Problem::tooLarge:
        // The field shows the figure; a long one would not leave room for the reason.
        why = QStringLiteral("more than a price can hold (at most ") + QString::number(qint64(pricingvalue::largest))
              + QStringLiteral(")");
        break;
    case Problem::notAboveZero:
        why = QStringLiteral("a sheet needs a size above 0");
        break;
    }
    return label + QStringLiteral(": ") + why + QStringLiteral(". Nothing was saved.");
}

QString refusalMessage(const Screen& screen, const PricingField& field)
{
    const QString& typed = screen.at(field.name).text();
    return pricingValueMessage(field.label, problemOf(typed, field.floor), typed);
}

void guardPricingFields(Screen& screen, const QStringList& fields, const QString& messageName,
                        std::function<void()> onEdit)
{
    for (const QString& name : fields)
        screen.at(name).setRestrict(QStringLiteral(".0-9\\-"));
    // A "-" can only be in the field just typed into: every earlier one was taken out at once. The
    // reason stays while the digits after the "-" are typed, until a save says something else.
    screen.on(QString(), Screen::Event::KeyRelease, [&screen, fields, messageName, onEdit = std::move(onEdit)] {
        // Looked up before onEdit runs, because onEdit may hide the message and the reason would
        // then be lost at the next digit. A message at opacity 0 counts as gone.
        const Control& message = screen.at(messageName);
        bool explain = message.isVisible() && message.opacity() > 0 && message.text() == negativeSignText;
        for (const QString& name : fields) {
            Control& field = screen.at(name);
            if (field.text().contains(u'-')) {
                // Only the sign goes: "1-5" becomes "15", and the digits stay for the user to
                // correct.
                field.setText(QString(field.text()).remove(u'-'));
                explain = true;
            }
        }
        if (onEdit)
            onEdit();
        // Has to follow onEdit, which would otherwise hide the warning just shown.
        if (explain)
            showWarning(screen.at(messageName), negativeSignText);
    });
}

bool saveNumberTable(Screen& screen, Store& store, const NumberTable& table)
{
    Control& message = screen.at(table.messageName);
    if (const PricingField* refused = firstRefusedField(screen, table.fields)) {
        showWarning(message, refusalMessage(screen, *refused));
        return false;
    }
    message.setVisible(false);

    // After the administrator login when the credentials are not held; the dialog takes every
    // touch meanwhile, so the fields still hold what Save was pressed on.
    auto write = [&screen, store, table]() mutable {
        // The group lasts until the end of the lambda, so the fields, storeMore and the commit
        // fall inside it. The texts are read when this runs, not when Save was pressed.
        StoreDatabase::Group group(screen.context().database());
        for (const PricingField& field : table.fields) {
            const QString& text = screen.at(field.name).text();
            if (table.keep == NumberTable::Keep::Number)
                store.set(field.name, textToNumber(text));
            else
                store.set(field.name, text);
        }
        // With upload on, this may run after the caller has returned, so a storeMore that refers
        // to the caller's local variables fits only a table with upload off.
        if (table.storeMore)
            table.storeMore();
        store.commit();
    };
    if (table.upload)
        return saveShopSettings(screen, table.messageName, std::move(write));
    write();
    return true;
}

}  // namespace brellow
