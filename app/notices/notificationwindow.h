#pragma once
#include "ui/screen.h"

namespace brellow {

// The shop's notice, shown above every screen and dialog until the broker closes it. Its two
// text areas hold simple HTML (<br> breaks lines).
class notificationWindow : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(NotificationWindow)
    QML_UNCREATABLE("Screens are made in C++")
public:
    notificationWindow(AppContext& context, const QString& heading, const QString& body,
                       QObject* parent = nullptr);
};

}  // namespace brellow
