/*
 * Each button first leaves the screen and then emits its own signal, so whoever opened the
 * instructions learns which way to go and takes them down itself.
 */
#include "branding/howtogetlogo.h"

namespace brellow {

howToGetLogo::howToGetLogo(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("howToGetLogo"), QUrl(QStringLiteral("qrc:/Brellow/Branding/howToGetLogo.qml")),
             parent)
{
    addControls({QStringLiteral("NextBtn"), QStringLiteral("BackBtn")});
    on(QStringLiteral("NextBtn"), Event::Release, [this] {
        leave();
        emit nextRequested();
    });
    on(QStringLiteral("BackBtn"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
