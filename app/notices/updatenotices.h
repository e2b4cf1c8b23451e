#pragma once
#include "app/notices/notificationwindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace brellow {

class AppContext;
class Timer;

// The notice check run at each tick of the 30 s poll: asks the service for its current notice
// and shows it above everything when its number has moved past the last one this installation
// has seen. The poll is stopped while a check runs and while a notice is shown, so the next
// check comes 30 s after the previous one ended or the window was closed. The root view owns
// the poll; it must outlive this object.
class UpdateNotices : public QObject
{
    Q_OBJECT
public:
    static inline const QString requestPath = QStringLiteral("readNotification.php");
    static inline const QString lastSeenKey = QStringLiteral("notifNumber");

    UpdateNotices(AppContext& context, Timer& poll, QObject* parent = nullptr);
    ~UpdateNotices() override;

    // The poll's tick handler. Ignored while a check is under way or a notice is shown, so there
    // is never more than one window.
    void check();

    // The notice shown now, or null.
    notificationWindow* window() const { return m_window; }
    bool checking() const { return m_checking; }

private:
    void replied(const QByteArray& body);
    void failed();
    void showNotice(const QString& heading, const QString& body);
    void closeNotice();

    AppContext& m_context;
    Timer& m_poll;
    bool m_checking = false;
    QPointer<notificationWindow> m_window;
};

}  // namespace brellow
