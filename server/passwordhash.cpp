/*
 * Computes and checks argon2id password hashes while limiting how many run at once and who may
 * queue for them. hashPassword and passwordMatches each take a HashingGate::Place from the
 * process-wide gate, do the libsodium work while holding it, and give it back on scope exit. The
 * gate's holder count, queue and admission numbers are shared by its callers under one mutex, and
 * a released place is handed directly to a chosen waiter. configurePasswordHashing replaces the
 * gate itself, so it must run while no Place exists.
 */
#include "passwordhash.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <sodium.h>

namespace brellow::server {

namespace {

// Past this many addresses, those not waiting are forgotten; they count as never served again.
constexpr std::size_t forgetAddressesAbove = 4096;

std::atomic<std::uint64_t> hashesComputed{0};

struct Configuration
{
    PasswordHashing hashing;
    std::unique_ptr<HashingGate> gate;
};

// Set at start, before the server's threads run; read by them afterwards.
Configuration& configuration()
{
    static Configuration current{PasswordHashing(),
                                 std::make_unique<HashingGate>(PasswordHashing().concurrent, PasswordHashing().waiting,
                                                               PasswordHashing().waitingPerAddress,
                                                               PasswordHashing().waitingPerAccount)};
    return current;
}

}  // namespace

void configurePasswordHashing(const PasswordHashing& hashing)
{
    if (hashing.timeCost < minHashTimeCost || hashing.memoryBytes < minHashMemoryBytes)
        throw std::invalid_argument("the password hash cost is below argon2id's least (19 MiB, 2 passes)");
    if (hashing.timeCost > crypto_pwhash_OPSLIMIT_MAX || hashing.memoryBytes > crypto_pwhash_MEMLIMIT_MAX)
        throw std::invalid_argument("the password hash cost is above what argon2id takes");
    if (hashing.concurrent == 0)
        throw std::invalid_argument("at least one password hash must be computed at a time");
    Configuration& current = configuration();
    current.hashing = hashing;
    current.gate = std::make_unique<HashingGate>(hashing.concurrent, hashing.waiting, hashing.waitingPerAddress,
                                                 hashing.waitingPerAccount);
}

HashingGate::HashingGate(std::size_t concurrent, std::size_t waiting)
    : HashingGate(concurrent, waiting, waiting, waiting)
{
}

HashingGate::HashingGate(std::size_t concurrent, std::size_t waiting, std::size_t perAddress, std::size_t perHolder)
    : m_concurrent(concurrent), m_waiting(waiting), m_perAddress(perAddress), m_perHolder(perHolder)
{
}

bool HashingGate::mayWait(const HashClaimant& claimant) const
{
    std::size_t waiting = 0;
    std::size_t sameAddress = 0;
    std::size_t sameHolder = 0;
    for (const Waiter& waiter : m_queue) {
        // An admitted waiter stays in the list until its own thread wakes and erases it; m_holders
        // already counts it, so it no longer uses up a waiting place.
        if (waiter.admitted)
            continue;
        ++waiting;
        sameAddress += !claimant.address.empty() && waiter.claimant->address == claimant.address;
        sameHolder += !claimant.holder.empty() && waiter.claimant->holder == claimant.holder;
    }
    return waiting < m_waiting && sameAddress < m_perAddress && sameHolder < m_perHolder;
}

void HashingGate::noteAdmitted(const HashClaimant& claimant)
{
    if (claimant.address.empty())
        return;
    // Pruning comes before the new number is stored, so this claimant's entry survives it.
    // Addresses still in the queue keep theirs; without them they would count as never served and
    // move ahead of others.
    if (m_lastAdmitted.size() >= forgetAddressesAbove)
        std::erase_if(m_lastAdmitted, [&](const auto& entry) {
            return std::none_of(m_queue.begin(), m_queue.end(),
                                [&](const Waiter& waiter) { return waiter.claimant->address == entry.first; });
        });
    m_lastAdmitted[claimant.address] = ++m_admissions;
}

// Each free place goes to the earliest waiter of the address served longest ago (or never).
void HashingGate::admitWaiters()
{
    while (m_holders < m_concurrent) {
        Waiter* next = nullptr;
        std::uint64_t nextServed = 0;
        for (Waiter& waiter : m_queue) {
            if (waiter.admitted)
                continue;
            // An address without an entry, the empty one included, counts as 0 and goes ahead of
            // every numbered one. With A last admitted as 5, B as 3 and C never, the order is C,
            // B, A; the strict comparison below leaves ties to the earlier arrival.
            const auto it = m_lastAdmitted.find(waiter.claimant->address);
            const std::uint64_t served = it == m_lastAdmitted.end() ? 0 : it->second;
            if (!next || served < nextServed) {
                next = &waiter;
                nextServed = served;
            }
        }
        if (!next)
            return;
        // The place is counted here on the waiter's behalf, before its thread wakes, so no
        // newcomer can take it in between.
        next->admitted = true;
        ++m_holders;
        noteAdmitted(*next->claimant);
    }
}

HashingGate::Place::Place(HashingGate& gate, const HashClaimant& claimant) : m_gate(gate)
{
    std::unique_lock lock(gate.m_mutex);
    // A queue that is not empty may hold just admitted waiters that have not woken yet; a newcomer
    // then passes through the queue, and admitWaiters below gives it a free place at once.
    if (gate.m_holders < gate.m_concurrent && gate.m_queue.empty()) {
        ++gate.m_holders;
        gate.noteAdmitted(claimant);
        return;
    }
    if (!gate.mayWait(claimant))
        throw HashingBusy();
    // The entry points at the caller's claimant, which stays valid because this thread waits here
    // until the entry is erased. List iterators survive other threads' insertions and erasures.
    const auto waiter = gate.m_queue.insert(gate.m_queue.end(), Waiter{&claimant});
    gate.admitWaiters();
    gate.m_freed.wait(lock, [&] { return waiter->admitted; });
    gate.m_queue.erase(waiter);
}

HashingGate::Place::~Place()
{
    {
        std::lock_guard lock(m_gate.m_mutex);
        --m_gate.m_holders;
        m_gate.admitWaiters();
    }
    // All waiters share one condition variable, so waking a single thread could pick one not
    // admitted and leave the admitted one asleep.
    m_gate.m_freed.notify_all();
}

std::size_t HashingGate::holders() const
{
    std::lock_guard lock(m_mutex);
    return m_holders;
}

std::size_t HashingGate::waiters() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(
        std::count_if(m_queue.begin(), m_queue.end(), [](const Waiter& waiter) { return !waiter.admitted; }));
}

std::optional<std::string> hashPassword(std::string_view password, const HashClaimant& claimant)
{
    if (sodium_init() < 0)
        return std::nullopt;
    const Configuration& current = configuration();
    char out[crypto_pwhash_STRBYTES];
    HashingGate::Place place(*current.gate, claimant);
    // Counted once a place is held: a HashingBusy refusal adds nothing, while a hash that then
    // fails still counts.
    ++hashesComputed;
    if (crypto_pwhash_str(out, password.data(), password.size(), current.hashing.timeCost,
                          current.hashing.memoryBytes)
        != 0)
        return std::nullopt;
    return std::string(out);
}

bool passwordMatches(std::string_view password, const std::string& hash, const HashClaimant& claimant)
{
    if (sodium_init() < 0 || hash.empty())
        return false;
    HashingGate::Place place(*configuration().gate, claimant);
    ++hashesComputed;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::uint64_t passwordHashesComputed()
{
    return hashesComputed.load();
}

std::optional<std::string> unmatchableHash()
{
    if (sodium_init() < 0)
        return std::nullopt;
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    auto hash = hashPassword(std::string_view(reinterpret_cast<const char*>(secret), sizeof secret));
    sodium_memzero(secret, sizeof secret);
    return hash;
}

}  // namespace brellow::server
