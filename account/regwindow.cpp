/*
 * Runs the sign-in dialog: three slides with one in view, and the requests that sign a broker in
 * or register an account. Control passes from the welcome to the log-in and on to the
 * registration, and back to the log-in when the address already has an account; each move swaps
 * two slides and rewires their buttons. Success ends alike in both requests: the account is kept,
 * a waiting logo is uploaded and a panel confirms over the opener. The reply handlers hang on the
 * reply, not on the dialog, so an account is kept even if the dialog closes meanwhile.
 */
#include "account/regwindow.h"

#include "account/accountrecord.h"
#include "account/logininfo.h"
#include "account/logoupload.h"
#include "account/reginfo.h"
#include "account/reginitial.h"
#include "account/accountsession.h"
#include "core/mailboxtext.h"
#include "service/messagepanel.h"
#include "service/replycleaning.h"
#include "service/serviceclient.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString cancelBtn = QStringLiteral("cancelBtn");
const QString logInBtn = QStringLiteral("logInBtn");
const QString regBtn = QStringLiteral("regBtn");
const QString regBtn2 = QStringLiteral("regBtn2");
const QString contBtn = QStringLiteral("contBtn");
// A hidden slide's place lies this far off the stage, out of view and out of reach.
constexpr qreal outOfView = -2000;
// How long the panels that say what to do stay.
constexpr qint64 lockedPanelMs = 5000;

}  // namespace

regWindow::regWindow(AppContext& context, Screen& opener, QObject* parent)
    : Screen(context, QStringLiteral("regWindow"), QUrl(QStringLiteral("qrc:/Brellow/Account/regWindow.qml")), parent),
      m_opener(&opener)
{
    // The three places come first, because the slides are opened into them by name.
    addControls({QStringLiteral("slide1"), QStringLiteral("slide2"), QStringLiteral("slide4")});
    // One slide in view at a time: the welcome first, the others out of view until reached.
    m_registration = openPopup<regInfo>(context, at(QStringLiteral("slide4")));
    m_logIn = openPopup<logInInfo>(context, at(QStringLiteral("slide2")));
    m_welcome = openPopup<regInitial>(context, at(QStringLiteral("slide1")));
    hideSlide(QStringLiteral("slide2"));
    hideSlide(QStringLiteral("slide4"));

    for (Screen* slide : {static_cast<Screen*>(m_welcome), static_cast<Screen*>(m_logIn),
                          static_cast<Screen*>(m_registration)})
        slide->on(cancelBtn, Event::Release, [this] { cancel(); });
    // Only this button and the cancel buttons are wired at the start. The log-in and registration
    // buttons get their handlers when their slide is reached.
    m_welcome->on(contBtn, Event::Release, [this] { continueToLogIn(); });
}

regWindow::~regWindow() = default;

// The line belongs to the welcome slide, which does not come back once the broker has continued,
// so a reason has to be set before then to be seen.
void regWindow::showSignedOutReason(const QString& reason)
{
    Control& line = m_welcome->at(regInitial::reasonLine);
    line.setText(reason);
    line.setVisible(true);
}

void regWindow::hideSlide(const QString& place)
{
    Control& slide = at(place);
    // In Qt Quick an item of opacity 0 can still take taps, so the slide is also moved away, to x
    // = -2000.
    slide.setOpacity(0);
    slide.setX(outOfView);
}

void regWindow::showSlide(const QString& place)
{
    Control& slide = at(place);
    slide.setX(0);
    slide.setOpacity(1);
}

void regWindow::cancel()
{
    // All three are unwired before closing is requested, so a second tap cannot ask for it again.
    m_welcome->off(cancelBtn, Event::Release);
    m_logIn->off(cancelBtn, Event::Release);
    m_registration->off(cancelBtn, Event::Release);
    emit closeRequested();
}

void regWindow::continueToLogIn()
{
    // Unwired first, so that a second tap cannot wire the log-in buttons twice.
    m_welcome->off(contBtn, Event::Release);
    hideSlide(QStringLiteral("slide1"));
    showSlide(QStringLiteral("slide2"));
    // Both stay wired after a refused sign-in, so the broker can correct the entries and try again.
    m_logIn->on(logInBtn, Event::Release, [this] { signIn(); });
    m_logIn->on(regBtn, Event::Release, [this] { switchToRegistration(); });
}

void regWindow::switchToRegistration()
{
    hideSlide(QStringLiteral("slide2"));
    showSlide(QStringLiteral("slide4"));
    // Taken off here because offerSignIn() wires both again if the service finds that the address
    // has an account.
    m_logIn->off(logInBtn, Event::Release);
    m_logIn->off(regBtn, Event::Release);
    m_registration->on(regBtn2, Event::Release, [this] { registerAccount(); });
}

void regWindow::signIn()
{
    // The sign-in proves the typed credentials themselves.
    const AccountCredentials typed{m_logIn->at(QStringLiteral("emailText")).text(),
                                   m_logIn->at(QStringLiteral("passwordText")).text()};
    AppContext& context = this->context();
    PendingReply* reply = context.service().accountRequest(QStringLiteral("customerAuth.php"), {}, typed);
    // The broker may close the dialog before the answer comes, so the handlers hold guarded
    // pointers and a copy of the typed credentials instead of reading the slide later.
    QPointer<Screen> opener = m_opener;
    QPointer<regWindow> dialog = this;
    // A failed request shows nothing but a wait after wrong tries: the broker may tap again.
    connect(reply, &PendingReply::failed, reply, [&context, opener, reply] {
        const int status = reply->status();
        if (status == tooManyTriesStatus)
            context.showPanel(QStringLiteral("errorMC3"), MessagePanel::Timing::Plain, opener, lockedPanelMs,
                              tooManyTriesText(reply->retryAfterSeconds()));
    });
    connect(reply, &PendingReply::completed, reply, [&context, opener, dialog, typed](const QByteArray& body) {
        const auto account = signInRecord(replyText(body), typed.email, typed.password);
        // A completed request is not yet a sign-in: an answer that yields no account record is
        // shown as a refusal.
        if (!account) {
            context.showPanel(QStringLiteral("errorMC3"), MessagePanel::Timing::ShortFade, opener);
            return;
        }
        keepAccount(context.stores(), context.credentials(), *account);
        uploadWaitingLogo(context);
        MessagePanel* panel = context.showPanel(QStringLiteral("regLogConfirm"), MessagePanel::Timing::ShortFade, opener);
        // The dialog closes only once the confirmation has gone. If it was closed earlier, the
        // account has still been kept and there is nothing left to connect.
        if (dialog)
            connect(panel, &MessagePanel::removed, dialog, &regWindow::signedInPanelRemoved);
    });
}

void regWindow::signedInPanelRemoved()
{
    m_logIn->leave();
    emit closeRequested();
}

void regWindow::registerAccount()
{
    // Off while the request runs, so a second tap cannot register twice. The paths that end
    // without an account call tryAgain() to wire it again.
    m_registration->off(regBtn2, Event::Release);
    // A field never touched still shows its preset, which is no detail of the broker's.
    const auto typed = [this](const char* name) { return m_registration->typedText(QString::fromLatin1(name)); };
    AccountDetails account;
    account.name = typed("nameText");
    account.password = typed("passwordText");
    account.company = typed("coText");
    account.address = typed("addyText");
    account.city = typed("cityText");
    account.state = typed("stateText");
    account.zip = typed("zipText");
    account.phone = typed("phoneText");
    account.email = typed("emailText");
    account.country = typed("countryText");
    // The starred details are optionals read without a check. That holds because each was assigned
    // just above, if only with an empty text; a detail added here has to be assigned there first.
    const FormFields fields{{QStringLiteral("Name"), *account.name},       {QStringLiteral("Password"), account.password},
                            {QStringLiteral("Company"), *account.company}, {QStringLiteral("Address"), *account.address},
                            {QStringLiteral("City"), *account.city},       {QStringLiteral("State"), *account.state},
                            {QStringLiteral("Zip"), *account.zip},         {QStringLiteral("Phone"), *account.phone},
                            {QStringLiteral("Email"), account.email},      {QStringLiteral("Country"), *account.country}};

    AppContext& context = this->context();
    QPointer<Screen> opener = m_opener;
    QPointer<regWindow> dialog = this;
    // Holds only the guarded dialog, so a reply handler can call it after the dialog has closed,
    // and it then does nothing.
    const auto tryAgain = [dialog] {
        if (dialog)
            dialog->m_registration->on(regBtn2, Event::Release, [d = dialog.data()] { d->registerAccount(); });
    };
    // An address the mailer refuses would make an account that can never send a quote.
    if (!isMailbox(account.email)) {
        context.showPanel(QStringLiteral("errorMC6"), MessagePanel::Timing::LongFade, opener, 0, noMailboxText);
        tryAgain();
        return;
    }
    // Sent without credentials, unlike the sign-in, because the account does not exist yet; the
    // password travels as a form field.
    PendingReply* reply = context.service().formRequest(QStringLiteral("writeCompany.php"), fields);
    connect(reply, &PendingReply::failed, reply, [&context, opener, tryAgain, reply] {
        // Too many registrations from this network lately: a wait, not a fault of the connection.
        if (reply->status() == tooManyTriesStatus)
            context.showPanel(QStringLiteral("errorMC6"), MessagePanel::Timing::LongFade, opener, 0,
                              registrationsWaitText(reply->retryAfterSeconds()));
        else
            context.showPanel(QStringLiteral("errorMC2"), MessagePanel::Timing::Plain, opener, lockedPanelMs);
        tryAgain();
    });
    connect(reply, &PendingReply::completed, reply, [&context, opener, dialog, account, tryAgain](const QByteArray& body) {
        // Cleaned before use, since the answer is compared as a whole word such as "Exists" or
        // "NoMailbox".
        const QString answer = standardChain(replyText(body));
        if (isSuccessReply(answer)) {
            // Keeps the copy made when the request was sent, since the slide may have been edited
            // or closed by now.
            keepAccount(context.stores(), context.credentials(), account);
            uploadWaitingLogo(context);
            context.showPanel(QStringLiteral("regConfirm"), MessagePanel::Timing::ShortFade, opener);
            if (dialog)
                emit dialog->closeRequested();
            return;
        }
        // The typed values stay on the registration slide for another try.
        tryAgain();
        // This case comes after tryAgain(), which has just wired regBtn2 again; offerSignIn()
        // takes it off as it leaves the slide.
        if (answer == u"Exists") {
            context.showPanel(QStringLiteral("errorMC6"), MessagePanel::Timing::LongFade, opener, 0,
                              addressHasAccountText);
            if (dialog)
                dialog->offerSignIn(account.email);
            return;
        }
        // Any other answer gets the same panel with an empty wording.
        context.showPanel(QStringLiteral("errorMC6"), MessagePanel::Timing::LongFade, opener, 0,
                          answer == u"NoMailbox" ? noMailboxText : QString());
    });
}

void regWindow::offerSignIn(const QString& email)
{
    // Without this, going back through switchToRegistration() would wire regBtn2 a second time.
    m_registration->off(regBtn2, Event::Release);
    hideSlide(QStringLiteral("slide4"));
    showSlide(QStringLiteral("slide2"));
    m_logIn->offerAddress(email);
    m_logIn->on(logInBtn, Event::Release, [this] { signIn(); });
    m_logIn->on(regBtn, Event::Release, [this] { switchToRegistration(); });
}

}  // namespace brellow
