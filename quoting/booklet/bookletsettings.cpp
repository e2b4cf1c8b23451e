#include "quoting/booklet/bookletsettings.h"

#include "ui/screen.h"

namespace brellow {

bookletSettings::bookletSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("bookletSettings"), QUrl(QStringLiteral("qrc:/Brellow/Ui/PendingScreen.qml")), parent)
{
    addControls({QStringLiteral("generalBack"), QStringLiteral("BRlogo")});
    on(QStringLiteral("generalBack"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
