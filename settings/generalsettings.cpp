#include "settings/generalsettings.h"

#include "ui/screen.h"

namespace brellow {

GeneralSettings::GeneralSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("GeneralSettings"), QUrl(QStringLiteral("qrc:/Brellow/Ui/PendingScreen.qml")), parent)
{
    addControls({QStringLiteral("generalBack"), QStringLiteral("BRlogo")});
    on(QStringLiteral("generalBack"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
