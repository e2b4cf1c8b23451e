#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace brellow::server {

// Amounts counted per client address in fixed windows of time: an address's count starts with its
// first amount and is forgotten one window later. For limits such as "at most 20 failed password
// checks per address in 15 minutes". Safe to call from several threads.
class AddressCounter
{
public:
    using Clock = std::chrono::steady_clock;

    explicit AddressCounter(Clock::duration window);

    // Zero when the address may add amount now without its count passing limit; otherwise how
    // long until its window ends and it may. An amount over the limit on its own never fits.
    Clock::duration waitBefore(const std::string& address, std::uint64_t amount, std::uint64_t limit,
                               Clock::time_point now) const;

    void add(const std::string& address, std::uint64_t amount, Clock::time_point now);
    // The address's count in its current window; 0 once the window has ended.
    std::uint64_t count(const std::string& address, Clock::time_point now) const;

private:
    struct Window
    {
        Clock::time_point start;
        std::uint64_t count = 0;
    };

    Clock::duration m_window;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Window> m_windows;
};

// Whole seconds for a Retry-After header: the wait rounded up, at least 1.
long long retryAfterSeconds(AddressCounter::Clock::duration wait);

}  // namespace brellow::server
