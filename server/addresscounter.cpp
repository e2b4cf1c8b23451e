#include "addresscounter.h"

#include <algorithm>

namespace brellow::server {

namespace {

// Past this many addresses, ended windows are dropped before another is added, so that many
// addresses cannot grow the table without end.
constexpr std::size_t pruneAbove = 4096;

}  // namespace

AddressCounter::AddressCounter(Clock::duration window) : m_window(window) {}

AddressCounter::Clock::duration AddressCounter::waitBefore(const std::string& address, std::uint64_t amount,
                                                           std::uint64_t limit, Clock::time_point now) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(address);
    const bool current = it != m_windows.end() && now < it->second.start + m_window;
    const std::uint64_t count = current ? it->second.count : 0;
    if (amount <= limit && count <= limit - amount)
        return Clock::duration::zero();
    // Over the limit even with a fresh window: no wait helps, so the whole window is the answer.
    if (!current || amount > limit)
        return m_window;
    return it->second.start + m_window - now;
}

void AddressCounter::add(const std::string& address, std::uint64_t amount, Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(address);
    if (it == m_windows.end()) {
        if (m_windows.size() >= pruneAbove)
            std::erase_if(m_windows, [&](const auto& entry) { return now >= entry.second.start + m_window; });
        it = m_windows.emplace(address, Window{now, 0}).first;
    } else if (now >= it->second.start + m_window) {
        it->second = Window{now, 0};
    }
    it->second.count += amount;
}

std::uint64_t AddressCounter::count(const std::string& address, Clock::time_point now) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_windows.find(address);
    return it != m_windows.end() && now < it->second.start + m_window ? it->second.count : 0;
}

long long retryAfterSeconds(AddressCounter::Clock::duration wait)
{
    return std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(wait).count());
}

}  // namespace brellow::server
