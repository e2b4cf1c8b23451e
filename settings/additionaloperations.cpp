#include "settings/additionaloperations.h"

#include "ui/screen.h"

namespace brellow {

AdditionalOperations::AdditionalOperations(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("AdditionalOperations"), QUrl(QStringLiteral("qrc:/Brellow/Ui/PendingScreen.qml")), parent)
{
    addControls({QStringLiteral("AOBack"), QStringLiteral("BRlogo")});
    on(QStringLiteral("AOBack"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
