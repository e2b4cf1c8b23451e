/*
 * Steps a control's frame number from a repeating timer and keeps no position of its own, so a
 * tick continues from whatever frame the control holds.
 */
#include "ui/clipplayer.h"

#include "ui/control.h"

#include <algorithm>

namespace brellow {

ClipPlayer::ClipPlayer(Clock& clock, Control& clip, int lastFrame, int framesPerSecond)
    : m_clip(clip), m_lastFrame(std::max(1, lastFrame)),
      m_timer(clock, 1000 / std::max(1, framesPerSecond), Timer::Mode::Repeating, [this] { advance(); })
{
}

int ClipPlayer::frame() const
{
    return m_clip.frame();
}

void ClipPlayer::play()
{
    if (!m_timer.isActive())
        m_timer.start();
}

void ClipPlayer::stop()
{
    m_timer.stop();
}

void ClipPlayer::gotoAndStop(int frame)
{
    stop();
    m_clip.setFrame(std::clamp(frame, 1, m_lastFrame));
}

void ClipPlayer::gotoAndPlay(int frame)
{
    m_clip.setFrame(std::clamp(frame, 1, m_lastFrame));
    m_timer.start();
}

void ClipPlayer::advance()
{
    int next = m_clip.frame() + 1;
    if (next > m_lastFrame)
        next = 1;
    m_clip.setFrame(next);
    // With lastFrame 10, the tick from 9 shows 10 and stops; a later play() wraps to 1.
    if (m_stopAtEnd && next == m_lastFrame)
        m_timer.stop();
    if (m_onFrame) {
        // A copy, so the callable outlives a setOnFrame() made from inside it.
        auto onFrame = m_onFrame;
        onFrame(next);
    }
}

}  // namespace brellow
