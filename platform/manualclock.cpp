/*
 * Simulates time with a queue ordered by due time and id; a second map gives each id's due time,
 * so cancel can rebuild the queue key. Both maps must change together.
 */
#include "platform/manualclock.h"

namespace brellow {

ManualClock::ManualClock(qint64 epochStartMs) : m_epochStart(epochStartMs) {}

Clock::CallbackId ManualClock::callAfter(qint64 delayMs, std::function<void()> fn)
{
    const CallbackId id = m_nextId++;
    const qint64 due = m_now + qMax<qint64>(0, delayMs);
    m_queue.emplace(std::make_pair(due, id), std::move(fn));
    m_dueOf.emplace(id, due);
    return id;
}

void ManualClock::cancel(CallbackId id)
{
    auto it = m_dueOf.find(id);
    if (it == m_dueOf.end())
        return;
    m_queue.erase({it->second, id});
    m_dueOf.erase(it);
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_now + qMax<qint64>(0, ms);
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        // Taken out before it runs, so a callback may cancel or schedule freely. In advance(100),
        // a callback at 30 that schedules another 50 ms later sees it run at 80.
        auto node = m_queue.extract(m_queue.begin());
        m_dueOf.erase(node.key().second);
        m_now = node.key().first;
        node.mapped()();
    }
    m_now = target;
}

}  // namespace brellow
