/*
 * Takes a message panel through its states, Waiting, Shown and Removed, with no way back. show
 * starts the hold timer unless the panel waits to be closed; when the timer ticks, a fading panel
 * goes through startFadeOut and a second timer to close, and a plain one goes to close directly.
 * Since close acts only on a shown panel, removed cannot be reported twice.
 */
#include "service/messagepanel.h"

#include "platform/glides.h"

#include <utility>

namespace brellow {

namespace {

qint64 holdMs(MessagePanel::Timing timing, qint64 plainMs)
{
    switch (timing) {
    case MessagePanel::Timing::ShortFade: return 1000;
    case MessagePanel::Timing::LongFade: return 2000;
    case MessagePanel::Timing::Plain: return plainMs;
    // The value is not used for timing, as show does not start the hold timer for this kind.
    case MessagePanel::Timing::UntilClosed: return 0;
    }
    return 0;
}

qint64 afterFadeOutMs(MessagePanel::Timing timing)
{
    // Both waits exceed the 500 ms of fadeMs, leaving 200 ms after a short fade and 1500 ms after
    // a long one before the removal.
    return timing == MessagePanel::Timing::LongFade ? 2000 : 700;
}

bool fades(MessagePanel::Timing timing)
{
    return timing == MessagePanel::Timing::ShortFade || timing == MessagePanel::Timing::LongFade;
}

}  // namespace

MessagePanel::MessagePanel(Clock& clock, Glides& glides, QString name, Timing timing, qint64 plainMs,
                           QObject* parent)
    : QObject(parent), m_glides(glides), m_name(std::move(name)), m_timing(timing),
      m_opacity(fades(timing) ? 0.0 : 1.0),
      m_hold(clock, holdMs(timing, plainMs), Timer::Mode::OneShot),
      m_after(clock, afterFadeOutMs(timing), Timer::Mode::OneShot)
{
    if (fades(m_timing))
        m_hold.setOnTick([this] { startFadeOut(); });
    else
        m_hold.setOnTick([this] { close(); });
    m_after.setOnTick([this] { close(); });
}

MessagePanel::~MessagePanel()
{
    m_glides.stopAll(this);
    // Going away with its screen is a removal too; whoever shows it must hear of it.
    close();
}

void MessagePanel::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    emit opacityChanged();
}

void MessagePanel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void MessagePanel::show()
{
    if (m_state != State::Waiting)
        return;
    // Set before the signals, so that a handler calling close finds the panel shown and can remove
    // it.
    m_state = State::Shown;
    emit shownChanged();
    emit added();
    if (m_state != State::Shown)  // closed by a handler of added
        return;
    if (fades(m_timing))
        m_glides.glideProperty(this, "opacity", 1.0, fadeMs);
    if (m_timing != Timing::UntilClosed)
        m_hold.start();
}

void MessagePanel::startFadeOut()
{
    m_glides.glideProperty(this, "opacity", 0.0, fadeMs);
    m_after.start();
}

void MessagePanel::close()
{
    if (m_state != State::Shown)
        return;
    // Changed before anything is emitted, so a handler of shownChanged that calls close again
    // returns at once.
    m_state = State::Removed;
    m_hold.stop();
    m_after.stop();
    m_glides.stopAll(this);
    emit shownChanged();
    // Last: a handler may delete the panel.
    emit removed();
}

}  // namespace brellow
