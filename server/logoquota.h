#pragma once
#include "addresscounter.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace brellow::server {

// The limits on logo uploads, which need no login. Stored logos are never deleted (sent e-mails
// show them), so the limits refuse new ones instead.
struct LogoLimits
{
    std::size_t perIdentifier = 25;             // logos under one identifier folder, ever
    std::uint64_t uploadsPerAddress = 20;       // logos stored per client address per logoWindow
    std::uint64_t bytesPerAddress = 40u << 20;  // their bytes per client address per logoWindow
    std::uint64_t minFreeBytes = 512u << 20;    // free space the data folder's disk keeps
};

inline constexpr std::chrono::hours logoWindow{1};

struct LogoRefusal
{
    int status = 0;
    std::string reason;
    long long retryAfterSeconds = 0;  // 0: no Retry-After
};

class LogoQuota
{
public:
    using Clock = AddressCounter::Clock;

    explicit LogoQuota(const LogoLimits& limits);

    // Held from the check to the store, so that uploads at the same time cannot pass a limit
    // together.
    std::unique_lock<std::mutex> lock() { return std::unique_lock(m_mutex); }

    // Why a logo of `bytes` from the address may not join the `stored` logos of its identifier on
    // a disk with `freeBytes` free (no value: unknown, which refuses); no value when it may.
    std::optional<LogoRefusal> judge(const std::string& address, std::uint64_t bytes, std::size_t stored,
                                     std::optional<std::uint64_t> freeBytes, Clock::time_point now) const;

    // Counts a stored logo against its address.
    void charge(const std::string& address, std::uint64_t bytes, Clock::time_point now);

private:
    LogoLimits m_limits;
    std::mutex m_mutex;
    AddressCounter m_uploads{logoWindow};
    AddressCounter m_bytes{logoWindow};
};

}  // namespace brellow::server
