#pragma once
#include "ui/screen.h"

#include <QPointer>

namespace brellow {

class logInInfo;
class regInfo;
class regInitial;

// The sign-in and registration dialog over the screen that opened it: a welcome slide, then the
// log-in slide, from which the broker may switch to registering instead. A signed-in broker is
// one whose password the credential storage holds.
//
// The replies are handled whether or not the dialog is still there: a sign-in that succeeds after
// a cancel still keeps the account, and the registration's answer always comes after the dialog
// has gone. Their panels show over the opener.
class regWindow : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RegWindow)
    QML_UNCREATABLE("Screens are made in C++")

public:
    regWindow(AppContext& context, Screen& opener, QObject* parent = nullptr);
    ~regWindow() override;

    regInitial* welcome() const { return m_welcome; }
    logInInfo* logIn() const { return m_logIn; }
    regInfo* registration() const { return m_registration; }

    // Says on the welcome slide why the broker has to sign in again.
    void showSignedOutReason(const QString& reason);

private:
    // A hidden slide is fully transparent and out of view.
    void hideSlide(const QString& place);
    void showSlide(const QString& place);
    void continueToLogIn();
    void switchToRegistration();
    void cancel();
    void signIn();
    void registerAccount();
    void signedInPanelRemoved();

    QPointer<Screen> m_opener;
    regInitial* m_welcome;
    logInInfo* m_logIn;
    regInfo* m_registration;
};

}  // namespace brellow
