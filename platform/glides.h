#pragma once
#include "platform/frameticker.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <utility>

class QObject;

namespace brellow {

// The ease-out of every glide: 1 - (1 - t)^5 for t in [0, 1].
double easeOutQuint(double t);

// Glides values to targets over a time, one step per frame. A glide ends exactly on its target.
// A glide of the same property of the same object replaces the earlier one, which then neither
// moves the value again nor reports an end.
class Glides
{
public:
    using Apply = std::function<void(double)>;
    using Done = std::function<void()>;

    explicit Glides(FrameTicker& frames);
    ~Glides();
    Glides(const Glides&) = delete;
    Glides& operator=(const Glides&) = delete;

    // Glides from `from` to `to` over durationMs, calling apply with each frame's value and then
    // done once the target is applied. durationMs <= 0 applies the target on the next frame.
    void glide(const void* object, const QByteArray& property, double from, double to,
               qint64 durationMs, Apply apply, Done done = {});
    // The same for a Qt property of a QObject, starting from its current value.
    void glideProperty(QObject* object, const QByteArray& property, double to, qint64 durationMs,
                       Done done = {});

    void stop(const void* object, const QByteArray& property);
    void stopAll(const void* object);
    bool isGliding(const void* object, const QByteArray& property) const;
    std::size_t activeCount() const { return m_active.size(); }

private:
    struct Active
    {
        quint64 serial;
        qint64 startMs;
        qint64 durationMs;
        double from;
        double to;
        Apply apply;
        Done done;
    };
    using Key = std::pair<const void*, QByteArray>;

    void frame();
    void updateListening();

    FrameTicker& m_frames;
    FrameTicker::ListenerId m_listener = 0;
    quint64 m_nextSerial = 1;
    std::map<Key, Active> m_active;
};

}  // namespace brellow
