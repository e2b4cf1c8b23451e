/*
 * Answers reads from an in-memory map and passes each change to the database first, when the store
 * has one, then to the map. Copied handles point at one data block, so a change made through any
 * of them shows in the others. A handle made without a registry has no database and works on its
 * map alone.
 */
#include "store/store.h"

#include "store/storedatabase.h"

#include <algorithm>

namespace brellow {

Store::Store() : m_data(std::make_shared<Data>()) {}

const QString& Store::name() const { return m_data->name; }

StoredValue Store::get(const QString& key) const
{
    const StoredValue* v = find(key);
    return v ? *v : StoredValue{};
}

const StoredValue* Store::find(const QString& key) const
{
    // constFind does not detach the hash, so the pointer handed out refers to the map itself.
    const auto it = m_data->values.constFind(key);
    return it == m_data->values.cend() ? nullptr : &it.value();
}

bool Store::contains(const QString& key) const { return m_data->values.contains(key); }

QStringList Store::keys() const
{
    QStringList keys = m_data->values.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

qsizetype Store::size() const { return m_data->values.size(); }

void Store::set(const QString& key, StoredValue value)
{
    if (isAbsent(value)) {
        remove(key);
        return;
    }
    // The map changes even if the disk write fails, so the run goes on with what was set; the
    // database reports the failure.
    if (m_data->database)
        m_data->database->write(m_data->name, key, value);
    // Moved only here, after the database has read the value.
    m_data->values.insert(key, std::move(value));
}

void Store::remove(const QString& key)
{
    if (m_data->database)
        m_data->database->erase(m_data->name, key);
    m_data->values.remove(key);
}

void Store::clear()
{
    if (m_data->database)
        m_data->database->eraseAll(m_data->name);
    m_data->values.clear();
}

}  // namespace brellow
