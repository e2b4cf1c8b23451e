#pragma once
#include "core/storedvalue.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace brellow {

// The database's file name in the private storage folder.
inline const QString storeDatabaseFileName = QStringLiteral("stores.sqlite");

// The one SQLite file that holds every named store. Each change is committed before the call
// returns, unless a group is open: then the whole group is one transaction, committed when the
// outermost group ends, so a crash keeps all of it or none of it.
//
// A file that cannot be opened is not fatal: isOpen() says so, errorText() says why, and the
// stores then live in memory for the run.
class StoreDatabase
{
public:
    // ReadOnly opens an existing file without changing it in any way (no journal mode, no table,
    // no write): every write then fails. For reading another installation's stores.
    enum class Access { ReadWrite, ReadOnly };
    explicit StoreDatabase(const QString& filePath, Access access = Access::ReadWrite);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    bool isOpen() const;
    // The last failure (opening or writing), for the app to report; never holds a stored value.
    QString errorText() const;

    // Groups nest; only the outermost one opens and commits the transaction.
    void beginGroup();
    void endGroup();
    bool inGroup() const;

    class Group
    {
    public:
        explicit Group(StoreDatabase& db) : m_db(db) { m_db.beginGroup(); }
        ~Group() { m_db.endGroup(); }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        StoreDatabase& m_db;
    };

    // Row access for Stores. Writes return false when the database is closed or the write failed.
    QHash<QString, StoredValue> load(const QString& store);
    bool write(const QString& store, const QString& key, const StoredValue& value);
    bool erase(const QString& store, const QString& key);
    bool eraseAll(const QString& store);

    // Test hook: runs after each row change has been executed, before its commit. Lets a test
    // end the process in the middle of a group.
    void setAfterWriteHook(std::function<void()> hook);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace brellow
