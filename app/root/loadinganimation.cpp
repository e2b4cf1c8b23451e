/*
 * Builds the launch screen by registering its controls, then tying a clock-driven player to one.
 */
#include "app/root/loadinganimation.h"

#include "ui/appcontext.h"

namespace brellow {

LoadingAnimation::LoadingAnimation(AppContext& context, int lastFrame, QObject* parent)
    : Screen(context, QStringLiteral("LoadingAnimation"),
             QUrl(QStringLiteral("qrc:/Brellow/App/LoadingAnimation.qml")), parent)
{
    addControls({QStringLiteral("loadingClip"), QStringLiteral("tryBtn")});
    // Comes after addControls, because the player is built on the control registered there.
    m_clip = std::make_unique<ClipPlayer>(context.clock(), at(QStringLiteral("loadingClip")), lastFrame);
}

}  // namespace brellow
