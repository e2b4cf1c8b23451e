// The account details and their changes on the real network stack against the stand-in service:
// details, address and password reach the service, so a second installation signs in with the
// new ones; and the refusals: a wrong current password, another account named, the guess after
// ten wrong ones, and a password changed on another installation, which signs the first out.
#include "account/accountchangedialog.h"
#include "account/accountentry.h"
#include "account/accountrecord.h"
#include "account/accountsession.h"
#include "account/logininfo.h"
#include "account/reginitial.h"
#include "account/registrationinfo.h"
#include "account/regwindow.h"
#include "service/messagepanel.h"
#include "service/replycleaning.h"
#include "service/serviceclient.h"
#include "store/storenames.h"
#include "support/awaitreply.h"
#include "support/liveapp.h"
#include "support/serverprocess.h"
#include "ui/appcontext.h"

#include <QtTest>

using namespace brellow;
using brellow::test::await;
using brellow::test::LiveApp;
using brellow::test::waitFor;

namespace {

const QString password = QStringLiteral("p+a&s=s%25 wö");

bool panelShown(LiveApp& app, const QString& name)
{
    for (QObject* o : app.context().screens().overlays())
        if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
            return true;
    return false;
}

std::optional<QString> heldPassword(LiveApp& app)
{
    std::optional<QString> held;
    app.credentials.read(accountPasswordKey, [&held](std::optional<QString> v) { held = v; });
    return held;
}

QString stored(LiveApp& app, const QString& key)
{
    return toText(app.context().stores().open(emailSettingsStore).get(key));
}

// The cleaned reply of the service to a sign-in with these credentials.
QString signIn(LiveApp& app, const QString& email, const QString& typedPassword)
{
    const auto out = await(app.context().service().accountRequest(QStringLiteral("customerAuth.php"), {},
                                                                   {email, typedPassword}));
    return out.completed ? standardChain(replyText(out.body)) : QStringLiteral("<no reply>");
}

// A registered account, kept on the installation as a registration keeps it.
bool registerAccount(LiveApp& app, const QString& email, const QString& typedPassword)
{
    const FormFields fields{{"Name", "Ann Example"}, {"Password", typedPassword}, {"Company", "Print Co"},
                            {"Address", "1 Main St"},   {"City", "Springfield"},      {"State", "IL"},
                            {"Zip", "62701"},           {"Phone", "555 0100"},        {"Email", email},
                            {"Country", "USA"}};
    const auto out = await(app.context().service().formRequest(QStringLiteral("writeCompany.php"), fields));
    if (!out.completed || !isSuccessReply(standardChain(replyText(out.body))))
        return false;
    AccountDetails account;
    account.email = email;
    account.password = typedPassword;
    account.name = QStringLiteral("Ann Example");
    keepAccount(app.context().stores(), app.credentials, account);
    return true;
}

void typeInto(Screen& screen, const QString& field, const QString& text)
{
    screen.tap(field);
    screen.typeText(field, text);
}

// The change dialog filled in and its change tapped.
void change(registrationInfo& screen, const QString& button, const QString& value, const QString& current)
{
    screen.tap(button);
    AccountChangeDialog& dialog = *screen.changeDialog();
    const bool forEmail = button == QLatin1String("changeEmailBtn");
    typeInto(dialog, forEmail ? "newEmailText" : "newPass", value);
    typeInto(dialog, forEmail ? "confirmEmailText" : "confirmPass", value);
    typeInto(dialog, forEmail ? "passwordText" : "currPass", current);
    dialog.tap("changeBtn");
}

}  // namespace

class AccountDetailsE2E : public QObject
{
    Q_OBJECT
    brellow::test::ServerProcess m_server;

    std::unique_ptr<LiveApp> newInstallation()
    {
        return std::make_unique<LiveApp>(m_server.baseUrl(), QStringLiteral("admin"), QStringLiteral("unused"));
    }

private slots:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.errorString())); }

    void detailsAddressAndPasswordReachTheService()
    {
        const QString email = QStringLiteral("ann@details.example");
        const QString newEmail = QStringLiteral("ann@moved.example");
        const QString newPassword = QStringLiteral("n3w & ünique");
        auto first = newInstallation();
        QVERIFY(registerAccount(*first, email, password));
        auto& screen = *first->context().screens().open<registrationInfo>(first->context());

        // The details: kept at once, then at the service.
        screen.typeText(townKey, "Shelbyville");
        screen.typeText(yourPhoneKey, "+1 555 0199");
        screen.tap("saveBtn");
        QCOMPARE(stored(*first, townKey), QString("Shelbyville"));
        QVERIFY(waitFor([&] { return splitFields(signIn(*first, email, password)).value(3) == "Shelbyville"; }));
        QCOMPARE(splitFields(signIn(*first, email, password)).value(7), QString("+1 555 0199"));
        QVERIFY(!panelShown(*first, "errorMC2"));

        // The address: kept once the service has it.
        change(screen, "changeEmailBtn", newEmail, password);
        QVERIFY(waitFor([&] { return stored(*first, yourEmailKey) == newEmail || panelShown(*first, "errorMC2"); }));
        QCOMPARE(stored(*first, yourEmailKey), newEmail);
        QCOMPARE(screen.at(yourEmailKey).text(), newEmail);
        QCOMPARE(signIn(*first, email, password), QString("Error"));

        // The password, proved by the one held before.
        change(screen, "changePassBtn", newPassword, password);
        QVERIFY(waitFor([&] { return heldPassword(*first) == newPassword || panelShown(*first, "errorMC2"); }));
        QCOMPARE(heldPassword(*first), std::optional<QString>(newPassword));
        QVERIFY(!screen.changeDialog());
        QCOMPARE(signIn(*first, newEmail, password), QString("Error"));

        // A second installation signs in with the new address and password, and gets the details.
        auto second = newInstallation();
        Screen* opener = second->context().screens().open<Screen>(second->context(), QStringLiteral("opener"), QUrl());
        regWindow* dialog = openRegWindow(*opener);
        dialog->welcome()->tap("contBtn");
        typeInto(*dialog->logIn(), "emailText", newEmail);
        typeInto(*dialog->logIn(), "passwordText", newPassword);
        dialog->logIn()->tap("logInBtn");
        QVERIFY(waitFor([&] { return panelShown(*second, "regLogConfirm") || panelShown(*second, "errorMC3"); }));
        QVERIFY(panelShown(*second, "regLogConfirm"));
        QCOMPARE(stored(*second, townKey), QString("Shelbyville"));
        QCOMPARE(stored(*second, yourNameKey), QString("Ann Example"));
        QVERIFY(!m_server.log().contains(newPassword.toUtf8()));
    }

    void theServiceRefusesWhatTheCredentialsDoNotProve()
    {
        auto app = newInstallation();
        const QString ann = QStringLiteral("ann@refusals.example");
        const QString bob = QStringLiteral("bob@refusals.example");
        QVERIFY(registerAccount(*app, bob, QStringLiteral("bobs password")));
        QVERIFY(registerAccount(*app, ann, password));
        ServiceClient& service = app->context().service();

        // A wrong current password changes nothing.
        auto out = await(service.accountRequest(QStringLiteral("changePass.php"), {{"New", "taken over"}, {"User", ann}},
                                                {ann, QStringLiteral("not the password")}));
        QCOMPARE(out.status, 401);
        QVERIFY(signIn(*app, ann, password).contains("---"));

        // Ann's credentials cannot change Bob's password or address.
        out = await(service.accountRequest(QStringLiteral("changePass.php"), {{"New", "taken over"}, {"User", bob}},
                                           {ann, password}));
        QCOMPARE(out.status, 403);
        out = await(service.accountRequest(QStringLiteral("changeUser.php"), {{"Old", bob}, {"New", "x@y.example"}},
                                           {ann, password}));
        QCOMPARE(out.status, 403);
        QVERIFY(signIn(*app, bob, QStringLiteral("bobs password")).contains("---"));
        // Nor take Bob's address for her account: the dialog says so and keeps hers.
        auto& screen = *app->context().screens().open<registrationInfo>(app->context());
        change(screen, "changeEmailBtn", bob, password);
        QVERIFY(waitFor([&] { return panelShown(*app, "errorMC3") || panelShown(*app, "errorMC2"); }));
        QVERIFY(panelShown(*app, "errorMC3"));
        QCOMPARE(stored(*app, yourEmailKey), ann);
        QVERIFY(signIn(*app, ann, password).contains("---"));
    }

    void guessingStopsAfterTenWrongPasswords()
    {
        auto app = newInstallation();
        const QString carol = QStringLiteral("carol@guessing.example");
        const QString dave = QStringLiteral("dave@guessing.example");
        QVERIFY(registerAccount(*app, dave, QStringLiteral("daves password")));
        QVERIFY(registerAccount(*app, carol, password));
        for (int guess = 1; guess <= 10; ++guess)
            QCOMPARE(signIn(*app, carol, QStringLiteral("guess %1").arg(guess)), QString("Error"));
        // The 11th from this address inside the window is answered 429 with the wait, right or not,
        // so the answer tells nothing of the password; another account is not affected.
        for (const QString& typed : {password, QStringLiteral("guess 11")}) {
            const auto locked = await(app->context().service().accountRequest(QStringLiteral("customerAuth.php"), {},
                                                                              {carol, typed}));
            QVERIFY(!locked.completed);
            QCOMPARE(locked.status, 429);
        }
        const auto out = await(app->context().service().accountRequest(
            QStringLiteral("changeUserDetails.php"), {{"City", "Elsewhere"}}, {carol, password}));
        QCOMPARE(out.status, 429);
        // Not a sign-out: the held password stays.
        QCOMPARE(accountOutcome(std::nullopt, out.status), AccountOutcome::Failed);
        QVERIFY(signIn(*app, dave, QStringLiteral("daves password")).contains("---"));
    }

    void aPasswordChangedElsewhereSignsThisInstallationOut()
    {
        const QString email = QStringLiteral("erin@two-devices.example");
        const QString newPassword = QStringLiteral("changed on the tablet");
        auto first = newInstallation();
        auto second = newInstallation();
        QVERIFY(registerAccount(*first, email, password));
        AccountDetails account;
        account.email = email;
        account.password = password;
        keepAccount(second->context().stores(), second->credentials, account);

        auto& elsewhere = *second->context().screens().open<registrationInfo>(second->context());
        change(elsewhere, "changePassBtn", newPassword, password);
        QVERIFY(waitFor([&] { return heldPassword(*second) == newPassword || panelShown(*second, "errorMC2"); }));
        QCOMPARE(heldPassword(*second), std::optional<QString>(newPassword));

        // The first installation still holds the old one: its next request is refused, and the
        // broker is signed out and asked to sign in again, with the reason.
        auto& screen = *first->context().screens().open<registrationInfo>(first->context());
        screen.typeText(townKey, "Shelbyville");
        screen.tap("saveBtn");
        QVERIFY(waitFor([&] { return !heldPassword(*first).has_value(); }));
        regWindow* dialog = nullptr;
        QVERIFY(waitFor([&] {
            for (Screen* popup : screen.popups())
                if ((dialog = qobject_cast<regWindow*>(popup)))
                    return true;
            return false;
        }));
        QCOMPARE(dialog->welcome()->at(regInitial::reasonLine).text(), signedOutReason());
        QCOMPARE(stored(*first, townKey), QString("Shelbyville"));

        // Signing in with the new password brings the broker back.
        dialog->welcome()->tap("contBtn");
        typeInto(*dialog->logIn(), "emailText", email);
        typeInto(*dialog->logIn(), "passwordText", newPassword);
        dialog->logIn()->tap("logInBtn");
        QVERIFY(waitFor([&] { return panelShown(*first, "regLogConfirm") || panelShown(*first, "errorMC3"); }));
        QVERIFY(panelShown(*first, "regLogConfirm"));
        QCOMPARE(heldPassword(*first), std::optional<QString>(newPassword));
    }
};

QTEST_MAIN(AccountDetailsE2E)
#include "tst_accountdetailse2e.moc"
