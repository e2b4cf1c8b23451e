#pragma once
#include "ui/clipplayer.h"
#include "ui/screen.h"

#include <memory>

namespace brellow {

// The loading animation shown from launch until the start screen takes over: a clip whose
// frames (`loadingClip`) drive the hand-over, and the try-again button `tryBtn`.
class LoadingAnimation : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
public:
    static constexpr int defaultLastFrame = 90;  // 3 s at 30 frames a second

    explicit LoadingAnimation(AppContext& context, int lastFrame = defaultLastFrame, QObject* parent = nullptr);

    ClipPlayer& clip() { return *m_clip; }

private:
    std::unique_ptr<ClipPlayer> m_clip;
};

}  // namespace brellow
