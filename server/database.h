#pragma once
#include "accounts.h"
#include "uploadrules.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;

namespace brellow::server {

class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct Notice
{
    long long number = 0;
    std::string heading;
    std::string body;
};

// The service's own records: the administrator, the brokers' accounts, the install log and the
// notices. The HTTP
// server calls in from several threads, so every call holds the one connection's lock. Other
// processes (set-admin, publish-notice) may write at the same time; SQLite's busy wait covers that.
// Failures throw DatabaseError.
class Database
{
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // There is one administrator; setting one replaces the previous.
    void setAdministrator(const Administrator& admin);
    std::optional<Administrator> administrator();

    // Adds the account under accountKey(account.email); false, and nothing changed, when that
    // key has an account already.
    bool addAccount(const Account& account);
    // The account whose key is accountKey(email).
    std::optional<Account> account(std::string_view email);

    // Records one install and returns how many there have been.
    long long logInstall();
    long long installCount();

    // Publishes a new current notice, numbered one past the previous one (the first is 1).
    long long publishNotice(const std::string& heading, const std::string& body);
    std::optional<Notice> currentNotice();

private:
    void execute(const char* sql);

    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
};

}  // namespace brellow::server
