#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brellow::server {

// Credentials a slow password check proved lately, so that the same broker's next requests are
// checked in microseconds instead of by another argon2id hash. Only a keyed hash of address and
// password is kept, under a key made at random for this process and never written anywhere: the
// entries are of no use outside this process's memory, and they die with it. An entry holds for
// the account it was proven for while the account keeps the password hash it was proven against,
// for at most the lifetime from its proof. Safe to call from several threads; time is the caller's.
class VerifiedCredentials
{
public:
    using Clock = std::chrono::steady_clock;

    // A lifetime of zero keeps nothing: every check is slow.
    explicit VerifiedCredentials(Clock::duration lifetime);
    ~VerifiedCredentials();
    VerifiedCredentials(const VerifiedCredentials&) = delete;
    VerifiedCredentials& operator=(const VerifiedCredentials&) = delete;

    // True when these credentials were proven for this account, while it had this password hash,
    // less than the lifetime ago.
    bool holds(std::string_view email, std::string_view password, long long accountId,
               std::string_view passwordHash, Clock::time_point now) const;
    // Notes credentials a slow check has just proven for the account with that password hash.
    void remember(std::string_view email, std::string_view password, long long accountId,
                  std::string_view passwordHash, Clock::time_point now);
    // Drops every entry of the account (its password or address changed, or it was locked).
    void forget(long long accountId);

    std::size_t size() const;

private:
    using Tag = std::array<unsigned char, 32>;
    using HashId = std::array<unsigned char, 16>;
    struct Entry
    {
        long long accountId = 0;
        HashId hashId{};
        Clock::time_point expires;
    };

    Tag tagOf(std::string_view email, std::string_view password) const;
    HashId hashIdOf(std::string_view passwordHash) const;

    Clock::duration m_lifetime;
    std::array<unsigned char, 32> m_key{};
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;  // by tag
};

}  // namespace brellow::server
