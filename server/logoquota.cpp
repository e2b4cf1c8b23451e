/*
 * Judges whether one more logo may be stored and counts it against its address once it has been.
 * The lock() mutex must be held from judge() through the store to charge(); judge() changes no
 * counter, so a refusal costs the address nothing.
 */
#include "logoquota.h"

namespace brellow::server {

LogoQuota::LogoQuota(const LogoLimits& limits) : m_limits(limits) {}

std::optional<LogoRefusal> LogoQuota::judge(const std::string& address, std::uint64_t bytes, std::size_t stored,
                                            std::optional<std::uint64_t> freeBytes, Clock::time_point now) const
{
    if (stored >= m_limits.perIdentifier)
        return LogoRefusal{403, "This identifier holds as many logos as it may", 0};
    const auto uploadWait = m_uploads.waitBefore(address, 1, m_limits.uploadsPerAddress, now);
    const auto bytesWait = m_bytes.waitBefore(address, bytes, m_limits.bytesPerAddress, now);
    if (uploadWait > Clock::duration::zero() || bytesWait > Clock::duration::zero())
        return LogoRefusal{429, "Too many logo uploads from this address; try again later",
                           retryAfterSeconds(std::max(uploadWait, bytesWait))};
    // The minimum is tested before it is subtracted, or the unsigned difference would wrap. With
    // 600 MiB free and 512 MiB to keep, 88 MiB is the largest logo that passes.
    if (!freeBytes || *freeBytes < m_limits.minFreeBytes || *freeBytes - m_limits.minFreeBytes < bytes)
        return LogoRefusal{507, "The service is short of disk space", 0};
    return std::nullopt;
}

void LogoQuota::charge(const std::string& address, std::uint64_t bytes, Clock::time_point now)
{
    m_uploads.add(address, 1, now);
    m_bytes.add(address, bytes, now);
}

}  // namespace brellow::server
