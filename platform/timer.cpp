#include "platform/timer.h"

namespace brellow {

Timer::Timer(Clock& clock, qint64 periodMs, Mode mode, std::function<void()> onTick)
    : m_clock(clock), m_period(periodMs), m_mode(mode), m_onTick(std::move(onTick))
{
}

Timer::~Timer()
{
    *m_alive = false;
    stop();
}

void Timer::start()
{
    stop();
    schedule();
}

void Timer::stop()
{
    if (m_pending) {
        m_clock.cancel(m_pending);
        m_pending = 0;
    }
}

void Timer::schedule()
{
    std::weak_ptr<bool> alive = m_alive;
    m_pending = m_clock.callAfter(m_period, [this, alive]() {
        if (alive.expired())
            return;
        m_pending = 0;
        // A repeating timer is rescheduled before its handler runs, so the handler can stop it.
        if (m_mode == Mode::Repeating)
            schedule();
        if (m_onTick) {
            auto onTick = m_onTick;  // the handler may replace or destroy it
            onTick();
        }
    });
}

}  // namespace brellow
