/*
 * Remembers password checks that succeeded, in a map shared between threads. remember files an
 * entry under a keyed hash of address and password; holds computes the same tag and then also
 * requires the same account, the same password hash and an unexpired entry. Hashing is done before
 * the mutex is taken, so threads wait for each other only during map access; the key can be read
 * without the lock because it does not change between construction and destruction.
 */
#include "verifiedcredentials.h"

#include "accounts.h"

#include <sodium.h>

#include <stdexcept>

namespace brellow::server {

namespace {

// Past this many entries, expired ones are dropped before another is added. Entries come only
// from slow checks that succeeded, so they grow no faster than the hashing allows.
constexpr std::size_t pruneAbove = 4096;

}  // namespace

// libsodium must be initialised before the key is drawn. sodium_init returns 1 when that was
// already done, so only a negative result is a failure.
VerifiedCredentials::VerifiedCredentials(Clock::duration lifetime) : m_lifetime(lifetime)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot be initialised");
    randombytes_buf(m_key.data(), m_key.size());
}

VerifiedCredentials::~VerifiedCredentials()
{
    sodium_memzero(m_key.data(), m_key.size());
}

// The address by its account key, so "Ann@Shop.com " proves what "ann@shop.com" proved; its
// length first, so that no split of one text into address and password reads as another.
VerifiedCredentials::Tag VerifiedCredentials::tagOf(std::string_view email, std::string_view password) const
{
    const std::string key = accountKey(email);
    // Without the length, "ab" with "c" and "a" with "bc" would both hash the bytes "abc"; with
    // it, the first starts with 2 and the second with 1.
    const unsigned long long keyBytes = key.size();
    crypto_generichash_state state;
    crypto_generichash_init(&state, m_key.data(), m_key.size(), sizeof(Tag));
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&keyBytes), sizeof keyBytes);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()), password.size());
    Tag tag;
    crypto_generichash_final(&state, tag.data(), tag.size());
    return tag;
}

VerifiedCredentials::HashId VerifiedCredentials::hashIdOf(std::string_view passwordHash) const
{
    // Lets an entry notice that the account's password hash has changed without keeping that hash
    // itself.
    HashId id;
    crypto_generichash(id.data(), id.size(), reinterpret_cast<const unsigned char*>(passwordHash.data()),
                       passwordHash.size(), m_key.data(), m_key.size());
    return id;
}

bool VerifiedCredentials::holds(std::string_view email, std::string_view password, long long accountId,
                                std::string_view passwordHash, Clock::time_point now) const
{
    if (m_lifetime <= Clock::duration::zero())
        return false;
    const Tag tag = tagOf(email, password);
    const HashId hashId = hashIdOf(passwordHash);
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(std::string(tag.begin(), tag.end()));
    // An entry is already void at the exact moment it expires. It is not erased here; it stays
    // until remember replaces or prunes it, or forget drops it.
    return it != m_entries.end() && it->second.accountId == accountId && now < it->second.expires
           && sodium_memcmp(it->second.hashId.data(), hashId.data(), hashId.size()) == 0;
}

void VerifiedCredentials::remember(std::string_view email, std::string_view password, long long accountId,
                                   std::string_view passwordHash, Clock::time_point now)
{
    if (m_lifetime <= Clock::duration::zero())
        return;
    const Tag tag = tagOf(email, password);
    const Entry entry{accountId, hashIdOf(passwordHash), now + m_lifetime};
    std::lock_guard lock(m_mutex);
    // Only expired entries go, so the limit is not a hard cap: with 4096 still in force, the next
    // new one makes 4097.
    if (m_entries.size() >= pruneAbove)
        std::erase_if(m_entries, [&](const auto& held) { return now >= held.second.expires; });
    // Proving the same credentials again replaces the entry, so its lifetime starts afresh.
    m_entries.insert_or_assign(std::string(tag.begin(), tag.end()), entry);
}

// The map is keyed by tag, which does not reveal the account, so every entry has to be looked at.
void VerifiedCredentials::forget(long long accountId)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_entries, [&](const auto& held) { return held.second.accountId == accountId; });
}

std::size_t VerifiedCredentials::size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

}  // namespace brellow::server
