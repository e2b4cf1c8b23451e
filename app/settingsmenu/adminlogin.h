#pragma once
#include "ui/screen.h"

namespace brellow {

// The administrator dialog over the settings menu: a user name, a masked password and two
// buttons. It remembers the last user name typed; checking the credentials is the menu's job.
class adminLogIn : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AdminLogIn)
    QML_UNCREATABLE("Screens are made in C++")
public:
    // What the user-name field shows before anything was ever typed into it.
    static inline const QString userNamePreset = QStringLiteral("User name");
    static inline const QString passwordPreset = QStringLiteral("password");

    explicit adminLogIn(AppContext& context, QObject* parent = nullptr);

signals:
    // logInBtn was released with what the two fields hold.
    void logInRequested(const QString& user, const QString& password);
};

}  // namespace brellow
