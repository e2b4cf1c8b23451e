#pragma once
#include "accounts.h"
#include "quoterecord.h"
#include "uploadrules.h"
#include "verification.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace brellow::server {

class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const std::string& what, bool diskFull = false)
        : std::runtime_error(what), m_diskFull(diskFull)
    {
    }
    // The database could not grow: its disk is full.
    bool diskFull() const { return m_diskFull; }

private:
    bool m_diskFull;
};

// New values for an account's details; a field without a value keeps what is stored. The
// address is not among them: only changeAddress changes it.
struct DetailChanges
{
    std::optional<std::string> name;
    std::optional<std::string> company;
    std::optional<std::string> address;
    std::optional<std::string> city;
    std::optional<std::string> state;
    std::optional<std::string> zip;
    std::optional<std::string> phone;
    std::optional<std::string> country;
};

// How a change to an account ended. Each change is made only while the account still has the
// password hash its request was checked against, so a request checked just before a password
// change cannot land after it.
enum class AccountUpdate { Done, CredentialsChanged, AddressTaken };

// How long a quote request id answers the quote it made: a day.
inline constexpr int quoteRequestSeconds = 24 * 60 * 60;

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

    // Adds the account under accountKey(account.email), unverified, with the pending verification
    // of its address when one is given; false, and nothing changed, when that key has an account
    // already.
    bool addAccount(const Account& account, const std::optional<PendingVerification>& verification = std::nullopt);
    // The account whose key is accountKey(email).
    std::optional<Account> account(std::string_view email);

    AccountUpdate changeDetails(long long id, const std::string& checkedHash, const DetailChanges& changes);
    // Moves the account to the new address; AddressTaken, and nothing changed, when another
    // account has its key. The account keeps its id and with it everything that refers to it.
    // The address is unverified afterwards (also when it is the same one again): earlier links
    // are void, and the given verification is the one pending.
    AccountUpdate changeAddress(long long id, const std::string& checkedHash, const std::string& email,
                                const std::optional<PendingVerification>& verification = std::nullopt);
    // Uses up the token of this hash: Verified when it was pending for the account's current
    // address and its time (expiresAt, against now in seconds since 1970) has not passed. A token
    // is taken whatever the outcome, so no link works twice.
    VerifyOutcome verifyAddress(const std::string& tokenHash, std::int64_t now);

    // The account that owns the logo folder (the first to upload into it); no value while none.
    std::optional<long long> logoFolderOwner(const std::string& folder);
    // Makes the account the folder's owner unless one is recorded already.
    void claimLogoFolder(const std::string& folder, long long accountId);
    AccountUpdate changePasswordHash(long long id, const std::string& checkedHash, const std::string& newHash);

    // Stores a quote for the account under the next quote number and returns the number; no
    // value, and nothing stored, when the account no longer has the checked password hash. With a
    // request id that the account used in the last quoteRequestSeconds, nothing is stored and
    // the number that request got is returned.
    std::optional<long long> addQuote(long long accountId, const std::string& checkedHash, const QuoteRecord& record,
                                      const std::string& requestId = {});
    // The account's quotes, oldest first.
    std::vector<StoredQuote> quotes(long long accountId);
    // At most limit (-1: all) of the account's quotes numbered after afterNumber, oldest first: a
    // listing read a page at a time.
    std::vector<StoredQuote> quotesAfter(long long accountId, long long afterNumber, long long limit);
    // True when one of the account's quotes went to customer (its BrokersCustomerEmail, compared
    // by accountKey).
    bool hasQuoteFor(long long accountId, std::string_view customer);
    // The account's quotes stored in the last 24 hours.
    long long quotesOfLastDay(long long accountId);

    // Records one install and returns how many there have been.
    long long logInstall();
    long long installCount();

    // Publishes a new current notice, numbered one past the previous one (the first is 1).
    long long publishNotice(const std::string& heading, const std::string& body);
    std::optional<Notice> currentNotice();

private:
    void execute(const char* sql);
    void createAccounts();
    void createQuotes();
    void createVerifications();
    // Runs work between BEGIN IMMEDIATE and COMMIT, rolling back when it throws.
    template <typename Work>
    auto inTransaction(Work work);

    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
};

}  // namespace brellow::server
