#pragma once
#include "ui/clipplayer.h"
#include "ui/screen.h"

#include <array>
#include <memory>

namespace brellow {

// The first-run walk-through: an 11-frame clip (the control `SSIntro`) that stays on each frame
// until its event. Frame 1 welcomes the broker; frames 2 to 10 alternate a playing slide clip
// (`slide1` to `slide5`, 30 frames a second, watched frame by frame) with a pause on the finished
// slide; frame 11 ends it. `skipTut` and `finishBtn` report `ended`; the start screen then stores
// the first-run flags and removes the clip.
class SSIntro : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
public:
    static constexpr int lastFrame = 11;
    static constexpr int slideCount = 5;
    // The frame on which each slide is finished and the walk-through moves on.
    static constexpr std::array<int, slideCount> slideEndFrames{114, 335, 390, 222, 129};

    explicit SSIntro(AppContext& context, QObject* parent = nullptr);

    // The walk-through from its welcome frame, with `skipTut` and `beginBtn` answering.
    void playFromWelcome();
    // The clip as it stands, with only `skipTut` answering.
    void offerSkipOnly();

    int frame() const;
    // Slide 1 to 5.
    ClipPlayer& slide(int number) { return *m_slides.at(number - 1); }

signals:
    void ended();

private:
    void gotoFrame(int frame);
    void next();
    void finish();
    void slideReached(int number, int frame);

    std::array<std::unique_ptr<ClipPlayer>, slideCount> m_slides;
};

}  // namespace brellow
