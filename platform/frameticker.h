#pragma once
#include "platform/clock.h"
#include "platform/timer.h"

#include <functional>
#include <map>

namespace brellow {

// Delivers a tick at every frame (60 per second) to whoever listens, on the Clock. It runs only
// while someone listens. A listener may add or remove listeners from its own tick.
class FrameTicker
{
public:
    using ListenerId = quint64;
    static constexpr int framesPerSecond = 60;

    explicit FrameTicker(Clock& clock);

    ListenerId listen(std::function<void()> onFrame);
    void unlisten(ListenerId id);
    bool isRunning() const { return m_timer.isActive(); }
    Clock& clock() const { return m_clock; }

private:
    void tick();

    Clock& m_clock;
    Timer m_timer;
    ListenerId m_nextId = 1;
    std::map<ListenerId, std::function<void()>> m_listeners;
};

}  // namespace brellow
