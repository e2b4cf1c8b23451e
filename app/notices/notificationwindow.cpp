/*
 * Puts the notice's heading and body into its window and turns the release of the close button
 * into a request to be removed.
 */
#include "app/notices/notificationwindow.h"

namespace brellow {

notificationWindow::notificationWindow(AppContext& context, const QString& heading, const QString& body,
                                       QObject* parent)
    : Screen(context, QStringLiteral("notificationWindow"),
             QUrl(QStringLiteral("qrc:/Brellow/App/Notices/notificationWindow.qml")), parent)
{
    addControls({QStringLiteral("headingText"), QStringLiteral("bodyText"), QStringLiteral("closeBtn")});
    at(QStringLiteral("headingText")).setText(heading);
    at(QStringLiteral("bodyText")).setText(body);
    // leave() comes first because closeRequested makes UpdateNotices take this window off the
    // overlays.
    on(QStringLiteral("closeBtn"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
