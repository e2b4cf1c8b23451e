#include "checklimits.h"

namespace brellow::server {

CheckLimits::CheckLimits(std::uint64_t perAddress, std::uint64_t perHolder, Clock::duration window)
    : m_perAddress(perAddress), m_perHolder(perHolder), m_addresses(window), m_holders(window)
{
}

CheckLimits::Clock::duration CheckLimits::addressWait(const std::string& address, Clock::time_point now) const
{
    return m_addresses.waitBefore(address, 1, m_perAddress, now);
}

bool CheckLimits::holderMayTry(const std::string& holder, Clock::time_point now) const
{
    return holderWait(holder, now) == Clock::duration::zero();
}

CheckLimits::Clock::duration CheckLimits::holderWait(const std::string& holder, Clock::time_point now) const
{
    return m_holders.waitBefore(holder, 1, m_perHolder, now);
}

void CheckLimits::failed(const std::string& address, const std::string& holder, Clock::time_point now)
{
    m_addresses.add(address, 1, now);
    m_holders.add(holder, 1, now);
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
