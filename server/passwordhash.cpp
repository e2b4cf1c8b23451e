#include "passwordhash.h"

#include <memory>
#include <sodium.h>

namespace brellow::server {

namespace {

struct Configuration
{
    PasswordHashing hashing;
    std::unique_ptr<HashingGate> gate;
};

// Set at start, before the server's threads run; read by them afterwards.
Configuration& configuration()
{
    static Configuration current{PasswordHashing(),
                                 std::make_unique<HashingGate>(PasswordHashing().concurrent, PasswordHashing().waiting)};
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
    current.gate = std::make_unique<HashingGate>(hashing.concurrent, hashing.waiting);
}

HashingGate::HashingGate(std::size_t concurrent, std::size_t waiting) : m_concurrent(concurrent), m_waiting(waiting) {}

HashingGate::Place::Place(HashingGate& gate) : m_gate(gate)
{
    std::unique_lock lock(gate.m_mutex);
    if (gate.m_holders >= gate.m_concurrent) {
        if (gate.m_waiters >= gate.m_waiting)
            throw HashingBusy();
        ++gate.m_waiters;
        gate.m_freed.wait(lock, [&] { return gate.m_holders < gate.m_concurrent; });
        --gate.m_waiters;
    }
    ++gate.m_holders;
}

HashingGate::Place::~Place()
{
    {
        std::lock_guard lock(m_gate.m_mutex);
        --m_gate.m_holders;
    }
    m_gate.m_freed.notify_one();
}

std::size_t HashingGate::holders() const
{
    std::lock_guard lock(m_mutex);
    return m_holders;
}

std::size_t HashingGate::waiters() const
{
    std::lock_guard lock(m_mutex);
    return m_waiters;
}

std::optional<std::string> hashPassword(std::string_view password)
{
    if (sodium_init() < 0)
        return std::nullopt;
    const Configuration& current = configuration();
    char out[crypto_pwhash_STRBYTES];
    HashingGate::Place place(*current.gate);
    if (crypto_pwhash_str(out, password.data(), password.size(), current.hashing.timeCost,
                          current.hashing.memoryBytes)
        != 0)
        return std::nullopt;
    return std::string(out);
}

bool passwordMatches(std::string_view password, const std::string& hash)
{
    if (sodium_init() < 0 || hash.empty())
        return false;
    HashingGate::Place place(*configuration().gate);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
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
