#pragma once
#include "account/accountsession.h"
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
// The replies are handled whether or not the dialog is still there: a sign-in or a registration
// that succeeds after a cancel still keeps the account. Their panels show over the opener. The
// registration slide stays, with what was typed, until the shop has answered: a refusal says why
// and the broker corrects the entries; an address that has an account leads to the log-in slide
// with that address.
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

    // What a refused sign-in or registration says, where the panel's name alone says too little.
    static inline const QString addressHasAccountText =
        QStringLiteral("That address has an account already. Sign in with its password instead.");
    static inline const QString noMailboxText =
        QStringLiteral("Check the e-mail address: it must be one address such as name@example.com, or the shop "
                       "could never send your quotes.");
    // The shop takes only so many registrations from one network an hour.
    static QString registrationsWaitText(int retryAfterSeconds)
    {
        return QStringLiteral("The shop has taken as many registrations from this network as it takes in an hour. ")
               + tryAgainText(retryAfterSeconds);
    }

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
    void offerSignIn(const QString& email);

    QPointer<Screen> m_opener;
    regInitial* m_welcome;
    logInInfo* m_logIn;
    regInfo* m_registration;
};

}  // namespace brellow
