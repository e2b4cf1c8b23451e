/*
 * Stores accounts, pending address proofs, logo folder owners, quotes, notices and the install log
 * in one SQLite file. The constructor opens the file and brings its tables up to date before
 * another method can run. After that the public methods hold m_mutex while they use the shared
 * connection, since its open transaction and its last error belong to the connection and not to a
 * thread. Each SQL statement with parameters or results goes through a local Statement, which
 * turns SQLite errors into DatabaseError. Work that takes several statements runs inside
 * inTransaction, which commits when the work returns and rolls back when it throws.
 */
#include "database.h"

#include <sqlite3.h>

#include <limits>

namespace brellow::server {

namespace {

// One prepared statement; finalised on every path out.
class Statement
{
public:
    // Borrows the connection, which must outlive the statement. When preparing fails the
    // constructor throws, so the destructor does not run; SQLite leaves the handle null in that
    // case, so nothing is leaked.
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    // A copy would finalise the same handle a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, long long number)
    {
        if (sqlite3_bind_int64(m_statement, index, number) != SQLITE_OK)
            fail();
    }

    // No value binds NULL.
    void bind(int index, const std::optional<std::string>& text)
    {
        if (text)
            bind(index, *text);
        else if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
            fail();
    }

    // An exact std::string argument picks this overload, and the optional one forwards its value
    // here.
    void bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text at once. Callers rely on it when they bind
        // temporaries such as the result of accountKey, which are gone before step runs.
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
        // SQLITE_DONE is the ordinary end of the rows; anything else, such as a lock still held
        // after the busy timeout or a broken constraint, throws.
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }

    // Columns count from 0 while bind counts from 1. Read them only after step returned true and
    // before the next step, which discards the row.
    long long integer(int column) { return sqlite3_column_int64(m_statement, column); }
    std::string text(int column)
    {
        // The text is fetched before its size: sqlite3_column_text may convert the value, and
        // sqlite3_column_bytes then gives the length of the converted form. A NULL column comes
        // back as an empty string.
        const auto* data = sqlite3_column_text(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    }

private:
    // Must come straight after the failing call, because the message and code are those of the
    // connection's latest call. The second argument is true only when the database or disk is
    // full.
    [[noreturn]] void fail() { throw DatabaseError(sqlite3_errmsg(m_db), sqlite3_errcode(m_db) == SQLITE_FULL); }

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// Run at each start, so each statement leaves an existing table alone. The CHECK allows a single
// administrator row. The times are UTC text of fixed width, so comparing them as strings orders
// them by time.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS administrator (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  user TEXT NOT NULL,
  password_hash TEXT NOT NULL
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

// Accounts are numbered so that what belongs to one (its quotes) refers to the number and stays
// with the account when its address changes. AUTOINCREMENT: a number is never given out twice.
constexpr const char* accountsTable = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  email_key TEXT NOT NULL UNIQUE,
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
  registered_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  verified INTEGER NOT NULL DEFAULT 0
);
)sql";

// Names both sides of the copy in createAccounts, so the two lists cannot drift apart. The id is
// left out so that it is assigned afresh, and verified is left out so that it takes its default of
// 0.
constexpr const char* accountColumns = "email_key, email, name, company, address, city, state, zip, phone, "
                                       "country, password_hash, registered_at";

}  // namespace

// Runs work between BEGIN and COMMIT and hands back its result. A plain return commits, even one
// that reports a refusal; only an exception rolls back. The caller holds m_mutex, except in the
// constructor, and must not nest calls, since SQLite refuses a BEGIN inside a transaction. Work
// has to return a value, which is why some callers end in "return true".
template <typename Work>
auto Database::inTransaction(Work work)
{
    // IMMEDIATE takes the write lock now rather than at the first write, so what work reads cannot
    // be changed by another connection before it writes.
    execute("BEGIN IMMEDIATE");
    try {
        // Statements local to work are finalised when it returns, before the COMMIT, which SQLite
        // would refuse while a write is still unfinished.
        auto result = work();
        execute("COMMIT");
        return result;
    } catch (...) {
        // The result is ignored: SQLite may already have rolled back by itself, and the first
        // error is the one the caller needs.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Data folders made before accounts were numbered keep their accounts, numbered in the order
// they registered.
void Database::createAccounts()
{
    inTransaction([this] {
        // Each read is finished before the table is renamed: an open statement locks it.
        const auto count = [this](const char* sql) {
            Statement statement(m_db, sql);
            statement.step();
            return statement.integer(0);
        };
        const bool exists = count("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'accounts'") > 0;
        const bool numbered = count("SELECT count(*) FROM pragma_table_info('accounts') WHERE name = 'id'") > 0;
        if (exists && !numbered)
            execute("ALTER TABLE accounts RENAME TO accounts_unnumbered");
        // Has to follow the rename: with the old table still under this name, IF NOT EXISTS would
        // create nothing.
        execute(accountsTable);
        if (exists && !numbered) {
            // Inserting in registration order makes AUTOINCREMENT hand out 1, 2, 3 and so on;
            // rowid settles equal times. Rename, copy and drop share the transaction, so a failure
            // part way leaves the old table as it was.
            const std::string copy = std::string("INSERT INTO accounts (") + accountColumns + ") SELECT "
                                     + accountColumns + " FROM accounts_unnumbered ORDER BY registered_at, rowid";
            execute(copy.c_str());
            execute("DROP TABLE accounts_unnumbered");
        }
        return true;
    });
}

// Pending proofs of an account's address: only the token's hash, the address it was mailed to and
// when it stops working. The owners of the logo folders: the first account to upload into one.
// Accounts from before addresses were verified get the column unverified.
void Database::createVerifications()
{
    inTransaction([this] {
        // SQLite has no IF NOT EXISTS for adding a column, so the column is looked up first. A
        // table just created by createAccounts already has it; only an older one is altered.
        Statement column(m_db, "SELECT count(*) FROM pragma_table_info('accounts') WHERE name = 'verified'");
        column.step();
        const bool has = column.integer(0) > 0;
        if (!has)
            execute("ALTER TABLE accounts ADD COLUMN verified INTEGER NOT NULL DEFAULT 0");
        execute("CREATE TABLE IF NOT EXISTS verifications (token_hash TEXT PRIMARY KEY, "
                "account_id INTEGER NOT NULL REFERENCES accounts (id), email_key TEXT NOT NULL, "
                "expires_at INTEGER NOT NULL);"
                "CREATE INDEX IF NOT EXISTS verifications_by_account ON verifications (account_id);"
                "CREATE TABLE IF NOT EXISTS logo_folders (folder TEXT PRIMARY KEY, "
                "account_id INTEGER NOT NULL REFERENCES accounts (id));");
        return true;
    });
}

namespace {

// accountKey of the customer address in SQL: the same spaces trimmed, ASCII letters lowered (as
// SQLite's lower does without extensions). Written identically in the index and its queries.
const std::string customerKeySql = "lower(trim(BrokersCustomerEmail, char(32, 9, 10, 11, 12, 13)))";

}  // namespace

// A quote belongs to the account by its number, so it stays the broker's when the address changes.
void Database::createQuotes()
{
    std::string sql = "CREATE TABLE IF NOT EXISTS quotes (number INTEGER PRIMARY KEY, "
                      "account_id INTEGER NOT NULL REFERENCES accounts (id)";
    // The field names go into the SQL unquoted, so they must be valid column names, and
    // BrokersCustomerEmail must be among them for the index below. A name added later does not
    // reach a table that already exists, and addQuote and quotesAfter would then fail to prepare.
    for (std::string_view name : quoteFieldNames)
        sql.append(", ").append(name).append(" TEXT NOT NULL");
    sql += ", stored_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')));"
           "CREATE INDEX IF NOT EXISTS quotes_by_account ON quotes (account_id, number);"
           // A re-send's recipient and the quotes of the last day are each one index look-up.
           "CREATE INDEX IF NOT EXISTS quotes_by_customer ON quotes (account_id, " + customerKeySql + ");"
           "CREATE INDEX IF NOT EXISTS quotes_by_time ON quotes (account_id, stored_at);";
    execute(sql.c_str());
    // The quote each request id of an account made in the last day, so that a record sent again
    // (the answer to the first was lost, or the service was busy) answers the same number.
    execute("CREATE TABLE IF NOT EXISTS quote_requests (account_id INTEGER NOT NULL, request_id TEXT NOT NULL, "
            "number INTEGER NOT NULL, made_at INTEGER NOT NULL, PRIMARY KEY (account_id, request_id));"
            "CREATE INDEX IF NOT EXISTS quote_requests_by_age ON quote_requests (made_at);");
}

// Opens or creates the file and prepares the tables. createAccounts comes before
// createVerifications, which alters the accounts table.
Database::Database(const std::filesystem::path& file)
{
    const int rc = sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails, and it must still be closed.
        // The message is copied first because it belongs to the handle; closing a null handle does
        // nothing.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        throw DatabaseError("cannot open " + file.string() + ": " + message);
    }
    // A statement that meets another connection's lock waits up to 5 seconds before it fails as
    // busy.
    sqlite3_busy_timeout(m_db, 5000);
    try {
        execute(schema);
        createAccounts();
        createQuotes();
        createVerifications();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here.
        sqlite3_close(m_db);
        throw;
    }
}

// sqlite3_close refuses while statements are open; the methods keep theirs local, so none is left
// by now.
Database::~Database()
{
    sqlite3_close(m_db);
}

// For SQL without parameters or rows to read; several statements separated by semicolons run in
// turn until one fails. Takes no lock, so the caller must hold m_mutex once the object is shared.
void Database::execute(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is allocated by SQLite, so it is copied before being freed with sqlite3_free.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

// The row always has id 1: the first call inserts it, and later ones replace both the user and the
// hash.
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

namespace {

// The account's one pending verification becomes the given one (or none): earlier links stop
// working. One per account at most, so the table stays as small as the accounts.
void replaceVerification(sqlite3* db, long long accountId, const std::string& emailKey,
                         const std::optional<PendingVerification>& verification)
{
    // Delete and insert belong together, so the caller must have a transaction open; otherwise a
    // failed insert would lose the old link without a new one.
    Statement drop(db, "DELETE FROM verifications WHERE account_id = ?1");
    drop.bind(1, accountId);
    drop.step();
    if (!verification)
        return;
    Statement insert(db, "INSERT INTO verifications (token_hash, account_id, email_key, expires_at) "
                         "VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, verification->tokenHash);
    insert.bind(2, accountId);
    insert.bind(3, emailKey);
    insert.bind(4, static_cast<long long>(verification->expiresAt));
    insert.step();
}

}  // namespace

// Returns false and leaves the existing account and its verification untouched when the address's
// key is already taken.
bool Database::addAccount(const Account& account, const std::optional<PendingVerification>& verification)
{
    std::lock_guard lock(m_mutex);
    return inTransaction([&] {
        // One statement, so two registrations of one address cannot both succeed.
        Statement statement(m_db, "INSERT INTO accounts (email_key, email, name, company, address, "
                                  "city, state, zip, phone, country, password_hash) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) "
                                  "ON CONFLICT (email_key) DO NOTHING RETURNING id");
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
        // RETURNING gives a row only when the insert happened, so a row means the account is new.
        // Its id is read before the next step discards it.
        const bool added = statement.step();
        const long long id = added ? statement.integer(0) : 0;
        while (statement.step()) {
        }
        if (added)
            replaceVerification(m_db, id, accountKey(account.email), verification);
        return added;
    });
}

std::optional<Account> Database::account(std::string_view email)
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "SELECT email, name, company, address, city, state, zip, phone, "
                              "country, password_hash, id, verified FROM accounts WHERE email_key = ?1");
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
    found.id = statement.integer(10);
    found.verified = statement.integer(11) != 0;
    return found;
}

// checkedHash is the hash the caller checked the password against. If it was replaced since, or
// the account is gone, the WHERE matches no row and the result is CredentialsChanged. A change
// without a value binds NULL, and coalesce keeps the old column; an empty string is a value and
// overwrites it.
AccountUpdate Database::changeDetails(long long id, const std::string& checkedHash, const DetailChanges& changes)
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "UPDATE accounts SET name = coalesce(?3, name), company = coalesce(?4, company), "
                              "address = coalesce(?5, address), city = coalesce(?6, city), "
                              "state = coalesce(?7, state), zip = coalesce(?8, zip), "
                              "phone = coalesce(?9, phone), country = coalesce(?10, country) "
                              "WHERE id = ?1 AND password_hash = ?2 RETURNING id");
    statement.bind(1, id);
    statement.bind(2, checkedHash);
    statement.bind(3, changes.name);
    statement.bind(4, changes.company);
    statement.bind(5, changes.address);
    statement.bind(6, changes.city);
    statement.bind(7, changes.state);
    statement.bind(8, changes.zip);
    statement.bind(9, changes.phone);
    statement.bind(10, changes.country);
    const bool changed = statement.step();
    // Steps to the end so that SQLite completes the statement and, with no transaction open here,
    // commits it.
    while (statement.step()) {
    }
    return changed ? AccountUpdate::Done : AccountUpdate::CredentialsChanged;
}

// Moves the account to a new address, unverified, and replaces its pending verification, all or
// nothing. A taken address is reported before the hash is compared.
AccountUpdate Database::changeAddress(long long id, const std::string& checkedHash, const std::string& email,
                                      const std::optional<PendingVerification>& verification)
{
    std::lock_guard lock(m_mutex);
    return inTransaction([&] {
        // The account's own row is excluded, so changing only the case of its address is allowed.
        // Without this check the UNIQUE key would turn a taken address into a DatabaseError
        // instead of AddressTaken.
        Statement taken(m_db, "SELECT count(*) FROM accounts WHERE email_key = ?1 AND id <> ?2");
        taken.bind(1, accountKey(email));
        taken.bind(2, id);
        taken.step();
        if (taken.integer(0) > 0)
            return AccountUpdate::AddressTaken;
        Statement update(m_db, "UPDATE accounts SET email_key = ?3, email = ?4, verified = 0 "
                               "WHERE id = ?1 AND password_hash = ?2 RETURNING id");
        update.bind(1, id);
        update.bind(2, checkedHash);
        update.bind(3, accountKey(email));
        update.bind(4, email);
        const bool changed = update.step();
        while (update.step()) {
        }
        if (!changed)
            return AccountUpdate::CredentialsChanged;
        replaceVerification(m_db, id, accountKey(email), verification);
        return AccountUpdate::Done;
    });
}

// Uses up the token: the row is deleted as it is read, and since the returns below commit, a
// second try with the same token gives Unknown.
VerifyOutcome Database::verifyAddress(const std::string& tokenHash, std::int64_t now)
{
    std::lock_guard lock(m_mutex);
    return inTransaction([&] {
        Statement taken(m_db, "DELETE FROM verifications WHERE token_hash = ?1 "
                              "RETURNING account_id, email_key, expires_at");
        taken.bind(1, tokenHash);
        if (!taken.step())
            return VerifyOutcome::Unknown;
        const long long accountId = taken.integer(0);
        const std::string emailKey = taken.text(1);
        const long long expiresAt = taken.integer(2);
        while (taken.step()) {
        }
        // The expiry second itself is already too late: with expiresAt 1000, a call at 999 goes on
        // and one at 1000 is Expired.
        if (expiresAt <= now)
            return VerifyOutcome::Expired;
        // Only the address the link was mailed to: after a change of address the link proves nothing.
        Statement update(m_db, "UPDATE accounts SET verified = 1 WHERE id = ?1 AND email_key = ?2 RETURNING id");
        update.bind(1, accountId);
        update.bind(2, emailKey);
        const bool verified = update.step();
        while (update.step()) {
        }
        return verified ? VerifyOutcome::Verified : VerifyOutcome::Unknown;
    });
}

std::optional<long long> Database::logoFolderOwner(const std::string& folder)
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "SELECT account_id FROM logo_folders WHERE folder = ?1");
    statement.bind(1, folder);
    if (!statement.step())
        return std::nullopt;
    return statement.integer(0);
}

// The first claim stands: a later one by another account changes nothing and raises no error, so
// logoFolderOwner is the way to learn who holds the folder.
void Database::claimLogoFolder(const std::string& folder, long long accountId)
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "INSERT INTO logo_folders (folder, account_id) VALUES (?1, ?2) "
                              "ON CONFLICT (folder) DO NOTHING");
    statement.bind(1, folder);
    statement.bind(2, accountId);
    statement.step();
}

// Replaces the hash only if it is still the checked one. Of two changes that both checked the same
// old hash, the first to run wins and the other gets CredentialsChanged.
AccountUpdate Database::changePasswordHash(long long id, const std::string& checkedHash, const std::string& newHash)
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "UPDATE accounts SET password_hash = ?3 WHERE id = ?1 AND password_hash = ?2 "
                              "RETURNING id");
    statement.bind(1, id);
    statement.bind(2, checkedHash);
    statement.bind(3, newHash);
    const bool changed = statement.step();
    while (statement.step()) {
    }
    return changed ? AccountUpdate::Done : AccountUpdate::CredentialsChanged;
}

// Stores the quote and returns its number, or nothing when the account's hash is no longer the
// checked one. An empty requestId turns off the recognition of repeats.
std::optional<long long> Database::addQuote(long long accountId, const std::string& checkedHash,
                                           const QuoteRecord& record, const std::string& requestId)
{
    std::lock_guard lock(m_mutex);
    return inTransaction([&]() -> std::optional<long long> {
        Statement holder(m_db, "SELECT count(*) FROM accounts WHERE id = ?1 AND password_hash = ?2");
        holder.bind(1, accountId);
        holder.bind(2, checkedHash);
        holder.step();
        if (holder.integer(0) == 0)
            return std::nullopt;
        if (!requestId.empty()) {
            // Old request ids go before the look-up, so an id past its age counts as new. A row
            // made exactly quoteRequestSeconds ago still stays.
            Statement expired(m_db, "DELETE FROM quote_requests "
                                    "WHERE made_at < CAST(strftime('%s', 'now') AS INTEGER) - ?1");
            expired.bind(1, static_cast<long long>(quoteRequestSeconds));
            expired.step();
            Statement seen(m_db, "SELECT number FROM quote_requests WHERE account_id = ?1 AND request_id = ?2");
            seen.bind(1, accountId);
            seen.bind(2, requestId);
            // A repeat answers the earlier number without comparing the record sent with the
            // stored one.
            if (seen.step())
                return seen.integer(0);
        }
        std::string sql = "INSERT INTO quotes (number, account_id";
        // Numbers run across all accounts. With 41 as the highest the next is 42; in an empty
        // table max is NULL, NULL + 1 stays NULL, and coalesce picks ?1, the first number. The
        // aggregate yields one row even then, so one quote is inserted.
        std::string values = ") SELECT coalesce(max(number) + 1, ?1), ?2";
        for (std::size_t i = 0; i < quoteFieldNames.size(); ++i) {
            sql.append(", ").append(quoteFieldNames[i]);
            // ?1 and ?2 are the number and the account, so field 0 is ?3 and field i is ?(i + 3).
            // The binding loop below uses the same offset, and the record must follow the order of
            // quoteFieldNames.
            values += ", ?" + std::to_string(i + 3);
        }
        sql += values + " FROM quotes RETURNING number";
        Statement insert(m_db, sql.c_str());
        insert.bind(1, firstQuoteNumber);
        insert.bind(2, accountId);
        for (std::size_t i = 0; i < record.size(); ++i)
            insert.bind(static_cast<int>(i + 3), record[i]);
        if (!insert.step())
            throw DatabaseError("quote not stored");
        const long long number = insert.integer(0);
        while (insert.step()) {
        }
        if (!requestId.empty()) {
            // Written in the quote's own transaction, so there is never a quote whose request id
            // was lost, nor an id without its quote.
            Statement made(m_db, "INSERT INTO quote_requests (account_id, request_id, number, made_at) "
                                 "VALUES (?1, ?2, ?3, CAST(strftime('%s', 'now') AS INTEGER))");
            made.bind(1, accountId);
            made.bind(2, requestId);
            made.bind(3, number);
            made.step();
        }
        return number;
    });
}

// The lowest possible bound and a limit of -1, which SQLite takes as no limit, ask for all the
// account's quotes. The lock is taken in quotesAfter.
std::vector<StoredQuote> Database::quotes(long long accountId)
{
    return quotesAfter(accountId, std::numeric_limits<long long>::min(), -1);
}

// Gives the quotes in rising number, starting after afterNumber, so the last number of one page is
// the bound for the next. With quotes 5, 8 and 9, a bound of 5 and a limit of 2 give 8 and 9.
std::vector<StoredQuote> Database::quotesAfter(long long accountId, long long afterNumber, long long limit)
{
    std::lock_guard lock(m_mutex);
    std::string sql = "SELECT number, account_id";
    for (std::string_view name : quoteFieldNames)
        sql.append(", ").append(name);
    sql += " FROM quotes WHERE account_id = ?1 AND number > ?2 ORDER BY number LIMIT ?3";
    Statement statement(m_db, sql.c_str());
    statement.bind(1, accountId);
    statement.bind(2, afterNumber);
    statement.bind(3, limit);
    std::vector<StoredQuote> found;
    while (statement.step()) {
        StoredQuote quote;
        quote.number = statement.integer(0);
        quote.accountId = statement.integer(1);
        // Columns 0 and 1 are the number and the account, so field i sits in column i + 2.
        for (std::size_t i = 0; i < quote.record.size(); ++i)
            quote.record[i] = statement.text(static_cast<int>(i + 2));
        found.push_back(std::move(quote));
    }
    return found;
}

bool Database::hasQuoteFor(long long accountId, std::string_view customer)
{
    std::lock_guard lock(m_mutex);
    // The expression has to stay the same as in quotes_by_customer, or SQLite cannot use that
    // index. accountKey must shape the searched address as the SQL shapes the stored one, or equal
    // addresses would not match.
    const std::string sql = "SELECT 1 FROM quotes WHERE account_id = ?1 AND " + customerKeySql + " = ?2 LIMIT 1";
    Statement statement(m_db, sql.c_str());
    statement.bind(1, accountId);
    statement.bind(2, accountKey(customer));
    return statement.step();
}

// Counts over a moving 24 hours, not a calendar day. The bound is formatted exactly like
// stored_at, so the text comparison is one of times.
long long Database::quotesOfLastDay(long long accountId)
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "SELECT count(*) FROM quotes WHERE account_id = ?1 "
                              "AND stored_at >= strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-1 day')");
    statement.bind(1, accountId);
    statement.step();
    return statement.integer(0);
}

// Adds a row and returns the count including it: with 4 logged the call returns 5. The shared
// transaction keeps another connection's install from slipping in between.
long long Database::logInstall()
{
    std::lock_guard lock(m_mutex);
    return inTransaction([this] {
        Statement insert(m_db, "INSERT INTO install_log DEFAULT VALUES");
        insert.step();
        Statement count(m_db, "SELECT count(*) FROM install_log");
        count.step();
        return count.integer(0);
    });
}

long long Database::installCount()
{
    std::lock_guard lock(m_mutex);
    Statement count(m_db, "SELECT count(*) FROM install_log");
    count.step();
    return count.integer(0);
}

// The first notice gets number 1, as coalesce turns the NULL of an empty table into 0; later ones
// get the highest number plus one.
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

// The notice with the highest number is the current one; nothing is returned before the first is
// published.
std::optional<Notice> Database::currentNotice()
{
    std::lock_guard lock(m_mutex);
    Statement statement(m_db, "SELECT number, heading, body FROM notices ORDER BY number DESC LIMIT 1");
    if (!statement.step())
        return std::nullopt;
    return Notice{statement.integer(0), statement.text(1), statement.text(2)};
}

}  // namespace brellow::server
