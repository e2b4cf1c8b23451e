/*
 * Keeps store entries as rows of one SQLite table, identified by store and key, with a type number
 * that tells how to read the value column. The constructor opens a connection and prepares the
 * statements that loading and row changes reuse; read-only access prepares the loading statement
 * alone, so the writing methods must turn back before they reach theirs. A nesting count decides
 * which group calls begin and commit a transaction. A failed statement leaves its text in one
 * shared error field, which a later success does not clear.
 */
#include "store/storedatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <bit>
#include <optional>

namespace brellow {

namespace {

// The stores hold the broker's name, address and phone: readable by the owner only. The file is
// made private before SQLite opens it (SQLite gives its journal files the database's mode), and
// an existing one is tightened at every start.
void makeOwnerOnly(const QString& filePath)
{
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Opening for writing creates an empty file, which SQLite accepts as a new database. An
    // existing file is not opened here, as WriteOnly would truncate it.
    QFile file(filePath);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    for (const QString& path : {filePath, filePath + QStringLiteral("-wal"), filePath + QStringLiteral("-shm")})
        if (QFile::exists(path))
            QFile::setPermissions(path, ownerOnly);
}

// How a value's type is kept in the row; the value column follows it.
enum ValueType : int {
    // These numbers are stored in the rows: changing one would make existing rows read back as
    // another type.
    TextValue = 0,    // value: the text
    NumberValue = 1,  // value: the double's 64 bits as an integer, so NaN and -0 read back exactly
    ListValue = 2,    // value: a JSON array of strings ([] and [""] stay apart)
};

// A null QString binds as SQL NULL; keys and texts are never NULL, an empty text is ''.
QVariant textParam(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QString encodeList(const QStringList& list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

// All or nothing: [] gives an empty list, but ["a",1] gives no list at all, so that load() skips
// the row instead of returning a shortened list.
std::optional<QStringList> decodeList(const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isString())
            return std::nullopt;
        list.append(v.toString());
    }
    return list;
}

}  // namespace

struct StoreDatabase::Private
{
    QString connection;
    bool open = false;
    bool readOnly = false;
    QString error;
    int groupDepth = 0;
    bool groupStarted = false;
    std::function<void()> afterWrite;
    // Prepared once; destroyed before the connection is removed.
    std::optional<QSqlQuery> select, upsert, erase, eraseAll;

    // The false keeps Qt from opening a closed connection just because its handle is asked for.
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    bool exec(const QString& sql)
    {
        QSqlQuery q(db());
        if (q.exec(sql))
            return true;
        error = q.lastError().text();
        return false;
    }

    bool run(QSqlQuery& q)
    {
        const bool ok = q.exec();
        if (!ok)
            error = q.lastError().text();
        // Releases the statement but keeps it prepared for the next call; the error text has been
        // copied by then.
        q.finish();
        if (ok && afterWrite)
            afterWrite();
        return ok;
    }

    std::optional<QSqlQuery> prepared(const QString& sql)
    {
        QSqlQuery q(db());
        if (!q.prepare(sql)) {
            error = q.lastError().text();
            return std::nullopt;
        }
        return q;
    }
};

StoreDatabase::StoreDatabase(const QString& filePath, Access access) : d(std::make_unique<Private>())
{
    // Qt replaces a connection when another is added under its name, so each object takes a fresh
    // number; the first is brellow-stores-1.
    static std::atomic<int> counter{0};
    d->connection = QStringLiteral("brellow-stores-%1").arg(++counter);
    d->readOnly = access == Access::ReadOnly;
    if (!d->readOnly) {
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        makeOwnerOnly(filePath);
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connection);
    db.setDatabaseName(filePath);
    if (d->readOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        d->error = db.lastError().text();
        return;
    }
    if (d->readOnly) {
        // SQLite reads a file lazily, so this is where a file that is no database, or lacks the
        // entries table, shows itself: the statement cannot be prepared and the object stays
        // closed.
        d->select = d->prepared(QStringLiteral("SELECT key, type, value FROM entries WHERE store = ?"));
        d->open = d->select.has_value();
        if (!d->open)
            db.close();
        return;
    }
    // WAL with a full sync makes each commit durable on its own; the schema is tiny and fixed.
    const bool ready = d->exec(QStringLiteral("PRAGMA journal_mode=WAL"))
                       && d->exec(QStringLiteral("PRAGMA synchronous=FULL"))
                       && d->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS entries ("
                                                 " store TEXT NOT NULL, key TEXT NOT NULL,"
                                                 " type INTEGER NOT NULL, value NOT NULL,"
                                                 " PRIMARY KEY (store, key)) WITHOUT ROWID"));
    // The statements can be prepared only once the table exists.
    if (ready) {
        d->select = d->prepared(QStringLiteral("SELECT key, type, value FROM entries WHERE store = ?"));
        d->upsert = d->prepared(QStringLiteral("INSERT OR REPLACE INTO entries (store, key, type, value)"
                                               " VALUES (?, ?, ?, ?)"));
        d->erase = d->prepared(QStringLiteral("DELETE FROM entries WHERE store = ? AND key = ?"));
        d->eraseAll = d->prepared(QStringLiteral("DELETE FROM entries WHERE store = ?"));
    }
    d->open = ready && d->select && d->upsert && d->erase && d->eraseAll;
    if (!d->open) {
        d->select.reset();
        d->upsert.reset();
        d->erase.reset();
        d->eraseAll.reset();
        db.close();
    }
}

StoreDatabase::~StoreDatabase()
{
    // Ends groups still open, so their changes are committed while the connection is there to do
    // it.
    while (d->groupDepth > 0)
        endGroup();
    d->select.reset();
    d->upsert.reset();
    d->erase.reset();
    d->eraseAll.reset();
    {
        // The inner block destroys this handle before removeDatabase(), which requires that no
        // handle or query of the connection is left.
        QSqlDatabase db = d->db();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(d->connection);
}

bool StoreDatabase::isOpen() const { return d->open; }
QString StoreDatabase::errorText() const { return d->error; }
bool StoreDatabase::inGroup() const { return d->groupDepth > 0; }

void StoreDatabase::beginGroup()
{
    // The depth is counted even when no transaction can begin, so that every endGroup() still
    // finds its match. Two nested calls bring it to 2, and only the first goes on to BEGIN.
    if (d->groupDepth++ > 0 || !d->open || d->readOnly)
        return;
    d->groupStarted = d->exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void StoreDatabase::endGroup()
{
    if (d->groupDepth == 0 || --d->groupDepth > 0)
        return;
    if (!d->groupStarted)
        return;
    d->groupStarted = false;
    // A COMMIT that fails can leave the transaction open; the rollback ends it, as SQLite would
    // refuse the next BEGIN inside it.
    if (!d->exec(QStringLiteral("COMMIT")))
        d->exec(QStringLiteral("ROLLBACK"));
}

// An empty result can mean an empty store, a closed database or a failed query; errorText() has
// the reason for a failure.
QHash<QString, StoredValue> StoreDatabase::load(const QString& store)
{
    QHash<QString, StoredValue> values;
    if (!d->open)
        return values;
    QSqlQuery& q = *d->select;
    q.bindValue(0, textParam(store));
    if (!q.exec()) {
        d->error = q.lastError().text();
        return values;
    }
    while (q.next()) {
        const QString key = q.value(0).toString();
        const QVariant raw = q.value(2);
        switch (q.value(1).toInt()) {
        case TextValue:
            values.insert(key, raw.toString());
            break;
        case NumberValue:
            values.insert(key, std::bit_cast<double>(raw.toLongLong()));
            break;
        case ListValue:
            if (auto list = decodeList(raw.toString()))
                values.insert(key, *list);
            break;
        default:
            break;  // a row this version does not know is left alone
        }
    }
    q.finish();
    return values;
}

bool StoreDatabase::write(const QString& store, const QString& key, const StoredValue& value)
{
    // No row type stands for an absent value, so absence is kept as a missing row.
    if (isAbsent(value))
        return erase(store, key);
    if (!d->open || d->readOnly)
        return false;
    QSqlQuery& q = *d->upsert;
    q.bindValue(0, textParam(store));
    q.bindValue(1, textParam(key));
    if (const auto* text = std::get_if<QString>(&value)) {
        q.bindValue(2, int(TextValue));
        q.bindValue(3, textParam(*text));
    } else if (const auto* number = std::get_if<double>(&value)) {
        q.bindValue(2, int(NumberValue));
        // The bit pattern is stored, not the rounded number: 1.0 becomes 4607182418800017408, and
        // load() casts it back.
        q.bindValue(3, qint64(std::bit_cast<qint64>(*number)));
    } else {
        q.bindValue(2, int(ListValue));
        q.bindValue(3, encodeList(std::get<QStringList>(value)));
    }
    return d->run(q);
}

bool StoreDatabase::erase(const QString& store, const QString& key)
{
    if (!d->open || d->readOnly)
        return false;
    QSqlQuery& q = *d->erase;
    q.bindValue(0, textParam(store));
    q.bindValue(1, textParam(key));
    return d->run(q);
}

bool StoreDatabase::eraseAll(const QString& store)
{
    if (!d->open || d->readOnly)
        return false;
    QSqlQuery& q = *d->eraseAll;
    q.bindValue(0, textParam(store));
    return d->run(q);
}

void StoreDatabase::setAfterWriteHook(std::function<void()> hook) { d->afterWrite = std::move(hook); }

}  // namespace brellow
