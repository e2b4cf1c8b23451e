/*
 * Turns a yes-or-no question into two signals: each button calls leave() first and then emits its
 * own, and taking the stock off the list is left to the receiver of confirmed().
 */
#include "settings/deletescreen.h"

namespace brellow {

deleteScreen::deleteScreen(AppContext& context, const QString& stockName, QObject* parent)
    : Screen(context, QStringLiteral("deleteScreen"), QUrl(QStringLiteral("qrc:/Brellow/Settings/deleteScreen.qml")),
             parent),
      m_stockName(stockName)
{
    addControls({QStringLiteral("yesBtn"), QStringLiteral("noBtn")});
    on(QStringLiteral("yesBtn"), Event::Click, [this] {
        leave();
        emit confirmed();
    });
    on(QStringLiteral("noBtn"), Event::Click, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
