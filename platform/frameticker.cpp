/*
 * Fans one repeating timer out to a map of callbacks: the first listener starts the timer and
 * removing the last one stops it.
 */
#include "platform/frameticker.h"

#include <vector>

namespace brellow {

// 17 ms rounds 1000/60 up, so a manual clock advanced by 1000 ms sees at most 60 frames.
FrameTicker::FrameTicker(Clock& clock)
    : m_clock(clock), m_timer(clock, 1000 / framesPerSecond + 1, Timer::Mode::Repeating, [this] { tick(); })
{
}

FrameTicker::ListenerId FrameTicker::listen(std::function<void()> onFrame)
{
    const ListenerId id = m_nextId++;
    m_listeners.emplace(id, std::move(onFrame));
    if (!m_timer.isActive())
        m_timer.start();
    return id;
}

void FrameTicker::unlisten(ListenerId id)
{
    m_listeners.erase(id);
    if (m_listeners.empty())
        m_timer.stop();
}

void FrameTicker::tick()
{
    std::vector<ListenerId> ids;
    ids.reserve(m_listeners.size());
    for (const auto& [id, fn] : m_listeners)
        ids.push_back(id);
    // Works from copied ids because a callback may change the map; one removed earlier in the
    // frame is skipped, one added waits for the next.
    for (ListenerId id : ids) {
        auto it = m_listeners.find(id);
        if (it == m_listeners.end())
            continue;
        // A copy, since a callback that unlistens itself destroys the stored function while
        // running.
        auto fn = it->second;
        fn();
    }
}

}  // namespace brellow
