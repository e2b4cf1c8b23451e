#pragma once
#include "platform/clock.h"

#include <map>
#include <utility>

namespace brellow {

// A clock for tests: time moves only when the test says so.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(qint64 epochStartMs = 1'767'225'600'000);  // 2026-01-01 00:00 UTC

    qint64 elapsedMs() const override { return m_now; }
    qint64 epochMs() const override { return m_epochStart + m_now; }
    CallbackId callAfter(qint64 delayMs, std::function<void()> fn) override;
    void cancel(CallbackId id) override;

    // Moves time forward by ms, running every callback that falls due on the way at its own
    // moment, including callbacks scheduled by those callbacks.
    void advance(qint64 ms);
    // Runs what is due now (callbacks scheduled with delay 0).
    void runDue() { advance(0); }
    std::size_t pendingCount() const { return m_queue.size(); }

private:
    qint64 m_epochStart;
    qint64 m_now = 0;
    CallbackId m_nextId = 1;
    // Ordered by due time, then by scheduling order.
    std::map<std::pair<qint64, CallbackId>, std::function<void()>> m_queue;
    std::map<CallbackId, qint64> m_dueOf;
};

}  // namespace brellow
