/*
 * Fills the gaps in a store: sets only those defaults whose key is missing, inside one database
 * group, and reports the keys it set.
 */
#include "settings/storedefaults.h"

#include "store/store.h"
#include "store/storedatabase.h"

namespace brellow {

QStringList writeMissingDefaults(Store& store, const QList<DefaultText>& defaults, StoreDatabase& database)
{
    QStringList written;
    StoreDatabase::Group group(database);
    for (const DefaultText& d : defaults) {
        if (store.contains(d.key))
            continue;
        store.set(d.key, d.text);
        written << d.key;
    }
    store.commit();
    return written;
}

}  // namespace brellow
