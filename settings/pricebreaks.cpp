#include "settings/pricebreaks.h"

#include "ui/screen.h"

namespace brellow {

PriceBreaks::PriceBreaks(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("PriceBreaks"), QUrl(QStringLiteral("qrc:/Brellow/Ui/PendingScreen.qml")), parent)
{
    addControls({QStringLiteral("generalBack"), QStringLiteral("BRlogo")});
    on(QStringLiteral("generalBack"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
