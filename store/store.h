#pragma once
#include "core/storedvalue.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace brellow {

class StoreDatabase;

// A handle to one named store; cheap to copy. Every handle of one name shares one map, so a
// write through one is seen at once through all. Reads come from memory; writes go through to
// the database and are committed before set() returns (or with the enclosing group).
class Store
{
public:
    // A handle of no registry: its own empty map, never saved. Useful as a member default.
    Store();

    const QString& name() const;

    StoredValue get(const QString& key) const;
    // Pointer into the map, valid until the next write to this store; nullptr when absent.
    const StoredValue* find(const QString& key) const;
    bool contains(const QString& key) const;
    // Keys in a fixed order (sorted), so whatever lists them does so the same way every time.
    QStringList keys() const;
    qsizetype size() const;

    // Setting an absent value removes the key.
    void set(const QString& key, StoredValue value);
    void remove(const QString& key);
    // Removes every key, in one operation.
    void clear();
    // Every write is already committed; kept so callers can say where a save ends.
    void commit() {}

private:
    friend class Stores;
    struct Data
    {
        QString name;
        StoreDatabase* database = nullptr;
        QHash<QString, StoredValue> values;
    };
    explicit Store(std::shared_ptr<Data> data) : m_data(std::move(data)) {}

    std::shared_ptr<Data> m_data;
};

}  // namespace brellow
