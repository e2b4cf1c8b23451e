#pragma once
#include <QtGlobal>
#include <functional>

namespace brellow {

// The one source of time. Every timer, delay, frame and glide runs on a Clock: in the app it is
// driven by the Qt event loop, in tests by ManualClock::advance, so no test waits on real time.
class Clock
{
public:
    using CallbackId = quint64;

    virtual ~Clock() = default;

    // Milliseconds since the clock started; never goes backwards.
    virtual qint64 elapsedMs() const = 0;
    // Wall-clock time in milliseconds since 1970-01-01 UTC.
    virtual qint64 epochMs() const = 0;

    // Calls fn once, delayMs from now (0: on the next turn of the loop, never inside this call).
    // Callbacks due at the same moment run in the order they were scheduled.
    virtual CallbackId callAfter(qint64 delayMs, std::function<void()> fn) = 0;
    // Forgets a callback that has not run yet; unknown or spent ids are ignored.
    virtual void cancel(CallbackId id) = 0;
};

}  // namespace brellow
