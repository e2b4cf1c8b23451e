/*
 * Animates numbers from a shared frame ticker. Running glides sit in a map keyed by object and
 * property; each frame works out their progress from the clock, applies the eased value and drops
 * those that have ended. Changes to the map are followed by updateListening, which subscribes to
 * the ticker while there are entries and unsubscribes once there are none.
 */
#include "platform/glides.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <vector>

namespace brellow {

double easeOutQuint(double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    const double u = 1 - t;
    return 1 - u * u * u * u * u;
}

Glides::Glides(FrameTicker& frames) : m_frames(frames) {}

Glides::~Glides()
{
    // The ticker's callback captures this object, so it has to go first; the ticker must outlive
    // the glides.
    if (m_listener)
        m_frames.unlisten(m_listener);
}

void Glides::glide(const void* object, const QByteArray& property, double from, double to,
                   qint64 durationMs, Apply apply, Done done)
{
    // The fresh serial lets a frame already in progress tell this glide from the one it replaces
    // under the same key.
    m_active.insert_or_assign(Key{object, property},
                              Active{m_nextSerial++, m_frames.clock().elapsedMs(), durationMs, from, to,
                                     std::move(apply), std::move(done)});
    updateListening();
}

void Glides::glideProperty(QObject* object, const QByteArray& property, double to, qint64 durationMs,
                           Done done)
{
    // The object must exist now, as its value is read at once. If it is destroyed later, the steps
    // do nothing, but the glide still runs out and calls done.
    QPointer<QObject> guard(object);
    const double from = object->property(property.constData()).toDouble();
    glide(object, property, from, to, durationMs,
          [guard, property](double v) {
              if (guard)
                  guard->setProperty(property.constData(), v);
          },
          std::move(done));
}

void Glides::stop(const void* object, const QByteArray& property)
{
    m_active.erase(Key{object, property});
    updateListening();
}

void Glides::stopAll(const void* object)
{
    for (auto it = m_active.begin(); it != m_active.end();) {
        if (it->first.first == object)
            it = m_active.erase(it);
        else
            ++it;
    }
    updateListening();
}

bool Glides::isGliding(const void* object, const QByteArray& property) const
{
    return m_active.count(Key{object, property}) != 0;
}

void Glides::updateListening()
{
    // Zero means not subscribed, which works because the ticker's ids start at 1.
    if (!m_active.empty() && !m_listener)
        m_listener = m_frames.listen([this] { frame(); });
    else if (m_active.empty() && m_listener) {
        m_frames.unlisten(m_listener);
        m_listener = 0;
    }
}

void Glides::frame()
{
    const qint64 now = m_frames.clock().elapsedMs();
    std::vector<std::pair<Key, quint64>> due;
    due.reserve(m_active.size());
    for (const auto& [key, a] : m_active)
        due.emplace_back(key, a.serial);

    for (const auto& [key, serial] : due) {
        auto it = m_active.find(key);
        // Gone or replaced by a newer glide during this frame.
        if (it == m_active.end() || it->second.serial != serial)
            continue;
        Active& a = it->second;
        // A duration of zero or less counts as finished, which also avoids dividing by zero.
        const double t = a.durationMs <= 0 ? 1.0 : double(now - a.startMs) / double(a.durationMs);
        if (t >= 1) {
            // Moved out and erased before any callback runs, so a glide that apply or done starts
            // under the same key is kept.
            Active finished = std::move(a);
            m_active.erase(it);
            finished.apply(finished.to);
            if (finished.done)
                finished.done();
        } else {
            // A copy: the apply step may start a newer glide of this property, replacing `a`.
            auto apply = a.apply;
            // From 0 to 100 over 200 ms, a frame at 100 ms has t = 0.5 and applies 96.875.
            apply(a.from + (a.to - a.from) * easeOutQuint(t));
        }
    }
    updateListening();
}

}  // namespace brellow
