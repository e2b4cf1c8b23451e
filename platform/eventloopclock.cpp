/*
 * Gives each scheduled callback its own single-shot QTimer, filed in m_timers until it fires or is
 * cancelled. Either one erases the entry, so the id then finds nothing.
 */
#include "platform/eventloopclock.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace brellow {

EventLoopClock::EventLoopClock(QObject* parent) : QObject(parent)
{
    m_elapsed.start();
}

EventLoopClock::~EventLoopClock()
{
    for (auto& [id, timer] : m_timers)
        delete timer;
}

qint64 EventLoopClock::elapsedMs() const
{
    return m_elapsed.elapsed();
}

qint64 EventLoopClock::epochMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

Clock::CallbackId EventLoopClock::callAfter(qint64 delayMs, std::function<void()> fn)
{
    const CallbackId id = m_nextId++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, fn = std::move(fn)]() {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        // The timer is still emitting its signal, so deletion waits for the event loop. The entry
        // goes before fn runs, as fn may schedule or cancel callbacks itself.
        it->second->deleteLater();
        m_timers.erase(it);
        fn();
    });
    m_timers.emplace(id, timer);
    // A negative delay counts as 0; one beyond the int range is cut to about 24.8 days.
    timer->start(int(std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max())));
    return id;
}

void EventLoopClock::cancel(CallbackId id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    m_timers.erase(it);
}

}  // namespace brellow
