/*
 * Loads a named store from the database on its first use and keeps it, so that handles and direct
 * lookups work on the same map.
 */
#include "store/stores.h"

#include "store/storedatabase.h"

namespace brellow {

Stores::Stores(StoreDatabase& database) : m_database(database) {}

// The reference points into m_open and can dangle after another name is inserted; use or copy it
// at once.
const std::shared_ptr<Store::Data>& Stores::dataOf(const QString& name) const
{
    auto it = m_open.find(name);
    if (it == m_open.end()) {
        auto data = std::make_shared<Store::Data>();
        data->name = name;
        data->database = &m_database;
        data->values = m_database.load(name);
        it = m_open.insert(name, std::move(data));
    }
    return it.value();
}

Store Stores::open(const QString& name) { return Store(dataOf(name)); }

const StoredValue* Stores::find(const QString& store, const QString& key) const
{
    const auto& values = dataOf(store)->values;
    const auto it = values.constFind(key);
    return it == values.cend() ? nullptr : &it.value();
}

}  // namespace brellow
