#include "checklimits.h"

namespace brellow::server {

namespace {

// A client address holds no space, so the last one parts the two.
std::string pairKey(const std::string& address, const std::string& holder)
{
    return holder + " " + address;
}

}  // namespace

CheckLimits::CheckLimits(std::uint64_t perAddress, std::uint64_t perPair, std::uint64_t perHolder,
                         Clock::duration window)
    : m_perAddress(perAddress), m_perPair(perPair), m_perHolder(perHolder), m_addresses(window), m_pairs(window),
      m_holders(window)
{
}

CheckLimits::Clock::duration CheckLimits::addressWait(const std::string& address, Clock::time_point now) const
{
    return m_addresses.waitBefore(address, 1, m_perAddress, now);
}

CheckLimits::Clock::duration CheckLimits::holderWait(const std::string& address, const std::string& holder,
                                                     Clock::time_point now) const
{
    const std::string pair = pairKey(address, holder);
    if (const auto wait = m_pairs.waitBefore(pair, 1, m_perPair, now); wait != Clock::duration::zero())
        return wait;
    // An address that never failed on the holder is not held back by others' failures.
    if (m_pairs.count(pair, now) == 0)
        return Clock::duration::zero();
    return m_holders.waitBefore(holder, 1, m_perHolder, now);
}

bool CheckLimits::failed(const std::string& address, const std::string& holder, Clock::time_point now)
{
    m_addresses.add(address, 1, now);
    m_pairs.add(pairKey(address, holder), 1, now);
    const bool hadRoom = m_holders.waitBefore(holder, 1, m_perHolder, now) == Clock::duration::zero();
    m_holders.add(holder, 1, now);
    return hadRoom && m_holders.waitBefore(holder, 1, m_perHolder, now) != Clock::duration::zero();
}

// The prefixes keep the three kinds apart: an account key never starts with '#'.
std::string accountHolder(long long accountId)
{
    return "#" + std::to_string(accountId);
}

std::string unknownHolder(const std::string& accountKey)
{
    return "@" + accountKey;
}

}  // namespace brellow::server
