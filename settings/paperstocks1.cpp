#include "settings/paperstocks1.h"

#include "ui/screen.h"

namespace brellow {

PaperStocks1::PaperStocks1(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("PaperStocks1"), QUrl(QStringLiteral("qrc:/Brellow/Ui/PendingScreen.qml")), parent)
{
    addControls({QStringLiteral("PSBack"), QStringLiteral("BRlogo")});
    on(QStringLiteral("PSBack"), Event::Click, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
