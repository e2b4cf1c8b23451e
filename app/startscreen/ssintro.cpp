#include "app/startscreen/ssintro.h"

#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString clipName = QStringLiteral("SSIntro");
const QString skipTut = QStringLiteral("skipTut");
const QString beginBtn = QStringLiteral("beginBtn");
const QString nextBtn = QStringLiteral("nextBtn");
const QString finishBtn = QStringLiteral("finishBtn");

QString slideName(int number)
{
    return QStringLiteral("slide%1").arg(number);
}

// The buttons that answer on each frame of the clip; the others are not on it.
bool onFrame(const QString& button, int frame)
{
    if (button == beginBtn)
        return frame == 1;
    if (button == finishBtn)
        return frame == SSIntro::lastFrame;
    const bool pause = frame == 3 || frame == 5 || frame == 7 || frame == 9;
    if (button == nextBtn)
        return pause;
    // skipTut: on the welcome, while the first slide plays, and on every pause.
    return frame == 1 || frame == 2 || pause;
}

}  // namespace

SSIntro::SSIntro(AppContext& context, QObject* parent)
    : Screen(context, clipName, QUrl(QStringLiteral("qrc:/Brellow/App/StartScreen/SSIntro.qml")), parent)
{
    addControls({clipName, skipTut, beginBtn, nextBtn, finishBtn});
    // The clip itself is artwork; its buttons take the touches.
    at(clipName).setActive(false);
    for (int n = 1; n <= slideCount; ++n) {
        Control& clip = addControl(slideName(n));
        clip.setActive(false);
        clip.setVisible(false);
        auto player = std::make_unique<ClipPlayer>(context.clock(), clip, slideEndFrames[n - 1]);
        player->setStopAtEnd(true);
        player->setOnFrame([this, n](int frame) { slideReached(n, frame); });
        m_slides[n - 1] = std::move(player);
    }
    // Until it is shown, no button answers.
    for (const QString& b : {skipTut, beginBtn, nextBtn, finishBtn})
        at(b).hide();
}

int SSIntro::frame() const
{
    return at(clipName).frame();
}

void SSIntro::playFromWelcome()
{
    on(skipTut, Event::Release, [this] { finish(); });
    on(beginBtn, Event::Release, [this] { next(); });
    on(nextBtn, Event::Release, [this] { next(); });
    on(finishBtn, Event::Release, [this] { finish(); });
    gotoFrame(1);
}

void SSIntro::offerSkipOnly()
{
    on(skipTut, Event::Release, [this] { finish(); });
    at(skipTut).show();
}

void SSIntro::gotoFrame(int frame)
{
    at(clipName).setFrame(frame);
    for (const QString& b : {skipTut, beginBtn, nextBtn, finishBtn}) {
        if (onFrame(b, frame))
            at(b).show();
        else
            at(b).hide();
    }
    // Slide n plays on frame 2n and stays, finished, on the pause after it; the last slide
    // gives way to the end frame.
    for (int n = 1; n <= slideCount; ++n)
        at(slideName(n)).setVisible(frame == 2 * n || (frame == 2 * n + 1 && n < slideCount));
}

void SSIntro::next()
{
    // From the welcome or a pause to the next slide, which plays from its first frame.
    const int to = frame() + 1;
    gotoFrame(to);
    slide(to / 2).gotoAndPlay(1);
}

void SSIntro::finish()
{
    // A slide skipped while it plays stops here rather than running on in a closing clip.
    for (auto& player : m_slides)
        player->stop();
    emit ended();
}

void SSIntro::slideReached(int number, int frame)
{
    if (frame != slideEndFrames[number - 1])
        return;
    slide(number).gotoAndStop(frame);
    gotoFrame(2 * number + 1);
}

}  // namespace brellow
