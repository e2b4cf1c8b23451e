#include "settings/numberfields.h"

#include "core/storedvalue.h"
#include "settings/shopsettingssave.h"
#include "store/store.h"
#include "store/storedatabase.h"
#include "ui/appcontext.h"
#include "ui/screen.h"

#include <cmath>

namespace brellow {

QString firstFieldNotANumber(const Screen& screen, const QStringList& fields)
{
    for (const QString& name : fields) {
        const QString& text = screen.at(name).text();
        if (std::isnan(textToNumber(text)))
            return name;
    }
    return {};
}

QString notANumberMessage(const QString& typed)
{
    return QStringLiteral("\u201C") + typed + QStringLiteral("\u201D is not a number. Nothing was saved.");
}

bool saveNumberTable(Screen& screen, Store& store, const NumberTable& table)
{
    Control& message = screen.at(table.messageName);
    const QString refused = firstFieldNotANumber(screen, table.fields);
    if (!refused.isEmpty()) {
        const QString why = notANumberMessage(screen.at(refused).text());
        message.setText(table.placeOf ? table.placeOf(refused) + QStringLiteral(": ") + why : why);
        message.setWarning(true);
        message.setVisible(true);
        return false;
    }
    message.setVisible(false);

    // After the administrator login when the credentials are not held; the dialog takes every
    // touch meanwhile, so the fields still hold what Save was pressed on.
    auto write = [&screen, store, table]() mutable {
        StoreDatabase::Group group(screen.context().database());
        for (const QString& name : table.fields) {
            const QString& text = screen.at(name).text();
            if (table.keep == NumberTable::Keep::Number)
                store.set(name, textToNumber(text));
            else
                store.set(name, text);
        }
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
