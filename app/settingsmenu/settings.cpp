#include "app/settingsmenu/settings.h"

namespace brellow {

Settings::Settings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("Settings"), QUrl(QStringLiteral("qrc:/Brellow/App/SettingsMenu/Settings.qml")),
             parent)
{
    addControls({QStringLiteral("SettingsBack")});
    on(QStringLiteral("SettingsBack"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
