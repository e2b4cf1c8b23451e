// The account details and their two change dialogs as a finger uses them, on the manual clock:
// what the screen shows, the save (the device first, then the service), the enabling rule of the
// dialogs, their refusals, and address and password kept only once the service has taken them.
// A request the service refuses for its credentials signs the broker out.
#include "account/accountchangedialog.h"
#include "account/accountrecord.h"
#include "account/accountsession.h"
#include "account/reginitial.h"
#include "account/registrationinfo.h"
#include "account/regnewemail.h"
#include "account/regnewpass.h"
#include "account/regwindow.h"
#include "service/formencoding.h"
#include "service/messagepanel.h"
#include "store/storenames.h"
#include "support/filesholding.h"
#include "support/testcontext.h"

#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QString email = QStringLiteral("ann@shop.example");
const QString password = QStringLiteral("Zq7-unique-Pa55word");
const QString newEmail = QStringLiteral("ann@newshop.example");
// Also searched for in the files of the test folder, so it must be a text that nothing else there
// would contain.
const QString newPassword = QStringLiteral("N3w-Pa55word");

// Finds an open panel by its name among the overlays, passing over overlays of other kinds. Tests
// use the nullptr result too, to show that a panel has gone or never came.
MessagePanel* panelNamed(TestContext& t, const QString& name)
{
    for (QObject* o : t->screens().overlays())
        if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
            return p;
    return nullptr;
}

// The callback writes into a local variable, so this works only because the test's credential
// storage answers before read() returns. An empty result means that no password is held, which is
// how the tests recognise a broker who has been signed out.
std::optional<QString> heldPassword(TestContext& t)
{
    std::optional<QString> held;
    t.credentials.read(accountPasswordKey, [&held](std::optional<QString> v) { held = v; });
    return held;
}

// Reads through the app's own registry, so it sees the map the app has just written, not what a
// fresh start would load from disk.
QString stored(TestContext& t, const QString& key)
{
    return toText(t->stores().open(emailSettingsStore).get(key));
}

// The sign-in dialog appears as a popup of the screen that was refused. Finding it is one half of
// the signed-out check; the missing password is the other.
regWindow* signInDialog(Screen& screen)
{
    for (Screen* popup : screen.popups())
        if (auto* dialog = qobject_cast<regWindow*>(popup))
            return dialog;
    return nullptr;
}

// A signed-in broker (address and details in EmailSettings, the password held) on the account
// details screen.
struct Fixture
{
    // Store and credentials are filled before the screen is opened, so that it finds them when it
    // is built.
    explicit Fixture(bool withDetails = true)
    {
        Store store = t->stores().open(emailSettingsStore);
        store.set(yourEmailKey, email);
        // Only three details are set. The address, state, zip, phone and country keys stay
        // unwritten, so the tests also cover held details with gaps.
        if (withDetails) {
            store.set(yourNameKey, QStringLiteral("Ann Example"));
            store.set(yourCompanyKey, QStringLiteral("Print Co"));
            store.set(townKey, QStringLiteral("Springfield"));
        }
        store.commit();
        t.credentials.write(accountPasswordKey, password);
        screen = t->screens().open<registrationInfo>(t.context());
    }

    // Relies on the tap having opened the dialog by the time it returns. The reference is good
    // only as long as that dialog stays open.
    AccountChangeDialog& open(const QString& button)
    {
        screen->tap(button);
        return *screen->changeDialog();
    }
    void typeInto(Screen& s, const QString& field, const QString& text)
    {
        s.tap(field);
        s.typeText(field, text);
    }
    // The dialog filled in and its change tapped; whether the tap reached it.
    bool change(const QString& button, const QString& value, const QString& confirmation, const QString& current)
    {
        AccountChangeDialog& dialog = open(button);
        const QStringList names = dialog.controlNames();
        // The two dialogs have the same three fields under different names, so the button decides
        // which to fill: changeEmailBtn leads to newEmailText, confirmEmailText and passwordText.
        const bool forEmail = button == QLatin1String("changeEmailBtn");
        typeInto(dialog, forEmail ? "newEmailText" : "newPass", value);
        typeInto(dialog, forEmail ? "confirmEmailText" : "confirmPass", confirmation);
        typeInto(dialog, forEmail ? "passwordText" : "currPass", current);
        return dialog.tap("changeBtn");
    }
    // Needs at least one request sent, because the index is the count less one.
    QByteArray lastBody() const { return t.transport.request(t.transport.count() - 1).body; }
    QString lastPath() const { return t.transport.request(t.transport.count() - 1).url.path(); }

    TestContext t;
    // Not owned here: the app's screens hold it. A test that removes the screen must not use this
    // pointer afterwards.
    registrationInfo* screen = nullptr;
};

}  // namespace

// Lets the outcome travel through the data table, whose columns hold QVariants. It has to stand
// outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(brellow::AccountOutcome)

class RegistrationInfoTest : public QObject
{
    Q_OBJECT
private slots:
    void outcomeOfAnAnswer_data();
    void outcomeOfAnAnswer();
    void showsTheHeldDetailsOrThePresets_data();
    void showsTheHeldDetailsOrThePresets();
    void storedPresetsShowAndSendEmpty();
    void saveKeepsTheDetailsThenTellsTheService();
    void saveOutcomes_data();
    void saveOutcomes();
    void refusedCredentialsSignTheBrokerOut();
    void dialogsEnableChangeWhenTheTypingsAgree_data();
    void dialogsEnableChangeWhenTheTypingsAgree();
    void wrongCurrentPasswordRefusesForFiveSeconds_data();
    void wrongCurrentPasswordRefusesForFiveSeconds();
    void addressChangesOnlyOnceTheServiceTakesIt();
    void passwordChangesOnlyOnceTheServiceTakesIt();
    void serviceRefusalsAndFailuresChangeNothing_data();
    void serviceRefusalsAndFailuresChangeNothing();
    void acceptedChangeIsKeptAfterTheScreenHasGone();
    void cancelAndBack();
};

// A completed request is judged by its body, the others by their status. The body must match
// exactly: "Success" passes, but with a line break after it the outcome is Refused. Statuses 400,
// 403 and 409 turn down the request itself, 401 turns down the credentials, and 429, 500 and 0 say
// nothing about the values sent, so they count as Failed.
void RegistrationInfoTest::outcomeOfAnAnswer_data()
{
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<AccountOutcome>("outcome");
    QTest::newRow("Success") << true << QByteArray(R"(["Success"])") << 0 << AccountOutcome::Accepted;
    QTest::newRow("plain Success") << true << QByteArray("Success") << 0 << AccountOutcome::Accepted;
    QTest::newRow("Success and a line break") << true << QByteArray("Success\n") << 0 << AccountOutcome::Refused;
    QTest::newRow("Error") << true << QByteArray(R"(["Error"])") << 0 << AccountOutcome::Refused;
    QTest::newRow("empty reply") << true << QByteArray() << 0 << AccountOutcome::Refused;
    QTest::newRow("credentials do not sign in") << false << QByteArray() << 401 << AccountOutcome::CredentialsRefused;
    QTest::newRow("another account named") << false << QByteArray() << 403 << AccountOutcome::Refused;
    QTest::newRow("address taken") << false << QByteArray() << 409 << AccountOutcome::Refused;
    QTest::newRow("invalid value") << false << QByteArray() << 400 << AccountOutcome::Refused;
    QTest::newRow("too many failed checks") << false << QByteArray() << 429 << AccountOutcome::Failed;
    QTest::newRow("server error") << false << QByteArray() << 500 << AccountOutcome::Failed;
    QTest::newRow("no answer") << false << QByteArray() << 0 << AccountOutcome::Failed;
}

void RegistrationInfoTest::outcomeOfAnAnswer()
{
    QFETCH(bool, completed);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(AccountOutcome, outcome);
    // The missing body is what marks an unanswered request. An empty body is an answer and is
    // expected to be Refused, so the two must not be merged.
    QCOMPARE(accountOutcome(completed ? std::optional<QByteArray>(body) : std::nullopt, status), outcome);
}

void RegistrationInfoTest::showsTheHeldDetailsOrThePresets_data()
{
    QTest::addColumn<bool>("withDetails");
    QTest::newRow("details held") << true;
    QTest::newRow("no name held") << false;
}

void RegistrationInfoTest::showsTheHeldDetailsOrThePresets()
{
    QFETCH(bool, withDetails);
    Fixture f(withDetails);
    // Held: the stored texts, a key never written as empty. Otherwise the presets.
    const Store store = f.t->stores().open(emailSettingsStore);
    // The address is left out of the loop because it shows the account's own address in both rows;
    // it is checked on its own below.
    for (const auto& [name, preset] : registrationInfo::fieldPresets()) {
        if (name == yourEmailKey)
            continue;
        const QString held = store.contains(name) ? stored(f.t, name) : QString();
        QCOMPARE(f.screen->at(name).text(), withDetails ? held : preset);
    }
    // The address is the account's, shown and not edited here.
    QCOMPARE(f.screen->at(yourEmailKey).text(), email);
    // typeText() returns false when the field does not take the typing, and the text must then be
    // unchanged.
    QVERIFY(!f.screen->typeText(yourEmailKey, "someone@else.example"));
    QCOMPARE(f.screen->at(yourEmailKey).text(), email);

    // A field still showing its preset holds nothing: saved and sent empty.
    f.screen->tap("saveBtn");
    // Three expectations in one: the address stays as it was, held details are stored as the
    // screen shows them, and fields that showed a preset are stored empty.
    for (const auto& [name, preset] : registrationInfo::fieldPresets())
        QCOMPARE(stored(f.t, name), name == yourEmailKey ? email : withDetails ? f.screen->at(name).text() : QString());
    if (!withDetails)
        QCOMPARE(f.lastBody(), formEncode({{"Company", ""}, {"Name", ""}, {"Address", ""}, {"City", ""},
                                           {"State", ""}, {"Zip", ""}, {"Phone", ""}, {"Email", email},
                                           {"Country", ""}, {"emailToCheck", email}, {"passToCheck", password}}));
}

// Presets an earlier version stored as values (a registration that left fields untouched) show
// empty and go to the shop empty; the other details as stored.
void RegistrationInfoTest::storedPresetsShowAndSendEmpty()
{
    TestContext t;
    Store store = t->stores().open(emailSettingsStore);
    // Seven of the nine values are not real details or are the address: six are preset texts,
    // while "Print Co" and "555 0100" are real. The mix shows that the presets are blanked and
    // genuine values are left alone.
    const QList<QPair<QString, QString>> held{{yourEmailKey, email},           {yourNameKey, "name"},
                                              {yourCompanyKey, "Print Co"},    {yourAddressKey, "street address"},
                                              {townKey, "City"},               {stateBoxKey, "state"},
                                              {zipKey, "postal code"},         {yourPhoneKey, "555 0100"},
                                              {countryKey, "country"}};
    for (const auto& [key, value] : held)
        store.set(key, value);
    store.commit();
    t.credentials.write(accountPasswordKey, password);
    registrationInfo* screen = t->screens().open<registrationInfo>(t.context());
    for (const QString& key : {yourNameKey, yourAddressKey, townKey, stateBoxKey, zipKey, countryKey})
        QVERIFY2(screen->at(key).text().isEmpty(), qPrintable(key));
    QCOMPARE(screen->at(yourCompanyKey).text(), QString("Print Co"));
    QVERIFY(screen->tap("saveBtn"));
    QCOMPARE(t.transport.request(t.transport.count() - 1).body,
             formEncode({{"Company", "Print Co"}, {"Name", ""}, {"Address", ""}, {"City", ""}, {"State", ""},
                         {"Zip", ""}, {"Phone", "555 0100"}, {"Email", email}, {"Country", ""},
                         {"emailToCheck", email}, {"passToCheck", password}}));
    // The save rewrites the store as well: the zip went in as "postal code" and is empty now.
    QCOMPARE(stored(t, zipKey), QString());
}

void RegistrationInfoTest::saveKeepsTheDetailsThenTellsTheService()
{
    Fixture f;
    // The & in the company and the + in the phone number have special meanings in a form body, so
    // the comparison below fails if the app sends the texts unescaped.
    const QList<QPair<QString, QString>> typed{{yourNameKey, "Ann B. Example"}, {yourCompanyKey, "Print & Co"},
                                               {yourAddressKey, "2 High St"},    {townKey, "Shelbyville"},
                                               {stateBoxKey, "IL"},              {zipKey, "62565"},
                                               {yourPhoneKey, "+1 555 0199"},    {countryKey, "USA"}};
    for (const auto& [name, text] : typed)
        f.screen->typeText(name, text);
    QVERIFY(f.screen->tap("saveBtn"));

    // Request 0 has not been answered yet, so these checks show that the device keeps the details
    // without waiting for the service.
    for (const auto& [name, text] : typed)
        QCOMPARE(stored(f.t, name), text);
    QCOMPARE(stored(f.t, yourEmailKey), email);
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    QCOMPARE(f.lastPath(), QString("/changeUserDetails.php"));
    QCOMPARE(f.lastBody(), formEncode({{"Company", "Print & Co"},
                                       {"Name", "Ann B. Example"},
                                       {"Address", "2 High St"},
                                       {"City", "Shelbyville"},
                                       {"State", "IL"},
                                       {"Zip", "62565"},
                                       {"Phone", "+1 555 0199"},
                                       {"Email", email},
                                       {"Country", "USA"},
                                       {"emailToCheck", email},
                                       {"passToCheck", password}}));
    // Not yet confirmed: the note comes once the shop took the details.
    const Control& note = f.screen->at(registrationInfo::savedNote);
    QVERIFY(!note.isVisible());
    f.t.transport.complete(0, R"(["Success"])");
    // Moving the clock on gives a delayed panel the chance to appear; a successful save must bring
    // none.
    f.t.clock.advance(2000);
    QVERIFY(f.t->screens().overlays().empty());
    // Confirmed as General Settings does, until the next edit.
    QVERIFY(note.isVisible());
    QCOMPARE(note.text(), registrationInfo::detailsSavedText);
    f.screen->typeText(townKey, "Capital City");
    QVERIFY(!note.isVisible());
}

void RegistrationInfoTest::saveOutcomes_data()
{
    QTest::addColumn<int>("status");  // -1: a reply arrived, with this text
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("panel");
    QTest::newRow("network failure") << 0 << QByteArray() << "errorMC2";
    QTest::newRow("server error") << 500 << QByteArray() << "errorMC2";
    QTest::newRow("value refused") << 400 << QByteArray() << "errorMC4";
    QTest::newRow("reply not Success") << -1 << QByteArray("Error") << "errorMC4";
    // Not the connection: the shop waits out failed password checks from this address.
    QTest::newRow("too many tries") << 429 << QByteArray() << "errorMC3";
}

void RegistrationInfoTest::saveOutcomes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QString, panel);
    Fixture f;
    f.screen->typeText(townKey, "Shelbyville");
    f.screen->tap("saveBtn");
    // The -1 rows stand for a reply that arrived, so they end in complete(); the other rows end in
    // fail() with their status.
    if (status < 0)
        f.t.transport.complete(0, reply);
    else
        f.t.transport.fail(0, "refused", status);
    QVERIFY(panelNamed(f.t, panel));
    // Too many tries has its own text and a panel with Plain timing, unlike the ShortFade panels
    // of the other rows.
    if (status == tooManyTriesStatus) {
        QCOMPARE(panelNamed(f.t, panel)->text(), tooManyTriesText(0));
        QCOMPARE(panelNamed(f.t, panel)->timing(), MessagePanel::Timing::Plain);
    } else {
        QCOMPARE(panelNamed(f.t, panel)->timing(), MessagePanel::Timing::ShortFade);
    }
    QVERIFY(!f.screen->at(registrationInfo::savedNote).isVisible());
    // The details stay on the device, and the broker stays signed in.
    QCOMPARE(stored(f.t, townKey), QString("Shelbyville"));
    // No row here is a 401, so none of them may drop the password or open the sign-in dialog.
    QCOMPARE(heldPassword(f.t), std::optional<QString>(password));
    QVERIFY(!signInDialog(*f.screen));
}

void RegistrationInfoTest::refusedCredentialsSignTheBrokerOut()
{
    // The password was changed on another device: every account request is refused now.
    Fixture f;
    f.screen->typeText(townKey, "Shelbyville");
    f.screen->tap("saveBtn");
    // A 401 says that the credentials themselves were refused, so the app must forget the password
    // and ask the broker to sign in again.
    f.t.transport.fail(0, "refused", 401);

    QVERIFY(!heldPassword(f.t));
    regWindow* dialog = signInDialog(*f.screen);
    QVERIFY(dialog);
    QVERIFY(dialog->welcome()->at(regInitial::reasonLine).isVisible());
    QCOMPARE(dialog->welcome()->at(regInitial::reasonLine).text(), signedOutReason());
    // The sign-in dialog gives the reason for the refusal, so the panel of a failed request must
    // not come on top of it.
    QVERIFY(!panelNamed(f.t, "errorMC2"));
    // The details typed are not lost.
    QCOMPARE(stored(f.t, townKey), QString("Shelbyville"));

    // A password kept meanwhile (signed in again) is not the one refused, and stays.
    Fixture g;
    g.screen->tap("saveBtn");
    // The order matters: the request went out with the old password, and the new one is stored
    // before the refusal arrives. The app therefore has to compare the password it sent with the
    // one now held, and not simply erase whatever it finds.
    g.t.credentials.write(accountPasswordKey, newPassword);
    g.t.transport.fail(0, "refused", 401);
    QCOMPARE(heldPassword(g.t), std::optional<QString>(newPassword));
    QVERIFY(!signInDialog(*g.screen));
}

void RegistrationInfoTest::dialogsEnableChangeWhenTheTypingsAgree_data()
{
    // Steps typed in order into (value, confirmation, current password): after each, whether
    // errorWarn shows and whether changeBtn takes touches.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("fields");
    // One row for each dialog. The fields are listed as value, confirmation, current password, and
    // the test relies on that order when it uses the indexes 0, 1 and 2.
    for (const QString& button : {QStringLiteral("changeEmailBtn"), QStringLiteral("changePassBtn")}) {
        const QStringList fields = button == QLatin1String("changeEmailBtn")
                                       ? QStringList{"newEmailText", "confirmEmailText", "passwordText"}
                                       : QStringList{"newPass", "confirmPass", "currPass"};
        QTest::newRow(qPrintable(button)) << button << fields;
    }
}

void RegistrationInfoTest::dialogsEnableChangeWhenTheTypingsAgree()
{
    QFETCH(QString, button);
    QFETCH(QStringList, fields);
    Fixture f;
    AccountChangeDialog& dialog = f.open(button);
    const auto warned = [&] { return dialog.at("errorWarn").isVisible(); };
    const auto active = [&] { return dialog.at("changeBtn").takesTouches(); };
    // In the untouched dialog both typings are empty and so agree: there is no warning, yet Change
    // is still off.
    QVERIFY(!warned());
    QVERIFY(!active());
    QVERIFY(dialog.at("changeBtn").opacity() < 1);
    // The current password is masked in both dialogs; the new value and its confirmation are
    // masked only where they are passwords.
    QVERIFY(dialog.at(fields[2]).isMasked());
    QCOMPARE(dialog.at(fields[0]).isMasked(), button == QLatin1String("changePassBtn"));
    QCOMPARE(dialog.at(fields[1]).isMasked(), button == QLatin1String("changePassBtn"));

    // One field filled and the other empty already counts as a difference, so the warning shows
    // from the first typing and not only after the confirmation has been typed.
    dialog.typeText(fields[0], "abc@x.example");
    QVERIFY(warned());
    QVERIFY(!active());
    dialog.typeText(fields[1], "abc@x.example");
    QVERIFY(!warned());
    QVERIFY(!active());  // no current password yet
    // A single letter is enough. The rule asks only that a current password is there; whether it
    // is right is checked after Change is tapped.
    dialog.typeText(fields[2], "p");
    QVERIFY(!warned());
    QVERIFY(active());
    QCOMPARE(dialog.at("changeBtn").opacity(), 1.0);
    // The confirmation typed differently dims it again, and agreeing once more brings it back.
    dialog.typeText(fields[1], "abd@x.example");
    QVERIFY(warned());
    QVERIFY(!active());
    dialog.typeText(fields[1], "abc@x.example");
    QVERIFY(!warned());
    QVERIFY(active());
    // One dialog at a time.
    f.screen->tap(button == QLatin1String("changeEmailBtn") ? "changePassBtn" : "changeEmailBtn");
    // The tap on the other button must not add a second dialog while the first is open.
    QCOMPARE(f.screen->popups().size(), std::size_t(1));
}

void RegistrationInfoTest::wrongCurrentPasswordRefusesForFiveSeconds_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("panel");
    // The same refusal uses a different panel name in each dialog, so the name belongs to the row.
    QTest::newRow("e-mail") << "changeEmailBtn" << "errorMC3";
    QTest::newRow("password") << "changePassBtn" << "errorMC4";
}

void RegistrationInfoTest::wrongCurrentPasswordRefusesForFiveSeconds()
{
    QFETCH(QString, button);
    QFETCH(QString, panel);
    Fixture f;
    const bool forEmail = button == QLatin1String("changeEmailBtn");
    const QString value = forEmail ? newEmail : newPassword;
    // The tap itself succeeds, since both typings agree and a current password is given; the
    // refusal comes after it.
    QVERIFY(f.change(button, value, value, "not the password"));

    MessagePanel* shown = panelNamed(f.t, panel);
    QVERIFY(shown);
    QCOMPARE(shown->text(), registrationInfo::wrongPasswordText);
    QCOMPARE(shown->timing(), MessagePanel::Timing::Plain);
    QCOMPARE(shown->opacity(), 1.0);
    // Nothing was sent: the typed password is compared with the one held on the device, so a wrong
    // one never reaches the service.
    QCOMPARE(f.t.transport.count(), std::size_t(0));
    // Checks the limit to the millisecond: the panel is still there at 4999 and gone at 5000.
    f.t.clock.advance(4999);
    QVERIFY(panelNamed(f.t, panel));
    f.t.clock.advance(1);
    QVERIFY(!panelNamed(f.t, panel));
    QCOMPARE(stored(f.t, yourEmailKey), email);
    QCOMPARE(heldPassword(f.t), std::optional<QString>(password));

    // The dialog stays with the new values; only the current password is to be typed again.
    AccountChangeDialog* dialog = f.screen->changeDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->value(), value);
    QCOMPARE(dialog->confirmation(), value);
    QCOMPARE(dialog->password(), QString());
    // The refusal emptied the current password, so Change is off again until it is typed. The
    // right password then lets the same dialog send its request, without the new value being typed
    // again.
    QVERIFY(!dialog->tap("changeBtn"));
    dialog->typeText(forEmail ? "passwordText" : "currPass", password);
    QVERIFY(dialog->tap("changeBtn"));
    QCOMPARE(f.lastPath(), forEmail ? QString("/changeUser.php") : QString("/changePass.php"));
}

void RegistrationInfoTest::addressChangesOnlyOnceTheServiceTakesIt()
{
    Fixture f;
    QVERIFY(f.change("changeEmailBtn", newEmail, newEmail, password));
    QCOMPARE(f.lastPath(), QString("/changeUser.php"));
    // The credentials held before the change prove it.
    QCOMPARE(f.lastBody(), formEncode({{"Old", email}, {"New", newEmail}, {"emailToCheck", email}, {"passToCheck", password}}));
    // Asked once: Change takes no second tap while the service answers.
    QVERIFY(!f.screen->changeDialog()->tap("changeBtn"));
    // While the request is open, the store and the screen must both keep the old address;
    // otherwise a refusal would leave the device with an address the service does not know.
    QCOMPARE(stored(f.t, yourEmailKey), email);
    QCOMPARE(f.screen->at(yourEmailKey).text(), email);

    f.t.transport.complete(0, R"(["Success"])");
    QCOMPARE(stored(f.t, yourEmailKey), newEmail);
    QCOMPARE(f.screen->at(yourEmailKey).text(), newEmail);
    QVERIFY(!f.screen->changeDialog());
    QVERIFY(f.screen->at(registrationInfo::savedNote).isVisible());
    QCOMPARE(f.screen->at(registrationInfo::savedNote).text(), registrationInfo::addressChangedText);

    // Later requests act for the new address.
    f.screen->tap("saveBtn");
    // Only the address that proves the account is compared here; the rest of the body is covered
    // by the tests of saving.
    QVERIFY(f.lastBody().contains(formEncode({{"emailToCheck", newEmail}})));
}

void RegistrationInfoTest::passwordChangesOnlyOnceTheServiceTakesIt()
{
    Fixture f;
    QVERIFY(f.change("changePassBtn", newPassword, newPassword, password));
    QCOMPARE(f.lastPath(), QString("/changePass.php"));
    QCOMPARE(f.lastBody(), formEncode({{"New", newPassword}, {"User", email}, {"emailToCheck", email}, {"passToCheck", password}}));
    // The old password must stay until the answer: the service still expects it if the change is
    // refused.
    QCOMPARE(heldPassword(f.t), std::optional<QString>(password));

    f.t.transport.complete(0, R"(["Success"])");
    QCOMPARE(heldPassword(f.t), std::optional<QString>(newPassword));
    QVERIFY(!f.screen->changeDialog());
    QVERIFY(f.screen->at(registrationInfo::savedNote).isVisible());
    QCOMPARE(f.screen->at(registrationInfo::savedNote).text(), registrationInfo::passwordChangedText);
    // The password lives in the credential storage only.
    QVERIFY(!f.t->stores().open(emailSettingsStore).contains(accountPasswordKey));
    // Looks through the files of the test folder for the new password as text, which covers the
    // store database and not just the one key checked above.
    QCOMPARE(test::filesHolding(f.t.folder.path(), newPassword), QStringList());
    f.screen->tap("saveBtn");
    // passToCheck is the last field of the body, so comparing the end is enough to show that the
    // next request uses the new password.
    QVERIFY(f.lastBody().endsWith(formEncode({{"passToCheck", newPassword}})));
}

void RegistrationInfoTest::serviceRefusalsAndFailuresChangeNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("status");  // -1: a reply arrived that is not "Success"
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("dialogStays");
    // The last column separates two kinds of failure. A refused value closes the dialog once its
    // panel has been shown, while a network or server failure (0 and 503 here) keeps it open, as
    // the same value may be accepted on another try.
    QTest::newRow("address taken") << "changeEmailBtn" << 409 << "errorMC3" << false;
    QTest::newRow("address refused by text") << "changeEmailBtn" << -1 << "errorMC3" << false;
    QTest::newRow("address: network failure") << "changeEmailBtn" << 0 << "errorMC2" << true;
    QTest::newRow("password not acceptable") << "changePassBtn" << 400 << "errorMC4" << false;
    QTest::newRow("password: server error") << "changePassBtn" << 503 << "errorMC2" << true;
}

void RegistrationInfoTest::serviceRefusalsAndFailuresChangeNothing()
{
    QFETCH(QString, button);
    QFETCH(int, status);
    QFETCH(QString, panel);
    QFETCH(bool, dialogStays);
    Fixture f;
    const QString value = button == QLatin1String("changeEmailBtn") ? newEmail : newPassword;
    QVERIFY(f.change(button, value, value, password));
    if (status < 0)
        f.t.transport.complete(0, "Error");
    else
        f.t.transport.fail(0, "refused", status);

    QVERIFY(panelNamed(f.t, panel));
    QCOMPARE(stored(f.t, yourEmailKey), email);
    QCOMPARE(f.screen->at(yourEmailKey).text(), email);
    QCOMPARE(heldPassword(f.t), std::optional<QString>(password));
    // An address already taken is the one refusal here whose wording is checked.
    if (status == 409)
        QCOMPARE(panelNamed(f.t, panel)->text(), QString("That address already has an account."));
    if (dialogStays) {
        // The broker may try again once the shop answers.
        QVERIFY(f.screen->changeDialog());
        QVERIFY(f.screen->changeDialog()->at("changeBtn").takesTouches());
    } else {
        QCOMPARE(panelNamed(f.t, panel)->timing(), MessagePanel::Timing::Plain);
        // The dialog is not expected to close at once, only by the time refusalMs has passed on
        // the manual clock.
        f.t.clock.advance(registrationInfo::refusalMs);
        QVERIFY(!f.screen->changeDialog());
    }
    QVERIFY(!signInDialog(*f.screen));
}

void RegistrationInfoTest::acceptedChangeIsKeptAfterTheScreenHasGone()
{
    Fixture f;
    QVERIFY(f.change("changeEmailBtn", newEmail, newEmail, password));
    f.screen->tap("backBtn");
    f.t->screens().remove(f.screen);
    // No event loop runs here, so an object marked with deleteLater() would live on. Sending the
    // deferred deletes by hand destroys the screen before the answer arrives, and the handler then
    // has to store the address without touching the screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.t.transport.complete(0, R"(["Success"])");
    QCOMPARE(stored(f.t, yourEmailKey), newEmail);

    // The same for the password, this time with the screen removed directly and its dialog still
    // open.
    Fixture g;
    QVERIFY(g.change("changePassBtn", newPassword, newPassword, password));
    g.t->screens().remove(g.screen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g.t.transport.complete(0, R"(["Success"])");
    QCOMPARE(heldPassword(g.t), std::optional<QString>(newPassword));
}

void RegistrationInfoTest::cancelAndBack()
{
    Fixture f;
    AccountChangeDialog& dialog = f.open("changePassBtn");
    f.typeInto(dialog, "newPass", newPassword);
    // Cancel is tapped with text already typed, to show that it closes the dialog and sends
    // nothing.
    QVERIFY(dialog.tap("cancelBtn"));
    QVERIFY(f.screen->popups().empty());
    QCOMPARE(f.t.transport.count(), std::size_t(0));

    bool closed = false;
    // The flag is captured by reference, which is sound because the signal is emitted during the
    // tap below, while the variable still exists.
    connect(f.screen, &Screen::closeRequested, this, [&closed] { closed = true; });
    f.screen->typeText(townKey, "Elsewhere");
    QVERIFY(f.screen->tap("backBtn"));
    QVERIFY(closed);
    // Back saves nothing.
    QCOMPARE(stored(f.t, townKey), QString("Springfield"));
    QCOMPARE(f.t.transport.count(), std::size_t(0));
}

// Runs the tests with a QCoreApplication instead of a GUI application, so they need no display.
QTEST_GUILESS_MAIN(RegistrationInfoTest)
#include "tst_registrationinfo.moc"
