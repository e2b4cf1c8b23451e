#pragma once
#include "platform/timer.h"

#include <functional>

namespace brellow {

class Clock;
class Control;

// Plays a clip's numbered frames (1 to lastFrame) on the Clock, like an editor's timeline: at the
// end it starts again at frame 1 unless told to stop there. The clip's frame is the control's
// `frame`, which the artwork draws.
class ClipPlayer
{
public:
    static constexpr int defaultFramesPerSecond = 30;

    ClipPlayer(Clock& clock, Control& clip, int lastFrame, int framesPerSecond = defaultFramesPerSecond);

    int lastFrame() const { return m_lastFrame; }
    int frame() const;
    bool isPlaying() const { return m_timer.isActive(); }

    void play();
    void stop();
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);
    // Called after each frame the clip enters while playing.
    void setOnFrame(std::function<void(int)> onFrame) { m_onFrame = std::move(onFrame); }
    void setStopAtEnd(bool stop) { m_stopAtEnd = stop; }

private:
    void advance();

    Control& m_clip;
    int m_lastFrame;
    bool m_stopAtEnd = false;
    Timer m_timer;
    std::function<void(int)> m_onFrame;
};

}  // namespace brellow
