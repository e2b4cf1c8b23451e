// The sign-in and registration dialog as a finger uses it: the slides, their enabling rules, the
// requests, what is kept of the account (the password in the credential storage only) and the
// panels with their timings on the manual clock.
#include "account/accountrecord.h"
#include "account/accountentry.h"
#include "account/logininfo.h"
#include "account/reginfo.h"
#include "account/reginitial.h"
#include "account/registrationinfo.h"
#include "account/regwindow.h"
#include "app/settingsmenu/settings.h"
#include "app/startscreen/startscreen.h"
#include "service/formencoding.h"
#include "service/messagepanel.h"
#include "store/storenames.h"
#include "support/filesholding.h"
#include "support/testcontext.h"

#include <QtTest>

using namespace brellow;
using brellow::test::filesHolding;
using brellow::test::TestContext;

namespace {

// The same address goes into the fields, the expected request bodies and the file scan, so it has
// to be one the registration accepts: a domain without a dot is turned away before anything is
// sent.
const QString email = QStringLiteral("ann@shop.example");
// Distinctive, so a scan of the device's files finds it wherever it might have landed.
const QString password = QStringLiteral("Zq7-unique-Pa55word");
// An account record as the service sends it: a one-string JSON array, fields by "---".
const QByteArray record = R"(["0---Print Co---1 Main St---Springfield---IL---USA---62701---555 0100---x---Ann Example"])";

// Walks the overlays and returns the first message panel with this name, skipping overlays of
// other types. Null means no such panel is up, so the tests use it for absence as much as
// presence. Ask again after moving the clock instead of keeping the pointer past the panel's
// removal.
MessagePanel* panelNamed(TestContext& t, const QString& name)
{
    for (QObject* o : t->screens().overlays())
        if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
            return p;
    return nullptr;
}

// Turns the callback-style read into a plain return value. The callback writes to a local by
// reference, so this works only while the test storage answers before read returns; a later answer
// would write to a variable that no longer exists. No value means that no password is held.
std::optional<QString> heldPassword(TestContext& t)
{
    std::optional<QString> held;
    t.credentials.read(accountPasswordKey, [&held](std::optional<QString> v) { held = v; });
    return held;
}

// The keys of the account's details in the e-mail settings store. The password's key is left out
// because it must not be in that store; its absence has a check of its own. The order carries no
// meaning: where a list is compared, both sides are sorted first.
QStringList accountKeys()
{
    return {yourEmailKey, yourNameKey, yourCompanyKey, yourAddressKey, townKey,
            stateBoxKey,  zipKey,      yourPhoneKey,   countryKey};
}

// A screen the dialog opens over, on the stack as the start screen or the menu would be.
struct Fixture
{
    // Has to stay the first member: opener is initialised from it and dialog from opener, and
    // members are initialised in the order they are declared.
    TestContext t;
    Screen* opener = t->screens().open<Screen>(t.context(), QStringLiteral("opener"), QUrl());
    regWindow* dialog = openRegWindow(*opener);

    // Looks at the opener's popups and not at the dialog pointer, so it may be asked after the
    // dialog has closed. Any popup on the opener counts, which is enough because these tests put
    // nothing else on it.
    bool dialogOpen() const { return !opener->popups().empty(); }

    // Goes on from the welcome by its Continue button. That button loses its handler with the
    // first tap, so this step belongs once to each dialog; typeLogIn, toRegistration and signIn
    // all pass through it and are alternatives, not steps to chain.
    logInInfo& toLogIn()
    {
        dialog->welcome()->tap("contBtn");
        return *dialog->logIn();
    }
    // The log-in slide filled in as a finger does: each field tapped (dropping its preset), then typed.
    logInInfo& typeLogIn(const QString& typedEmail, const QString& typedPassword)
    {
        logInInfo& slide = toLogIn();
        slide.tap("emailText");
        // Typing sets the field's whole text and does not append, which is why later tests can
        // type a second value over the first without clearing it.
        slide.typeText("emailText", typedEmail);
        slide.tap("passwordText");
        slide.typeText("passwordText", typedPassword);
        return slide;
    }
    // The registration is reached only by way of the log-in slide here, so a test that starts with
    // this has also left the log-in slide behind, with its handlers gone.
    regInfo& toRegistration()
    {
        toLogIn().tap("regBtn");
        return *dialog->registration();
    }
    // A whole sign-in in one call. The reply goes to the newest request, count minus one, so it is
    // index 0 on a new fixture and still right after earlier requests. It relies on the tap having
    // sent something: with a count of 0 the unsigned subtraction would wrap to a huge index.
    void signIn(const QByteArray& reply)
    {
        typeLogIn(email, password).tap("logInBtn");
        t.transport.complete(t.transport.count() - 1, reply);
    }
};

// Fills all ten fields, each tapped first so that its preset is gone before the text goes in. The
// company holds an ampersand, a character that separates fields in a form body, so it must be
// encoded to arrive whole. The order here is not the order of the request's fields.
void fillRegistration(regInfo& slide)
{
    const QList<QPair<QString, QString>> typed{{"nameText", "Ann Example"}, {"emailText", email},
                                               {"passwordText", password},  {"coText", "Print & Co"},
                                               {"addyText", "1 Main St"},   {"cityText", "Springfield"},
                                               {"stateText", "IL"},         {"zipText", "62701"},
                                               {"phoneText", "555 0100"},   {"countryText", "USA"}};
    for (const auto& [name, text] : typed) {
        slide.tap(name);
        slide.typeText(name, text);
    }
}

}  // namespace

// Each test builds its own Fixture or TestContext, so no account, request or clock time passes
// from one test or data row to the next. The slots ending in _data supply the rows for the slot of
// the same name without the ending.
class RegWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheWelcomeWithPresetsAndMaskedPasswords();
    void cancelClosesFromEverySlide_data();
    void cancelClosesFromEverySlide();
    void logInButtonComesOnWithAPassword_data();
    void logInButtonComesOnWithAPassword();
    void registerButtonFollowsAddressAndPassword();
    void signInKeepsTheAccountAndClosesWithTheConfirmation();
    void onlyAnAccountRecordSignsIn_data();
    void onlyAnAccountRecordSignsIn();
    void refusedSignInStaysAndMayTryAgain();
    void signInAfterCancelStillKeepsTheAccount();
    void failedSignInShowsNothing();
    void registrationClosesAtOnceAndConfirms();
    void untouchedFieldsRegisterEmpty();
    void refusedRegistrationKeepsNothing_data();
    void refusedRegistrationKeepsNothing();
    void mistypedAddressIsNotRegistered();
    void tooManyRegistrationsFromTheNetworkAreSaidSo();
    void waitAfterWrongTriesIsSaid_data();
    void waitAfterWrongTriesIsSaid();
    void passwordNeverLandsInAStoreOrFile();
    void openersOpenTheDialogOnlyWhenSignedOut();
    void knownAddressAndAKeychainlessDevice_data();
    void knownAddressAndAKeychainlessDevice();
};

// The order matters: the presets are read first because the taps further down wipe them, and the
// dead register button is tried before Continue brings the log-in slide up.
void RegWindowTest::opensOnTheWelcomeWithPresetsAndMaskedPasswords()
{
    Fixture f;
    QVERIFY(f.dialog->at("slide1").opacity() > 0);
    QVERIFY(f.dialog->welcome()->isShown());
    QVERIFY(!f.dialog->logIn()->isShown());
    QVERIFY(!f.dialog->registration()->isShown());
    logInInfo& logIn = *f.dialog->logIn();
    regInfo& reg = *f.dialog->registration();
    QCOMPARE(logIn.at("emailText").text(), QString("email address"));
    QCOMPARE(logIn.at("passwordText").text(), QString("password"));
    QCOMPARE(reg.at("emailText").text(), QString("email address"));
    QCOMPARE(reg.at("passwordText").text(), QString("password"));
    QVERIFY(logIn.at("passwordText").isMasked());
    QVERIFY(reg.at("passwordText").isMasked());
    QVERIFY(!logIn.at("emailText").isMasked());
    for (const auto& [name, preset] : regInfo::fieldPresets())
        QCOMPARE(reg.at(name).text(), preset);

    // Before Continue the log-in buttons do nothing.
    QVERIFY(!logIn.tap("regBtn"));
    QCOMPARE(f.t.transport.count(), std::size_t(0));

    f.dialog->welcome()->tap("contBtn");
    // The clock has not been moved since the tap, so the change of slides takes effect at once.
    // The welcome slide is made transparent, moved off to the left and stripped of its handler, so
    // nothing on it can answer a second time.
    QCOMPARE(f.dialog->at("slide1").opacity(), 0.0);
    QVERIFY(f.dialog->at("slide1").x() < -1024);
    QVERIFY(!f.dialog->welcome()->hasHandler("contBtn", Screen::Event::Release));
    QVERIFY(logIn.isShown());

    // Each field drops its preset at its first tap, and only then.
    logIn.tap("emailText");
    // Empty, not the preset: from here on the field holds only what is typed, and the second tap
    // below must leave that alone.
    QCOMPARE(logIn.at("emailText").text(), QString());
    logIn.typeText("emailText", email);
    logIn.tap("emailText");
    QCOMPARE(logIn.at("emailText").text(), email);
    // The registration slide is not up at this point, yet its fields drop their presets. That part
    // depends on the field alone, unlike the buttons, which answer only while their slide is
    // shown.
    for (const auto& [name, preset] : regInfo::fieldPresets()) {
        reg.tap(name);
        QCOMPARE(reg.at(name).text(), QString());
    }
}

// The numbers are those in the dialog's control names slide1, slide2 and slide4, hence the gap at
// 3.
void RegWindowTest::cancelClosesFromEverySlide_data()
{
    QTest::addColumn<int>("slide");
    QTest::newRow("welcome") << 1;
    QTest::newRow("log in") << 2;
    QTest::newRow("register") << 4;
}

void RegWindowTest::cancelClosesFromEverySlide()
{
    QFETCH(int, slide);
    Fixture f;
    // A new dialog already stands on the welcome, so row 1 needs no step forward; rows 2 and 4
    // walk to their slide the way a finger would.
    Screen* shown = f.dialog->welcome();
    if (slide == 2)
        shown = &f.toLogIn();
    if (slide == 4)
        shown = &f.toRegistration();
    QVERIFY(shown->tap("cancelBtn"));
    QVERIFY(!f.dialogOpen());
    QCOMPARE(f.t.transport.count(), std::size_t(0));
}

void RegWindowTest::logInButtonComesOnWithAPassword_data()
{
    QTest::addColumn<QStringList>("typed");  // password field texts, typed one after another
    QTest::addColumn<bool>("active");
    QTest::newRow("nothing typed") << QStringList{} << false;
    // Text equal to the preset counts as no password, even when it was typed by hand.
    QTest::newRow("the preset typed") << QStringList{"password"} << false;
    QTest::newRow("emptied") << QStringList{""} << false;
    QTest::newRow("a password") << QStringList{"pw"} << true;
    // Once on, it stays on.
    QTest::newRow("a password, then emptied") << QStringList{"pw", ""} << true;
}

// Types the row's texts in turn, then checks that touch, look and effect agree. For the row "pw"
// followed by an empty text the button stays on, so the tap is taken and one request goes out
// although the field is empty again.
void RegWindowTest::logInButtonComesOnWithAPassword()
{
    QFETCH(QStringList, typed);
    QFETCH(bool, active);
    Fixture f;
    logInInfo& slide = f.toLogIn();
    QCOMPARE(slide.at("logInBtn").opacity(), 0.5);
    QVERIFY(!slide.at("logInBtn").takesTouches());
    slide.typeText("emailText", email);  // an address alone does not do
    for (const QString& text : typed)
        slide.typeText("passwordText", text);
    QCOMPARE(slide.at("logInBtn").takesTouches(), active);
    QCOMPARE(slide.at("logInBtn").opacity(), active ? 1.0 : 0.5);
    // The tap reports whether a handler took it, so a button that is off gives false and the
    // request count below stays at 0.
    QCOMPARE(slide.tap("logInBtn"), active);
    QCOMPARE(f.t.transport.count(), std::size_t(active ? 1 : 0));
}

// Unlike the log-in button, which stays on once it is on, this one is worked out again from both
// fields at each change and can go off again.
void RegWindowTest::registerButtonFollowsAddressAndPassword()
{
    Fixture f;
    regInfo& slide = f.toRegistration();
    QCOMPARE(f.dialog->at("slide2").opacity(), 0.0);
    QVERIFY(slide.isShown());
    // The slide left behind gives up both handlers, so no sign-in can be sent from under the
    // registration.
    QVERIFY(!f.dialog->logIn()->hasHandler("logInBtn", Screen::Event::Release));
    QVERIFY(!f.dialog->logIn()->hasHandler("regBtn", Screen::Event::Release));
    Control& button = slide.at("regBtn2");
    QVERIFY(!button.takesTouches());

    const struct
    {
        const char* field;
        const char* text;
        bool active;
    } steps[] = {{"passwordText", "secret", false},       {"emailText", "email address", false},
                 {"emailText", "a@b.c", true},            {"passwordText", "password", false},
                 {"passwordText", "secret", true},        {"emailText", "", false},
                 {"emailText", "a@b.c", true},            {"nameText", "Ann", true}};
    for (const auto& step : steps) {
        slide.typeText(step.field, step.text);
        // The steps share one test function, so the message names the field and text of the step
        // that failed.
        QVERIFY2(button.takesTouches() == step.active, qPrintable(QString("%1=%2").arg(step.field, step.text)));
        QCOMPARE(button.opacity(), step.active ? 1.0 : 0.5);
    }
}

// Success has two stages: the reply stores the account and the password at once, while the panel
// and the dialog go only when the clock has run.
void RegWindowTest::signInKeepsTheAccountAndClosesWithTheConfirmation()
{
    Fixture f;
    f.typeLogIn(email, password).tap("logInBtn");
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    const Request& sent = f.t.transport.request(0);
    QVERIFY(sent.url.path().endsWith("/customerAuth.php"));
    // The expected body is built with formEncode as well, so this pins the field names, their
    // order and their values, not the encoding itself.
    QCOMPARE(sent.body, formEncode({{"emailToCheck", email}, {"passToCheck", password}}));

    f.t.transport.complete(0, record);
    // Split at "---" and counted from 0, the record gives company at 1, address at 2, town at 3,
    // state at 4, country at 5, zip at 6, phone at 7 and name at 9; positions 0 and 8 are not
    // compared. The e-mail address is not in the record: it is kept from what was typed.
    const Store store = f.t->stores().open(emailSettingsStore);
    QCOMPARE(toText(store.get(yourEmailKey)), email);
    QCOMPARE(toText(store.get(yourNameKey)), QString("Ann Example"));
    QCOMPARE(toText(store.get(yourCompanyKey)), QString("Print Co"));
    QCOMPARE(toText(store.get(yourAddressKey)), QString("1 Main St"));
    QCOMPARE(toText(store.get(townKey)), QString("Springfield"));
    QCOMPARE(toText(store.get(stateBoxKey)), QString("IL"));
    QCOMPARE(toText(store.get(countryKey)), QString("USA"));
    QCOMPARE(toText(store.get(zipKey)), QString("62701"));
    QCOMPARE(toText(store.get(yourPhoneKey)), QString("555 0100"));
    QCOMPARE(heldPassword(f.t), std::optional<QString>(password));

    // The confirmation's short fade; the dialog goes with the panel, at 1.7 s.
    MessagePanel* panel = panelNamed(f.t, "regLogConfirm");
    QVERIFY(panel);
    QCOMPARE(panel->timing(), MessagePanel::Timing::ShortFade);
    QCOMPARE(panel->opacity(), 0.0);
    f.t.clock.advance(1000);
    QCOMPARE(panel->opacity(), 1.0);
    // Makes 1699 ms since the reply, the last moment at which both panel and dialog must still be
    // there; the next single millisecond takes both away.
    f.t.clock.advance(699);
    QVERIFY(f.dialogOpen());
    QVERIFY(panelNamed(f.t, "regLogConfirm"));
    f.t.clock.advance(1);
    QVERIFY(!panelNamed(f.t, "regLogConfirm"));
    QVERIFY(!f.dialogOpen());
    QVERIFY(f.t->screens().top() == f.opener);
}

void RegWindowTest::onlyAnAccountRecordSignsIn_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("signsIn");
    QTest::addColumn<QStringList>("stored");  // key=value of what the account keys hold after

    // A refused reply leaves the keys absent, not present with empty text, so the expected list
    // has no entries at all.
    const QStringList nothing;
    QTest::newRow("Error in an array") << QByteArray(R"(["Error"])") << false << nothing;
    // The refusal counts with or without the array around it. What sets the rows apart is the
    // separator: the refused replies contain no "---", the accepted ones at least one.
    QTest::newRow("plain Error") << QByteArray("Error") << false << nothing;
    QTest::newRow("empty") << QByteArray() << false << nothing;
    QTest::newRow("an error page") << QByteArray("<html><body><h1>500 Internal Server Error</h1></body></html>") << false
                                   << nothing;
    QTest::newRow("Error with a line break") << QByteArray("Error\n") << false << nothing;
    QTest::newRow("a full record") << record << true
                                   << QStringList{"yourEmail=" + email, "yourName=Ann Example", "yourCompany=Print Co",
                                                  "yourAddress=1 Main St", "town=Springfield", "stateBox=IL",
                                                  "zip=62701", "yourPhone=555 0100", "country=USA"};
    // A short record signs in; the positions it lacks stay without value.
    QTest::newRow("a short record") << QByteArray(R"(["0---Print Co---1 Main St"])") << true
                                    << QStringList{"yourEmail=" + email, "yourCompany=Print Co",
                                                   "yourAddress=1 Main St"};
    // Two empty pieces, so position 1 exists and the company is stored as empty text. Position 2
    // and later do not exist and their keys stay absent. The reply is accepted without being a
    // JSON array.
    QTest::newRow("one separator") << QByteArray("---") << true
                                   << QStringList{"yourEmail=" + email, "yourCompany="};
}

// Compares the whole set of account keys and not single values, so a key that should be absent
// fails the test just as a wrong value does.
void RegWindowTest::onlyAnAccountRecordSignsIn()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, signsIn);
    QFETCH(QStringList, stored);
    Fixture f;
    // An earlier account's details do not linger where the new record has no value.
    Store store = f.t->stores().open(emailSettingsStore);
    // Done only for the rows that sign in: the refused rows expect an empty list, and a name put
    // there beforehand could show up in it.
    if (signsIn)
        store.set(yourNameKey, QStringLiteral("Earlier Name"));
    f.signIn(reply);

    QCOMPARE(heldPassword(f.t).has_value(), signsIn);
    // The same flag drives both panel checks, so each reply must bring exactly one of the two,
    // never both and never neither.
    QCOMPARE(panelNamed(f.t, "regLogConfirm") != nullptr, signsIn);
    QCOMPARE(panelNamed(f.t, "errorMC3") != nullptr, !signsIn);
    QStringList held;
    // Asks whether the key is there before reading it, which keeps an empty value apart from a
    // missing one: the first gives "yourCompany=", the second gives no entry.
    for (const QString& key : accountKeys())
        if (store.contains(key))
            held.append(key + '=' + toText(store.get(key)));
    // The rows list their entries in a different order from accountKeys, so both lists are sorted
    // before they are compared.
    held.sort();
    stored.sort();
    QCOMPARE(held, stored);
}

void RegWindowTest::refusedSignInStaysAndMayTryAgain()
{
    Fixture f;
    f.signIn(R"(["Error"])");
    MessagePanel* refusal = panelNamed(f.t, "errorMC3");
    QVERIFY(refusal);
    QCOMPARE(refusal->timing(), MessagePanel::Timing::ShortFade);
    f.t.clock.advance(1700);
    QVERIFY(!panelNamed(f.t, "errorMC3"));
    // The dialog stays on the log-in slide with both buttons answering.
    QVERIFY(f.dialogOpen());
    logInInfo& slide = *f.dialog->logIn();
    QVERIFY(slide.isShown());
    // Only the password is typed again. The address from the first try must still be in its field,
    // as the body of the second request shows.
    slide.typeText("passwordText", "the right one");
    QVERIFY(slide.tap("logInBtn"));
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    QCOMPARE(f.t.transport.request(1).body, formEncode({{"emailToCheck", email}, {"passToCheck", "the right one"}}));
    f.t.transport.complete(1, record);
    QCOMPARE(heldPassword(f.t), std::optional<QString>("the right one"));
    QVERIFY(slide.tap("regBtn") || !f.dialogOpen());
}

// The request outlives the dialog that sent it: whoever cancels while the answer is on its way is
// still signed in when it comes.
void RegWindowTest::signInAfterCancelStillKeepsTheAccount()
{
    Fixture f;
    logInInfo& slide = f.typeLogIn(email, password);
    slide.tap("logInBtn");
    slide.tap("cancelBtn");
    QVERIFY(!f.dialogOpen());
    // The test runs no event loop, so objects queued with deleteLater would linger. Sending those
    // events by hand destroys them now, before the reply arrives, so that the reply cannot lean on
    // a dialog that is merely hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.t.transport.complete(0, record);
    QCOMPARE(heldPassword(f.t), std::optional<QString>(password));
    QVERIFY(panelNamed(f.t, "regLogConfirm"));
    // The panel runs out on its own time although no dialog is left to close with it.
    f.t.clock.advance(1700);
    QVERIFY(!panelNamed(f.t, "regLogConfirm"));
}

void RegWindowTest::failedSignInShowsNothing()
{
    Fixture f;
    f.typeLogIn(email, password).tap("logInBtn");
    // No text, status or wait is given, unlike in the tests that fail with 429; those failures do
    // open a panel, this one opens none and leaves the dialog up for another try.
    f.t.transport.fail(0);
    QVERIFY(f.t->screens().overlays().empty());
    QVERIFY(!heldPassword(f.t));
    QVERIFY(f.dialogOpen());
}

// Closing is tied to the reply and not to the tap or the panel: the dialog is gone as soon as
// "Success" arrives, without a step of the clock. After a sign-in it stays until the confirmation
// ends at 1.7 s.
void RegWindowTest::registrationClosesAtOnceAndConfirms()
{
    Fixture f;
    regInfo& slide = f.toRegistration();
    fillRegistration(slide);
    slide.tap("regBtn2");
    // The dialog stays, with what was typed, until the shop has answered.
    QVERIFY(f.dialogOpen());
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    const Request& sent = f.t.transport.request(0);
    QVERIFY(sent.url.path().endsWith("/writeCompany.php"));
    QCOMPARE(sent.body, formEncode({{"Name", "Ann Example"},
                                    {"Password", password},
                                    {"Company", "Print & Co"},
                                    {"Address", "1 Main St"},
                                    {"City", "Springfield"},
                                    {"State", "IL"},
                                    {"Zip", "62701"},
                                    {"Phone", "555 0100"},
                                    {"Email", email},
                                    {"Country", "USA"}}));

    f.t.transport.complete(0, "Success");
    QVERIFY(!f.dialogOpen());
    const Store store = f.t->stores().open(emailSettingsStore);
    QCOMPARE(toText(store.get(yourEmailKey)), email);
    QCOMPARE(toText(store.get(yourNameKey)), QString("Ann Example"));
    QCOMPARE(toText(store.get(yourCompanyKey)), QString("Print & Co"));
    QCOMPARE(toText(store.get(townKey)), QString("Springfield"));
    QCOMPARE(toText(store.get(countryKey)), QString("USA"));
    QCOMPARE(heldPassword(f.t), std::optional<QString>(password));
    MessagePanel* panel = panelNamed(f.t, "regConfirm");
    QVERIFY(panel);
    QCOMPARE(panel->timing(), MessagePanel::Timing::ShortFade);
    // The confirmation outlasts the dialog: it is still there at 1699 ms and gone at 1700 ms.
    f.t.clock.advance(1699);
    QVERIFY(panelNamed(f.t, "regConfirm"));
    f.t.clock.advance(1);
    QVERIFY(!panelNamed(f.t, "regConfirm"));
}

// Only the address and the password typed: every other field still shows its preset, which is no
// detail of the broker's, so the shop and the device get it empty. A field touched and left empty
// is empty too.
void RegWindowTest::untouchedFieldsRegisterEmpty()
{
    Fixture f;
    regInfo& slide = f.toRegistration();
    for (const auto& [name, text] : QList<QPair<QString, QString>>{{"emailText", email}, {"passwordText", password}}) {
        slide.tap(name);
        slide.typeText(name, text);
    }
    // Tapped and never typed in: its preset is gone and nothing has taken its place, so it covers
    // the touched-but-empty case beside the eight fields left alone.
    slide.tap("cityText");
    QVERIFY(slide.tap("regBtn2"));
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    // Every field name is sent even when its value is empty; none is dropped from the body.
    QCOMPARE(f.t.transport.request(0).body,
             formEncode({{"Name", ""}, {"Password", password}, {"Company", ""}, {"Address", ""}, {"City", ""},
                         {"State", ""}, {"Zip", ""}, {"Phone", ""}, {"Email", email}, {"Country", ""}}));
    f.t.transport.complete(0, "Success");
    const Store store = f.t->stores().open(emailSettingsStore);
    QCOMPARE(toText(store.get(yourEmailKey)), email);
    // The stored value itself is compared, not a text made from it. After a registration the
    // untouched details are stored as empty text, whereas a short sign-in record leaves its
    // missing keys absent.
    for (const QString& key : accountKeys())
        if (key != yourEmailKey)
            QCOMPARE(store.get(key), StoredValue(QString()));
}

void RegWindowTest::refusedRegistrationKeepsNothing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("wording");  // empty: the panel's own
    QTest::newRow("Error") << QByteArray(R"(["Error"])") << QString();
    // Only the exact word registers: the reply is not trimmed, so a trailing line break makes it a
    // refusal.
    QTest::newRow("Success with a line break") << QByteArray("Success\n") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("an error page") << QByteArray("<html>502 Bad Gateway</html>") << QString();
    // This reply and the next have wordings of their own, taken from the dialog's constants so
    // that test and panel cannot drift apart.
    QTest::newRow("address has an account") << QByteArray("Exists") << regWindow::addressHasAccountText;
    QTest::newRow("address the mailer refuses") << QByteArray("NoMailbox") << regWindow::noMailboxText;
}

// Checks the refusal in three parts: nothing kept, nothing typed lost, and a way on. That way is
// the log-in slide when the address already has an account, and another tap on Register otherwise.
void RegWindowTest::refusedRegistrationKeepsNothing()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, wording);
    Fixture f;
    regInfo& slide = f.toRegistration();
    fillRegistration(slide);
    slide.tap("regBtn2");
    f.t.transport.complete(0, reply);
    QVERIFY(!heldPassword(f.t));
    for (const QString& key : accountKeys())
        QVERIFY2(!f.t->stores().open(emailSettingsStore).contains(key), qPrintable(key));
    // The long fade: opaque until 2 s, removed at 4 s.
    MessagePanel* panel = panelNamed(f.t, "errorMC6");
    QVERIFY(panel);
    // An empty text is what the panel reports when it was given no wording and shows its own.
    QCOMPARE(panel->text(), wording);
    QCOMPARE(panel->timing(), MessagePanel::Timing::LongFade);

    // Nothing typed is lost: the dialog stays with every value.
    QVERIFY(f.dialogOpen());
    QCOMPARE(slide.at("cityText").text(), QString("Springfield"));
    QCOMPARE(slide.at("emailText").text(), email);
    if (reply == "Exists") {
        // The log-in slide is offered, with the address to sign in with.
        QCOMPARE(f.dialog->at("slide2").opacity(), 1.0);
        QCOMPARE(f.dialog->at("slide4").opacity(), 0.0);
        logInInfo& logIn = *f.dialog->logIn();
        QCOMPARE(logIn.at("emailText").text(), email);
        logIn.tap("emailText");
        // The address handed over is no preset, so the first tap on the field must not wipe it.
        // The password is not relied on here and is typed again.
        QCOMPARE(logIn.at("emailText").text(), email);
        logIn.tap("passwordText");
        logIn.typeText("passwordText", password);
        QVERIFY(logIn.tap("logInBtn"));
        QCOMPARE(f.t.transport.count(), std::size_t(2));
        QVERIFY(f.t.transport.request(1).url.path().endsWith("/customerAuth.php"));
    } else {
        // Register may be tapped again once the entries are corrected.
        QVERIFY(slide.tap("regBtn2"));
        QCOMPARE(f.t.transport.count(), std::size_t(2));
    }
    // The clock has stood still since the panel opened, so its time counts from here: 2000 ms,
    // then 1999 more for 3999, then the last one for 4000. The second request above stays
    // unanswered and so opens no further panel.
    f.t.clock.advance(2000);
    QCOMPARE(panel->opacity(), 1.0);
    f.t.clock.advance(1999);
    QVERIFY(panelNamed(f.t, "errorMC6"));
    f.t.clock.advance(1);
    QVERIFY(!panelNamed(f.t, "errorMC6"));
}

// An address the mailer would refuse makes no account that could never send: nothing is sent,
// and the registration says why.
void RegWindowTest::mistypedAddressIsNotRegistered()
{
    Fixture f;
    regInfo& slide = f.toRegistration();
    fillRegistration(slide);
    slide.typeText("emailText", "ann@gmailcom");
    // The tap is taken because the button asks only for an address and a password that are not
    // empty or preset. The form of the address is examined after the tap: "ann@gmailcom" has no
    // dot in its domain and stops there.
    QVERIFY(slide.tap("regBtn2"));
    QCOMPARE(f.t.transport.count(), std::size_t(0));
    MessagePanel* panel = panelNamed(f.t, "errorMC6");
    QVERIFY(panel);
    // The same wording as when the shop itself answers "NoMailbox", so the two checks read alike
    // on the screen.
    QCOMPARE(panel->text(), regWindow::noMailboxText);
    QVERIFY(f.dialogOpen());
    slide.typeText("emailText", email);
    // Correcting the address is enough: the earlier panel is still up and does not stand in the
    // way of the new try.
    QVERIFY(slide.tap("regBtn2"));
    QCOMPARE(f.t.transport.count(), std::size_t(1));
}

// The shop's hourly limit on registrations from one network is said as a wait, not as a
// connection fault; nothing is kept and the typed values stay for the next try.
void RegWindowTest::tooManyRegistrationsFromTheNetworkAreSaidSo()
{
    Fixture f;
    regInfo& slide = f.toRegistration();
    fillRegistration(slide);
    QVERIFY(slide.tap("regBtn2"));
    // Status 429 with a wait of 1800 seconds, which the panel has to turn into minutes: 1800 / 60
    // = 30.
    f.t.transport.fail(0, "Too Many Requests", 429, 1800);
    QVERIFY(!heldPassword(f.t));
    QVERIFY(!panelNamed(f.t, "errorMC2"));
    MessagePanel* panel = panelNamed(f.t, "errorMC6");
    QVERIFY(panel);
    QVERIFY2(panel->text().endsWith("Please try again in 30 minutes."), qPrintable(panel->text()));
    QVERIFY(f.dialogOpen());
    QCOMPARE(slide.at("emailText").text(), email);
    // The button answers at once and is not held back for the length of the wait.
    QVERIFY(slide.tap("regBtn2"));
}

void RegWindowTest::waitAfterWrongTriesIsSaid_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("retryAfter");
    QTest::addColumn<QString>("wording");
    // The wait is given in seconds and said in minutes: 600 becomes 10 minutes. Exactly 60 is said
    // as "a minute", without a number, and 0 stands for no wait named and becomes "a few minutes".
    QTest::newRow("ten minutes") << 429 << 600
                                 << "Too many tries with this password: wait 10 minutes, then try again.";
    QTest::newRow("a minute") << 429 << 60 << "Too many tries with this password: wait a minute, then try again.";
    QTest::newRow("no wait named") << 429 << 0
                                   << "Too many tries with this password: wait a few minutes, then try again.";
}

// Past its failed checks from this address the sign-in is answered 429 whatever the password: the
// broker hears that it waits, and for how long, never that the password was wrong.
void RegWindowTest::waitAfterWrongTriesIsSaid()
{
    QFETCH(int, status);
    QFETCH(int, retryAfter);
    Fixture f;
    f.typeLogIn(email, password).tap("logInBtn");
    f.t.transport.fail(0, "too many tries", status, retryAfter);
    // The panel is the one a refused sign-in uses, so its name alone does not tell the cases
    // apart; the text has to.
    MessagePanel* panel = panelNamed(f.t, "errorMC3");
    QVERIFY(panel);
    QTEST(panel->text(), "wording");
    QVERIFY(!heldPassword(f.t));
    QVERIFY(f.dialogOpen());
}

void RegWindowTest::passwordNeverLandsInAStoreOrFile()
{
    // Signed in and registered on the same device: the password is held, and no store and no
    // file of the installation holds it.
    Fixture f;
    f.signIn(record);
    // Lets the confirmation run out so that the first dialog has closed before the second is
    // opened over the same opener.
    f.t.clock.advance(1700);
    regWindow* again = openRegWindow(*f.opener);
    again->welcome()->tap("contBtn");
    again->logIn()->tap("regBtn");
    fillRegistration(*again->registration());
    again->registration()->tap("regBtn2");
    // Index 1, because the sign-in was request 0 on the same transport.
    f.t.transport.complete(1, "Success");
    QCOMPARE(heldPassword(f.t), std::optional<QString>(password));

    QVERIFY(!f.t->stores().open(emailSettingsStore).contains(accountPasswordKey));
    f.t.reopen();
    // Every store lives in the installation's folder: the scan finds what was stored ...
    QVERIFY(!filesHolding(f.t.folder.path(), email).isEmpty());
    // Without these two hits an empty result for the password would prove nothing, since a scan of
    // the wrong folder is empty as well.
    QVERIFY(!filesHolding(f.t.folder.path(), QStringLiteral("Springfield")).isEmpty());
    // ... and nowhere the password.
    QCOMPARE(filesHolding(f.t.folder.path(), password), QStringList());
}

void RegWindowTest::openersOpenTheDialogOnlyWhenSignedOut()
{
    // Each state gets a new context. Being signed in is nothing but a password in the credential
    // storage, written before the screens open.
    for (const bool signedIn : {false, true}) {
        TestContext t;
        t->stores().open(generalSettingsStore).set(unitPreferenceKey, standardUnits);  // no unit dialog
        if (signedIn)
            t.credentials.write(accountPasswordKey, password);
        StartScreen& start = *t->screens().open<StartScreen>(t.context());
        // The start screen may have popups of its own, so the later check counts from this number
        // and not from zero.
        const std::size_t before = start.popups().size();
        start.tap("quotesBtn");
        Settings& menu = *t->screens().open<Settings>(t.context());
        menu.tap("regBtn");
        // Counts by type among a screen's popups, so other popups do not disturb the result, and a
        // second dialog would show as 2.
        const auto dialogsOn = [](Screen& s) {
            return std::count_if(s.popups().begin(), s.popups().end(),
                                 [](Screen* p) { return qobject_cast<regWindow*>(p) != nullptr; });
        };
        QCOMPARE(dialogsOn(start), signedIn ? 0 : 1);
        QCOMPARE(dialogsOn(menu), signedIn ? 0 : 1);
        // Signed in, the menu leads to the account details.
        const auto detailsOpen = [&t] {
            return std::count_if(t->screens().screens().begin(), t->screens().screens().end(),
                                 [](Screen* s) { return qobject_cast<registrationInfo*>(s) != nullptr; });
        };
        QCOMPARE(detailsOpen(), signedIn ? 1 : 0);
        // One dialog, one details screen at a time.
        menu.tap("regBtn");
        // The second tap must change nothing: still one dialog when signed out, still one details
        // screen when signed in.
        QCOMPARE(dialogsOn(menu), signedIn ? 0 : 1);
        QCOMPARE(detailsOpen(), signedIn ? 1 : 0);
        QCOMPARE(start.popups().size(), before + (signedIn ? 0 : 1));
        if (signedIn) {
            // Back on the details returns to the menu.
            t->screens().find<registrationInfo>()->tap("backBtn");
            QCOMPARE(t->screens().top(), static_cast<Screen*>(&menu));
        }
    }
}

void RegWindowTest::knownAddressAndAKeychainlessDevice_data()
{
    QTest::addColumn<QString>("knownAddress");  // the account's address kept from an earlier sign-in
    QTest::addColumn<bool>("keychain");
    QTest::addColumn<QString>("shown");
    QTest::newRow("first sign-in") << QString() << true << "email address";
    // The address is kept but no password is held, so the field shows the address in place of its
    // preset.
    QTest::newRow("signed out by the shop") << email << true << email;
    // A restart without a keychain forgets the password, never the address.
    QTest::newRow("restart without a keychain") << email << false << email;
    QTest::newRow("no keychain, never signed in") << QString() << false << "email address";
}

// Does without Fixture, which opens its dialog while it is being built: the keychain setting and
// the known address have to be in place before the dialog opens.
void RegWindowTest::knownAddressAndAKeychainlessDevice()
{
    QFETCH(QString, knownAddress);
    QFETCH(bool, keychain);
    QFETCH(QString, shown);
    TestContext t;
    t.credentials.keepsBetweenStarts = keychain;
    if (!knownAddress.isEmpty())
        t->stores().open(emailSettingsStore).set(yourEmailKey, knownAddress);
    Screen* opener = t->screens().open<Screen>(t.context(), QStringLiteral("opener"), QUrl());
    regWindow* dialog = openRegWindow(*opener);
    const Control& note = dialog->welcome()->at(regInitial::keychainLine);
    QCOMPARE(note.isVisible(), !keychain);
    // The note carries its text in every row; only its visibility depends on the keychain.
    QCOMPARE(note.text(), regInitial::noKeychainText);
    QVERIFY(!note.takesTouches());

    dialog->welcome()->tap("contBtn");
    logInInfo& logIn = *dialog->logIn();
    QCOMPARE(logIn.at("emailText").text(), shown);
    // The known address is the broker's to sign in with: a tap keeps it, the password is all
    // there is to type.
    logIn.tap("emailText");
    // One comparison covers both cases: without a known address the tap clears the preset and both
    // sides are empty, with one the tap leaves it standing.
    QCOMPARE(logIn.at("emailText").text(), knownAddress);
    logIn.tap("passwordText");
    logIn.typeText("passwordText", password);
    // Without a known address no address has been typed either, so there is no full sign-in left
    // to send in these rows.
    if (knownAddress.isEmpty())
        return;
    logIn.tap("logInBtn");
    QCOMPARE(t.transport.count(), std::size_t(1));
    QCOMPARE(t.transport.request(0).body, formEncode({{"emailToCheck", knownAddress}, {"passToCheck", password}}));
}

// Runs the tests under QCoreApplication, without a window system. The moc file is included below
// because the test class, with its Q_OBJECT, is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(RegWindowTest)
#include "tst_regwindow.moc"
