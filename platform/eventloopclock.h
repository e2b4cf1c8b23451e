#pragma once
#include "platform/clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <unordered_map>

class QTimer;

namespace brellow {

// The app's clock: callbacks run from the Qt event loop of the thread that owns the clock.
class EventLoopClock final : public QObject, public Clock
{
    Q_OBJECT
public:
    explicit EventLoopClock(QObject* parent = nullptr);
    ~EventLoopClock() override;

    qint64 elapsedMs() const override;
    qint64 epochMs() const override;
    CallbackId callAfter(qint64 delayMs, std::function<void()> fn) override;
    void cancel(CallbackId id) override;

private:
    QElapsedTimer m_elapsed;
    CallbackId m_nextId = 1;
    std::unordered_map<CallbackId, QTimer*> m_timers;
};

}  // namespace brellow
