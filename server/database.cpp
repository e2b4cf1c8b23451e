#include "database.h"

#include <sqlite3.h>

namespace brellow::server {

namespace {

// One prepared statement; finalised on every path out.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const std::string& text)
    {
        if (sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT)
            != SQLITE_OK)
            fail();
    }

    // True while there is a row to read.
    bool step()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }

    long long integer(int column) { return sqlite3_column_int64(m_statement, column); }
    std::string text(int column)
    {
        const auto* data = sqlite3_column_text(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    }

private:
    [[noreturn]] void fail() { throw DatabaseError(sqlite3_errmsg(m_db)); }

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS administrator (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  user TEXT NOT NULL,
  password_hash TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS accounts (
  email_key TEXT PRIMARY KEY,
  email TEXT NOT NULL,
  name TEXT NOT NULL,
  company TEXT NOT NULL,
  address TEXT NOT NULL,
  city TEXT NOT NULL,
  state TEXT NOT NULL,
  zip TEXT NOT NULL,
  phone TEXT NOT NULL,
  country TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  registered_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE IF NOT EXISTS install_log (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  logged_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE IF NOT EXISTS notices (
  number INTEGER PRIMARY KEY,
  heading TEXT NOT NULL,
  body TEXT NOT NULL,
  published_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
)sql";

}  // namespace

Database::Database(const std::filesystem::path& file)
{
    const int rc = sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        throw DatabaseError("cannot open " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(m_db, 5000);
    try {
        execute(schema);
    } catch (...) {
        sqlite3_close(m_db);
        throw;
    }
}

Database::~Database()
{
    sqlite3_close(m_db);
}

void Database::execute(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

void Database::setAdministrator(const Administrator& admin)
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "INSERT INTO administrator (id, user, password_hash) VALUES (1, ?1, ?2) "
                              "ON CONFLICT (id) DO UPDATE SET user = excluded.user, "
                              "password_hash = excluded.password_hash");
    statement.bind(1, admin.user);
    statement.bind(2, admin.passwordHash);
    statement.step();
}

std::optional<Administrator> Database::administrator()
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "SELECT user, password_hash FROM administrator WHERE id = 1");
    if (!statement.step())
        return std::nullopt;
    return Administrator{statement.text(0), statement.text(1)};
}

bool Database::addAccount(const Account& account)
{
    std::lock_guard lock(m_mutex);
    // One statement, so two registrations of one address cannot both succeed.
    Statement statement(m_db, "INSERT INTO accounts (email_key, email, name, company, address, "
                              "city, state, zip, phone, country, password_hash) "
                              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) "
                              "ON CONFLICT (email_key) DO NOTHING RETURNING email_key");
    statement.bind(1, accountKey(account.email));
    statement.bind(2, account.email);
    statement.bind(3, account.name);
    statement.bind(4, account.company);
    statement.bind(5, account.address);
    statement.bind(6, account.city);
    statement.bind(7, account.state);
    statement.bind(8, account.zip);
    statement.bind(9, account.phone);
    statement.bind(10, account.country);
    statement.bind(11, account.passwordHash);
    const bool added = statement.step();
    while (statement.step()) {
    }
    return added;
}

std::optional<Account> Database::account(std::string_view email)
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "SELECT email, name, company, address, city, state, zip, phone, "
                              "country, password_hash FROM accounts WHERE email_key = ?1");
    statement.bind(1, accountKey(email));
    if (!statement.step())
        return std::nullopt;
    Account found;
    found.email = statement.text(0);
    found.name = statement.text(1);
    found.company = statement.text(2);
    found.address = statement.text(3);
    found.city = statement.text(4);
    found.state = statement.text(5);
    found.zip = statement.text(6);
    found.phone = statement.text(7);
    found.country = statement.text(8);
    found.passwordHash = statement.text(9);
    return found;
}

long long Database::logInstall()
{
    std::lock_guard lock(m_mutex);
    execute("BEGIN IMMEDIATE");
    try {
        Statement insert(m_db, "INSERT INTO install_log DEFAULT VALUES");
        insert.step();
        Statement count(m_db, "SELECT count(*) FROM install_log");
        count.step();
        const long long installs = count.integer(0);
        execute("COMMIT");
        return installs;
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

long long Database::installCount()
{
    std::lock_guard lock(m_mutex);
    Statement count(m_db, "SELECT count(*) FROM install_log");
    count.step();
    return count.integer(0);
}

long long Database::publishNotice(const std::string& heading, const std::string& body)
{
    std::lock_guard lock(m_mutex);
    // One statement, so two publishers can never take the same number.
    Statement statement(m_db, "INSERT INTO notices (number, heading, body) "
                              "SELECT coalesce(max(number), 0) + 1, ?1, ?2 FROM notices "
                              "RETURNING number");
    statement.bind(1, heading);
    statement.bind(2, body);
    if (!statement.step())
        throw DatabaseError("notice not stored");
    const long long number = statement.integer(0);
    while (statement.step()) {
    }
    return number;
}

std::optional<Notice> Database::currentNotice()
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "SELECT number, heading, body FROM notices ORDER BY number DESC LIMIT 1");
    if (!statement.step())
        return std::nullopt;
    return Notice{statement.integer(0), statement.text(1), statement.text(2)};
}

}  // namespace brellow::server
