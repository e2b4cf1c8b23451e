/*
 * Builds the pricing stores for a run from one of three origins and hands each out in the same
 * form, a MemoryStoreView. The defaults fill that view directly, while a settings file or an
 * installation goes through a StoreDatabase and the Stores on top of it. These are made in that
 * order, and as members they are destroyed in reverse, so nothing outlives what it was built on. A
 * failure returns null with the reason in problem, which must therefore point to a string.
 */
#include "cli/pricingsource.h"

#include "quoting/pricingtables.h"
#include "store/settingsfile.h"
#include "store/storedatabase.h"
#include "store/stores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace brellow {

// Defined here and not in the header, where StoreDatabase and Stores are only declared: the
// unique_ptr members need the complete types to delete them.
PricingSource::PricingSource() = default;
PricingSource::~PricingSource() = default;

std::unique_ptr<PricingSource> PricingSource::defaults()
{
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<PricingSource> source(new PricingSource);
    source->m_view = std::make_unique<MemoryStoreView>(pricingDefaults());
    return source;
}

std::unique_ptr<PricingSource> PricingSource::settingsFile(const QString& path, QString* problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    // One byte more than the limit is enough to show that a file is too large, without reading all
    // of it.
    const QByteArray bytes = file.read(maxSettingsFileBytes + 1);
    QString why;
    const std::optional<SettingsDocument> document = parseSettingsFile(bytes, &why);
    if (!document) {
        *problem = QStringLiteral("%1 is not a settings file: %2").arg(path, why);
        return nullptr;
    }

    std::unique_ptr<PricingSource> source(new PricingSource);
    // Installed exactly as the app installs a downloaded file, into stores that live in memory.
    source->m_database = std::make_unique<StoreDatabase>(QStringLiteral(":memory:"));
    if (!source->m_database->isOpen()) {
        *problem = QStringLiteral("cannot hold the settings in memory: %1").arg(source->m_database->errorText());
        return nullptr;
    }
    source->m_stores = std::make_unique<Stores>(*source->m_database);
    installSettings(*document, *source->m_stores);
    source->m_view = std::make_unique<MemoryStoreView>(source->m_stores.get());
    addDefaults(*source->m_view, generalSettingsStore);
    return source;
}

std::unique_ptr<PricingSource> PricingSource::storeFolder(const QString& folder, QString* problem)
{
    const QString path = QDir(folder).filePath(storeDatabaseFileName);
    if (!QFileInfo(path).isFile()) {
        *problem = QStringLiteral("no %1 in %2").arg(storeDatabaseFileName, folder);
        return nullptr;
    }
    // Look before opening it as the app does, which would add its table to any other database.
    {
        // A connection name of its own leaves Qt's default connection alone.
        const QString connection = QStringLiteral("brellow-quote-probe");
        bool isStoreFile = false;
        {
            // The inner block ends the life of the query and the handle before removeDatabase,
            // which would otherwise find the connection still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                // Succeeds when the table and its four columns exist, even if it holds no rows; a
                // failed open leaves the answer at false.
                isStoreFile = q.exec(QStringLiteral("SELECT store, key, type, value FROM entries LIMIT 1"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!isStoreFile) {
            *problem = QStringLiteral("%1 is not the stores file of an installation").arg(path);
            return nullptr;
        }
    }

    std::unique_ptr<PricingSource> source(new PricingSource);
    // Only read: the installation's file is left exactly as it was (no journal mode switched).
    source->m_database = std::make_unique<StoreDatabase>(path, StoreDatabase::Access::ReadOnly);
    if (!source->m_database->isOpen()) {
        *problem = QStringLiteral("cannot open %1: %2").arg(path, source->m_database->errorText());
        return nullptr;
    }
    source->m_stores = std::make_unique<Stores>(*source->m_database);
    source->m_view = std::make_unique<MemoryStoreView>(source->m_stores.get());
    return source;
}

}  // namespace brellow
