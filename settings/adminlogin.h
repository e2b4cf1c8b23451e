#pragma once
#include "ui/screen.h"

namespace brellow {

// The administrator dialog: a user name, a masked password and two buttons, over the settings
// menu (to unlock administrator mode) or over a pricing screen (to save when the credentials of
// an earlier login are not held). It remembers the last user name typed; checking the
// credentials is its opener's job.
class adminLogIn : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AdminLogIn)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(QString note READ note CONSTANT)
public:
    // What the user-name field shows before anything was ever typed into it.
    static inline const QString userNamePreset = QStringLiteral("User name");
    static inline const QString passwordPreset = QStringLiteral("password");
    // The line under the heading, saying what the login is for.
    static inline const QString unlockNote = QStringLiteral("Log in to unlock the shop's pricing settings on this device.");

    explicit adminLogIn(AppContext& context, QObject* parent = nullptr);
    adminLogIn(AppContext& context, const QString& note, QObject* parent = nullptr);

    const QString& note() const { return m_note; }

signals:
    // logInBtn was released with what the two fields hold.
    void logInRequested(const QString& user, const QString& password);

private:
    QString m_note;
};

}  // namespace brellow
