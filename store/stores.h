#pragma once
#include "store/store.h"
#include "store/storeview.h"

#include <QHash>
#include <memory>

namespace brellow {

class StoreDatabase;

// The registry of named stores over one database. A store is read from the database the first
// time it is opened; after that every handle of the name shares the same map. The database must
// outlive the registry and its handles.
class Stores final : public StoreView
{
public:
    explicit Stores(StoreDatabase& database);

    Store open(const QString& name);
    StoreDatabase& database() { return m_database; }

    const StoredValue* find(const QString& store, const QString& key) const override;

private:
    const std::shared_ptr<Store::Data>& dataOf(const QString& name) const;

    StoreDatabase& m_database;
    mutable QHash<QString, std::shared_ptr<Store::Data>> m_open;
};

}  // namespace brellow
