#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brellow::server {

// The cost of each argon2id hash (libsodium's, one lane) and how many are computed at once.
struct PasswordHashing
{
    unsigned long long timeCost = 2;                  // passes over the memory
    std::size_t memoryBytes = 64u * 1024u * 1024u;    // memory each hash fills
    std::size_t concurrent = 1;                       // hashes computed at the same time
    std::size_t waiting = 8;                          // checks that wait for one of those; more are refused
};

// OWASP's least argon2id cost for passwords (19 MiB, 2 passes, one lane); nothing below is taken.
inline constexpr unsigned long long minHashTimeCost = 2;
inline constexpr std::size_t minHashMemoryBytes = 19u * 1024u * 1024u;

// Sets the cost of new hashes and the bound on hashes at once, for the whole process; before any
// call the defaults above apply. Throws std::invalid_argument for a cost below the minimum or
// above what libsodium takes, or no hash at once. Hashes made before keep verifying: each carries
// its own cost.
void configurePasswordHashing(const PasswordHashing& hashing);

// Thrown by hashPassword and passwordMatches when every hashing place and every waiting place is
// taken: the caller should answer "busy, try again shortly".
class HashingBusy : public std::runtime_error
{
public:
    HashingBusy() : std::runtime_error("every password hashing place is taken") {}
};

// Places for at most `concurrent` holders at once, with at most `waiting` more waiting for one;
// a caller beyond those is refused at once with HashingBusy.
class HashingGate
{
public:
    HashingGate(std::size_t concurrent, std::size_t waiting);
    HashingGate(const HashingGate&) = delete;
    HashingGate& operator=(const HashingGate&) = delete;

    // Held while one hash is computed.
    class Place
    {
    public:
        explicit Place(HashingGate& gate);
        ~Place();
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

    private:
        HashingGate& m_gate;
    };

    std::size_t holders() const;
    std::size_t waiters() const;

private:
    std::size_t m_concurrent;
    std::size_t m_waiting;
    std::size_t m_holders = 0;
    std::size_t m_waiters = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
};

// An argon2id hash of the password in libsodium's self-describing text form, at the configured
// cost; no value when the hash cannot be made (libsodium unusable or out of memory).
std::optional<std::string> hashPassword(std::string_view password);

// True when the password matches a hash made by hashPassword (at whatever cost it was made).
bool passwordMatches(std::string_view password, const std::string& hash);

// The hash of random bytes nobody knows, made like any other. Checking a password against it
// costs what a real check costs, so a refusal takes as long for an unknown name as for a known
// one. No value when the hash cannot be made.
std::optional<std::string> unmatchableHash();

}  // namespace brellow::server
