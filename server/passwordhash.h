#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brellow::server {

// The cost of each argon2id hash (libsodium's, one lane) and how many are computed at once.
struct PasswordHashing
{
    unsigned long long timeCost = 2;                  // passes over the memory
    std::size_t memoryBytes = 64u * 1024u * 1024u;    // memory each hash fills
    std::size_t concurrent = 1;                       // hashes computed at the same time
    std::size_t waiting = 8;                          // checks that wait for one of those; more are refused
    std::size_t waitingPerAddress = 4;                // of those, waiting for one client address
    std::size_t waitingPerAccount = 2;                // of those, waiting for one account's password
};

// OWASP's least argon2id cost for passwords (19 MiB, 2 passes, one lane); nothing below is taken.
inline constexpr unsigned long long minHashTimeCost = 2;
inline constexpr std::size_t minHashMemoryBytes = 19u * 1024u * 1024u;

// Sets the cost of new hashes and the bound on hashes at once, for the whole process; before any
// call the defaults above apply. Throws std::invalid_argument for a cost below the minimum or
// above what libsodium takes, or no hash at once. Hashes made before keep verifying: each carries
// its own cost.
void configurePasswordHashing(const PasswordHashing& hashing);

// Thrown by hashPassword and passwordMatches when every hashing place is taken and so is every
// waiting place, or the claimant's address's or account's share of them: the caller should answer
// "busy, try again shortly".
class HashingBusy : public std::runtime_error
{
public:
    HashingBusy() : std::runtime_error("every password hashing place is taken") {}
};

// Who a hash is computed for: the client address and the account (or would-be account) whose
// password it is. Empty for the service's own hashes, which no per-client bound holds back.
struct HashClaimant
{
    std::string address;
    std::string holder;
};

// Places for at most `concurrent` holders at once, with at most `waiting` more waiting for one, of
// them at most `perAddress` for one client address and `perHolder` for one account; a caller beyond
// those is refused at once with HashingBusy. A freed place goes to the waiter whose address was
// served least recently, so that one client sending many checks at once cannot keep others waiting
// behind all of its own.
class HashingGate
{
public:
    HashingGate(std::size_t concurrent, std::size_t waiting);
    HashingGate(std::size_t concurrent, std::size_t waiting, std::size_t perAddress, std::size_t perHolder);
    HashingGate(const HashingGate&) = delete;
    HashingGate& operator=(const HashingGate&) = delete;

    // Held while one hash is computed.
    class Place
    {
    public:
        explicit Place(HashingGate& gate, const HashClaimant& claimant = {});
        ~Place();
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

    private:
        HashingGate& m_gate;
    };

    std::size_t holders() const;
    std::size_t waiters() const;

private:
    struct Waiter
    {
        const HashClaimant* claimant;
        bool admitted = false;
    };

    // With the lock held: whether the claimant may wait, and who gets the places free now.
    bool mayWait(const HashClaimant& claimant) const;
    void admitWaiters();
    void noteAdmitted(const HashClaimant& claimant);

    std::size_t m_concurrent;
    std::size_t m_waiting;
    std::size_t m_perAddress;
    std::size_t m_perHolder;
    std::size_t m_holders = 0;
    std::list<Waiter> m_queue;  // in order of arrival
    std::uint64_t m_admissions = 0;
    std::unordered_map<std::string, std::uint64_t> m_lastAdmitted;  // per address: its last admission's number
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
};

// An argon2id hash of the password in libsodium's self-describing text form, at the configured
// cost; no value when the hash cannot be made (libsodium unusable or out of memory).
std::optional<std::string> hashPassword(std::string_view password, const HashClaimant& claimant = {});

// True when the password matches a hash made by hashPassword (at whatever cost it was made).
bool passwordMatches(std::string_view password, const std::string& hash, const HashClaimant& claimant = {});

// How many argon2id hashes this process has computed (made or checked), for tests and logs.
std::uint64_t passwordHashesComputed();

// The hash of random bytes nobody knows, made like any other. Checking a password against it
// costs what a real check costs, so a refusal takes as long for an unknown name as for a known
// one. No value when the hash cannot be made.
std::optional<std::string> unmatchableHash();

}  // namespace brellow::server
