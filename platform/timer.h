#pragma once
#include "platform/clock.h"

#include <functional>
#include <memory>

namespace brellow {

// A one-shot or repeating timer on a Clock. start() (re)starts the count from now; stop() stops
// it; destroying the timer stops it. The tick handler may stop, restart or destroy the timer.
class Timer
{
public:
    enum class Mode { OneShot, Repeating };

    Timer(Clock& clock, qint64 periodMs, Mode mode, std::function<void()> onTick = {});
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void setOnTick(std::function<void()> onTick) { m_onTick = std::move(onTick); }
    void start();
    void stop();
    bool isActive() const { return m_pending != 0; }
    qint64 periodMs() const { return m_period; }
    void setPeriodMs(qint64 ms) { m_period = ms; }

private:
    void schedule();

    Clock& m_clock;
    qint64 m_period;
    Mode m_mode;
    std::function<void()> m_onTick;
    Clock::CallbackId m_pending = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace brellow
