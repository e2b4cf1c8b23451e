// The settings menu: the unlock gesture's windows, the administrator login, the screens behind
// its buttons and the support mail link.
#include "account/regwindow.h"
#include "app/settingsmenu/settings.h"
#include "settings/adminlogin.h"
#include "support/dropdeleted.h"
#include "support/testcontext.h"

#include <QSignalSpy>
#include <QtTest>
#include <optional>

using namespace brellow;
using brellow::test::TestContext;

namespace {

using Taps = QList<QPair<int, int>>;  // (at ms since the menu was built, taps)

// The controls that only administrator mode reveals. The helpers and the locked-mode test loop
// over this list, so a pricing button added to the menu is not checked until it is named here too.
const QStringList pricingButtons = {"adtlOpsBtn", "paperStockBtn", "priceBreaksBtn", "bookletSettingsBtn"};
const QStringList pricingLabels = {"b", "c", "d", "eType"};

Store emailSettings(TestContext& t) { return t->stores().open("EmailSettings"); }

// Moves no time, so all taps of one call fall into the same unlock window. The result of each tap
// is ignored, which lets a test go on tapping where the badge no longer counts.
void tapBadge(Settings& menu, int times)
{
    for (int i = 0; i < times; ++i)
        menu.tap("BRlogo");
}

// Twenty taps and the end of the current window: the administrator dialog.
adminLogIn* openDialog(TestContext& t, Settings& menu)
{
    tapBadge(menu, Settings::unlockTaps);
    // Advances exactly to the next tick, assuming the menu's timer was started at a multiple of
    // the window length. With a window of 10000 ms, a clock at 12000 gives 8000; a clock standing
    // on a tick gives a whole window. Without the remainder, a second call in the same test could
    // end past its tick.
    const qint64 toTick = Settings::unlockWindowMs - t.clock.elapsedMs() % Settings::unlockWindowMs;
    t.clock.advance(toTick);
    // Null if the gesture brought no dialog, so callers check the result before filling it in.
    return menu.loginDialog();
}

// The dialog as a finger fills it: each field touched, then typed into.
void typeLogin(adminLogIn& dialog, const QString& user, const QString& password)
{
    // The touch comes first because it empties the preset; the text typed is then all the field
    // holds. A remembered user name stays at a touch, so this helper suits the first dialog of an
    // installation.
    dialog.release("userName");
    dialog.typeText("userName", user);
    dialog.release("password");
    dialog.typeText("password", password);
}

// True only if every pricing control is fully shown and every button takes touches. One hidden
// control is enough for false, so a false result does not prove that all of them are locked;
// brokerModeHidesThePricingScreens checks them one by one.
bool pricingUnlocked(Settings& menu)
{
    for (const QString& b : pricingButtons)
        if (!menu.at(b).takesTouches() || menu.at(b).opacity() != 1)
            return false;
    for (const QString& l : pricingLabels)
        if (menu.at(l).opacity() != 1)
            return false;
    return true;
}

std::optional<QString> secret(TestContext& t, const QString& key)
{
    // The callback fills this local variable, so the helper depends on the test's credential store
    // answering before read() returns. An empty result stands for a key without a value.
    std::optional<QString> value;
    t.credentials.read(key, [&](std::optional<QString> v) { value = v; });
    return value;
}

// The fields the next settings upload carries.
FormFields nextUploadFields(TestContext& t)
{
    // Earlier requests are dropped first, so the multipart request found below can only come from
    // this save. An empty result means that no upload was sent, which logIn rules out before it
    // looks at single fields.
    t.transport.clear();
    t->settingsPublisher().saveXML();
    for (const auto& sent : t.transport.sent())
        if (sent.request.isMultipart())
            return sent.request.multipartFields;
    return {};
}

// Gives the first field of that name. A missing field yields a null string, which compares equal
// to an empty one, so a check against QString() accepts both.
QString fieldValue(const FormFields& fields, const QString& name)
{
    for (const auto& [n, v] : fields)
        if (n == name)
            return v;
    return QString();
}

}  // namespace

// Qt Test runs each private slot as a test and takes the rows for it from the slot of the same
// name ending in _data. Each test builds its own TestContext, so none relies on what another one
// stored.
class SettingsMenu : public QObject
{
    Q_OBJECT
private slots:
    void brokerModeHidesThePricingScreens();
    void gestureWindows_data();
    void gestureWindows();
    void dialogComesBackAfterCancel();
    void logIn_data();
    void logIn();
    void emptyConfiguredPasswordUnlocksNothing();
    void administratorModeLastsAcrossStarts();
    void userNameFieldRemembersTheLastName();
    void buttonsOpenTheirScreens_data();
    void buttonsOpenTheirScreens();
    void contactOpensTheSupportMail_data();
    void contactOpensTheSupportMail();
    void backStopsTheTimerAndLeaves();
};

void SettingsMenu::brokerModeHidesThePricingScreens()
{
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());
    QVERIFY(!pricingUnlocked(menu));
    for (const QString& b : pricingButtons) {
        QCOMPARE(menu.at(b).opacity(), 0.0);
        // Being invisible is not enough: a release on a hidden button must also find nothing to
        // do.
        QVERIFY(!menu.release(b));
    }
    for (const QString& l : pricingLabels)
        QCOMPARE(menu.at(l).opacity(), 0.0);
    for (const QString& l : QStringList{"a", "b", "c", "d", "eType", "f", "regType"})
        QVERIFY2(!menu.at(l).takesTouches(), qPrintable(l));
    QCOMPARE(t->screens().top(), &menu);
    // The badge sits in the logo slot.
    const Control& badge = menu.at("BRlogo");
    QCOMPARE(QRectF(badge.x(), badge.y(), badge.width(), badge.height()), QRectF(18, 3, 147, 84));
    // In broker mode the timer runs from the moment the menu is built, without waiting for a first
    // tap.
    QVERIFY(menu.unlockTimerRunning());
}

void SettingsMenu::gestureWindows_data()
{
    // Each row lists taps by time and the tick at which the dialog is due. Taps are counted per
    // window and judged only at its end, at 10000, 20000 and 30000 ms.
    QTest::addColumn<Taps>("taps");
    QTest::addColumn<int>("dialogAtMs");  // -1: never within the first three windows

    QTest::newRow("19 taps") << Taps{{1000, 19}} << -1;
    QTest::newRow("20 taps") << Taps{{1000, 20}} << 10000;
    QTest::newRow("20 taps just before the tick") << Taps{{9999, 20}} << 10000;
    QTest::newRow("35 taps") << Taps{{3000, 35}} << 10000;
    // Twenty taps in all, but ten in each window: the count starts again at a tick.
    QTest::newRow("10 + 10 over two windows") << Taps{{5000, 10}, {15000, 10}} << -1;
    // Thirty taps within 1001 ms, yet the tick at 10000 splits them into 15 and 15, and neither
    // window reaches 20.
    QTest::newRow("15 at the end of one, 15 at the start of the next") << Taps{{9000, 15}, {10001, 15}} << -1;
    // The clock reaches 10000 and the tick fires before these taps are made, so they are judged at
    // 20000.
    QTest::newRow("taps right after a tick count for the next window") << Taps{{10000, 20}} << 20000;
    QTest::newRow("a second window after a first") << Taps{{1000, 5}, {12000, 20}} << 20000;
    QTest::newRow("19 and 1 in the same window") << Taps{{2000, 19}, {8000, 1}} << 10000;
}

void SettingsMenu::gestureWindows()
{
    QFETCH(Taps, taps);
    QFETCH(int, dialogAtMs);
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());

    // Holds the time of the first sighting only; watch() leaves it alone once it is set.
    int seenAt = -1;
    auto watch = [&] {
        if (seenAt < 0 && menu.loginDialog())
            seenAt = int(t.clock.elapsedMs());
    };
    for (const auto& [atMs, count] : taps) {
        // Time runs in small steps so the moment the dialog appears is seen exactly.
        while (t.clock.elapsedMs() < atMs) {
            // Steps to the next multiple of 100 ms or to the tap time, whichever is nearer. For
            // taps at 9999 the last step from 9900 is 99 ms; the loop below then steps 1 ms to
            // land on 10000.
            t.clock.advance(std::min<qint64>(100 - t.clock.elapsedMs() % 100, atMs - t.clock.elapsedMs()));
            watch();
        }
        tapBadge(menu, count);
        watch();  // never at the tap itself
        // A dialog seen at the very time of a tap fails here. A new row must therefore not place
        // later taps on the tick at which its dialog is due.
        QVERIFY2(seenAt < 0 || seenAt < atMs, "the dialog opened at a tap");
    }
    // Runs on past the expected tick to the end of the third window, so a dialog that comes too
    // late is caught and an open one meets further ticks.
    while (t.clock.elapsedMs() < 30000) {
        t.clock.advance(100 - t.clock.elapsedMs() % 100);
        watch();
    }
    QCOMPARE(seenAt, dialogAtMs);
    if (dialogAtMs >= 0) {
        // Still a single dialog, although the timer ticked again while it was open.
        QCOMPARE(menu.popups().size(), std::size_t(1));
        QCOMPARE(menu.popups().front()->className(), QString("adminLogIn"));
    } else {
        QVERIFY(menu.popups().empty());
    }
}

void SettingsMenu::dialogComesBackAfterCancel()
{
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());
    adminLogIn* dialog = openDialog(t, menu);
    QVERIFY(dialog);
    QVERIFY(dialog->release("cancelBtn"));
    QVERIFY(menu.popups().empty());
    QVERIFY(!menu.loginDialog());
    test::dropDeleted();
    QVERIFY(!pricingUnlocked(menu));

    // The gesture goes on counting: the next full window brings it back.
    QVERIFY(openDialog(t, menu));
    // The clock stood at 10000 after the first dialog, so the second gesture was judged at 20000.
    // The cancelled dialog must not be counted beside the new one.
    QCOMPARE(menu.popups().size(), std::size_t(1));
}

void SettingsMenu::logIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("unlocks");

    // The test build's administrator is shopadmin / Test-Only-Pa55.
    QTest::newRow("right credentials") << "shopadmin" << "Test-Only-Pa55" << true;
    // Differs from the right password in case only.
    QTest::newRow("wrong password") << "shopadmin" << "test-only-pa55" << false;
    QTest::newRow("wrong user") << "shopadmin2" << "Test-Only-Pa55" << false;
    QTest::newRow("user in other case") << "ShopAdmin" << "Test-Only-Pa55" << false;
    // The password must be compared as typed, without trimming.
    QTest::newRow("password with a trailing space") << "shopadmin" << "Test-Only-Pa55 " << false;
    QTest::newRow("both empty") << "" << "" << false;
}

void SettingsMenu::logIn()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, unlocks);
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());
    adminLogIn* dialog = openDialog(t, menu);
    QVERIFY(dialog);
    typeLogin(*dialog, user, password);
    QVERIFY(dialog->release("logInBtn"));

    // Closed either way, silently.
    QVERIFY(menu.popups().empty());
    QVERIFY(!menu.loginDialog());
    QCOMPARE(t->screens().overlays().size(), std::size_t(0));
    test::dropDeleted();

    // The name typed is remembered whether or not it was right.
    QCOMPARE(toText(emailSettings(t).get("userName")), user);

    // Checked on the same menu object: a login must unlock the menu that is already open, not just
    // the next one built.
    QCOMPARE(pricingUnlocked(menu), unlocks);
    QCOMPARE(isText(emailSettings(t).get("admin"), u"true"), unlocks);
    const FormFields upload = nextUploadFields(t);
    // The upload goes out with or without a login. Without this check, a save that sent nothing
    // would pass the empty field test for a refused login.
    QVERIFY(!upload.isEmpty());
    if (unlocks) {
        QCOMPARE(secret(t, AppContext::adminUserKey), std::optional<QString>(user));
        QCOMPARE(secret(t, AppContext::adminPassKey), std::optional<QString>(password));
        QCOMPARE(fieldValue(upload, "adminUser"), user);
        QCOMPARE(fieldValue(upload, "adminPass"), password);
        QCOMPARE(menu.at("adtlOpsBtn").takesTouches(), true);
    } else {
        QVERIFY(!t.credentials.contains(AppContext::adminUserKey));
        QVERIFY(!t.credentials.contains(AppContext::adminPassKey));
        QVERIFY(!t->settingsPublisher().hasAdminCredentials());
        QCOMPARE(fieldValue(upload, "adminUser"), QString());
    }
}

void SettingsMenu::emptyConfiguredPasswordUnlocksNothing()
{
    Configuration config = brellow::test::testConfiguration();
    // With no password hash configured, the right user name and an empty password come closest to
    // a match, and even they must be refused.
    config.adminPasswordHash.clear();
    TestContext t(config);
    Settings& menu = *t->screens().open<Settings>(t.context());
    adminLogIn* dialog = openDialog(t, menu);
    QVERIFY(dialog);
    typeLogin(*dialog, config.adminUser, QString());
    dialog->release("logInBtn");
    QVERIFY(menu.popups().empty());
    QVERIFY(!pricingUnlocked(menu));
    QVERIFY(!emailSettings(t).contains("admin"));
    QVERIFY(!t->settingsPublisher().hasAdminCredentials());
}

void SettingsMenu::administratorModeLastsAcrossStarts()
{
    TestContext t;
    {
        // The inner scope ends this reference before the reopen below, so the check after the
        // restart can only use the newly built menu.
        Settings& menu = *t->screens().open<Settings>(t.context());
        adminLogIn* dialog = openDialog(t, menu);
        typeLogin(*dialog, "shopadmin", "Test-Only-Pa55");
        dialog->release("logInBtn");
        // Unlocked at once, in the same menu; its timer runs on until the menu is left.
        QVERIFY(pricingUnlocked(menu));
        QVERIFY(menu.unlockTimerRunning());
    }
    test::dropDeleted();
    t.reopen();

    // A menu built in administrator mode starts unlocked and runs no unlock timer.
    Settings& menu = *t->screens().open<Settings>(t.context());
    QVERIFY(pricingUnlocked(menu));
    QVERIFY(!menu.unlockTimerRunning());
    // Twice the taps the gesture needs, followed by three full windows: in administrator mode the
    // badge must never lead to the login.
    tapBadge(menu, 40);
    t.clock.advance(3 * Settings::unlockWindowMs);
    QVERIFY(menu.popups().empty());
}

void SettingsMenu::userNameFieldRemembersTheLastName()
{
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());

    // First use: the preset, stored as the name, emptied by the first touch only.
    adminLogIn* dialog = openDialog(t, menu);
    QCOMPARE(dialog->at("userName").text(), adminLogIn::userNamePreset);
    QCOMPARE(toText(emailSettings(t).get("userName")), adminLogIn::userNamePreset);
    QVERIFY(dialog->at("password").isMasked());
    // The password field starts with a masked preset as well. Its text is not pinned here, only
    // that there is some.
    QVERIFY(!dialog->at("password").text().isEmpty());
    dialog->release("userName");
    QCOMPARE(dialog->at("userName").text(), QString());
    dialog->typeText("userName", "jo");
    dialog->release("userName");
    // The second touch must keep what was typed; only the first one clears the preset.
    QCOMPARE(dialog->at("userName").text(), QString("jo"));
    dialog->release("password");
    QCOMPARE(dialog->at("password").text(), QString());
    dialog->typeText("password", "nope");
    dialog->release("password");
    QCOMPARE(dialog->at("password").text(), QString("nope"));
    // This login is refused, yet the name is stored, which the reopened dialog shows next.
    dialog->release("logInBtn");
    test::dropDeleted();

    // Later uses: the last name typed, kept at a touch; the password starts over.
    dialog = openDialog(t, menu);
    QVERIFY(dialog);
    QCOMPARE(dialog->at("userName").text(), QString("jo"));
    dialog->release("userName");
    QCOMPARE(dialog->at("userName").text(), QString("jo"));
    QVERIFY(dialog->at("password").text() != QString("nope"));
    dialog->release("password");
    QCOMPARE(dialog->at("password").text(), QString());
}

void SettingsMenu::buttonsOpenTheirScreens_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screenClass");
    QTest::addColumn<QString>("back");
    // Tells whether the screen has already left the stack when the menu's badge looks at the logo
    // again. The e-mail and logo screen is the one row where it has.
    QTest::addColumn<bool>("removedBeforeCheck");

    QTest::newRow("general") << "generalBtn" << "GeneralSettings" << "generalBack" << false;
    QTest::newRow("e-mail and logo") << "emailLogoBtn" << "emalLogoSettings" << "generalBack" << true;
    QTest::newRow("additional operations") << "adtlOpsBtn" << "AdditionalOperations" << "AOBack" << false;
    QTest::newRow("paper stocks") << "paperStockBtn" << "PaperStocks1" << "PSBack" << false;
    QTest::newRow("price breaks") << "priceBreaksBtn" << "PriceBreaks" << "generalBack" << false;
    QTest::newRow("booklet finishing") << "bookletSettingsBtn" << "bookletSettings" << "generalBack" << false;
}

void SettingsMenu::buttonsOpenTheirScreens()
{
    QFETCH(QString, button);
    QFETCH(QString, screenClass);
    QFETCH(QString, back);
    QFETCH(bool, removedBeforeCheck);
    TestContext t;
    // Set before the menu is built, so the pricing buttons work at once without the unlock
    // gesture.
    emailSettings(t).set("admin", QString("true"));
    t->customLogo().image = QImage(40, 20, QImage::Format_ARGB32);
    t->customLogo().image.fill(Qt::darkGreen);
    Settings& menu = *t->screens().open<Settings>(t.context());
    // An image is loaded but the switch has not been turned on, so the badge must not show it yet.
    QVERIFY(!menu.badge()->holderShown());

    QVERIFY(menu.release(button));
    Screen* opened = t->screens().top();
    QVERIFY(opened != &menu);
    QCOMPARE(opened->className(), screenClass);

    // A logo switched on meanwhile shows on the menu's badge once the screen is left.
    emailSettings(t).set("customLogoSwitch", QString("true"));
    std::optional<bool> stillStackedAtCheck;
    // Notes the state of the stack at the moment the badge changes, since afterwards the screen is
    // gone in either case. The optional keeps "no change was signalled" apart from "already
    // removed".
    connect(menu.badge(), &logoMC::changed, this, [&] { stillStackedAtCheck = t->screens().contains(opened); });
    QVERIFY(opened->tap(back));
    QVERIFY(stillStackedAtCheck.has_value());
    QCOMPARE(*stillStackedAtCheck, !removedBeforeCheck);
    QVERIFY(menu.badge()->holderShown());
    QCOMPARE(menu.badge()->imageCount(), 1);
    test::dropDeleted();
    QCOMPARE(t->screens().top(), &menu);
    QCOMPARE(t->screens().screens().size(), std::size_t(1));

    // And again: every visit opens a fresh screen.
    QVERIFY(menu.release(button));
    // The menu and one new screen. A screen left behind by the first visit would make three.
    QCOMPARE(t->screens().screens().size(), std::size_t(2));
}

void SettingsMenu::contactOpensTheSupportMail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("mailProgram");  // whether a mail program takes the link
    QTest::addColumn<bool>("configured");   // whether the device names one at all

    // Runs both addresses with and without a mail program; the suffix keeps the row names
    // distinct. In the link, + and & of the address are percent-encoded while @ stays as it is.
    for (bool mailProgram : {true, false}) {
        const char* where = mailProgram ? "" : ", no mail program";
        QTest::addRow("plain address%s", where)
            << "support@shop.invalid" << "mailto:support@shop.invalid?subject=Brellow%20Fennix%20Support" << mailProgram
            << true;
        QTest::addRow("address with + and &%s", where)
            << "help+desk&x@shop.invalid" << "mailto:help%2Bdesk%26x@shop.invalid?subject=Brellow%20Fennix%20Support"
            << mailProgram << true;
    }
    // The desktop's launcher says it opened the link where no program is named for it.
    QTest::newRow("no mail program named, the launcher answering yes")
        << "support@shop.invalid" << QString() << true << false;
}

void SettingsMenu::contactOpensTheSupportMail()
{
    QFETCH(QString, address);
    QFETCH(QString, link);
    QFETCH(bool, mailProgram);
    QFETCH(bool, configured);
    Configuration config = brellow::test::testConfiguration();
    config.supportAddress = address;
    TestContext t(config);
    t.mail.answers = mailProgram;
    t.mail.configured = configured;
    Settings& menu = *t->screens().open<Settings>(t.context());
    QVERIFY(!menu.at("supportAddress").isVisible());
    QVERIFY(menu.tap("contactBtn"));
    // With no program configured the launcher must not be called at all, because its answer, yes
    // in that row, could not be relied on.
    QCOMPARE(t.mail.opened.size(), configured ? 1 : 0);
    if (configured)
        QCOMPARE(t.mail.opened.front().toEncoded(), link.toUtf8());
    QCOMPARE(t->screens().top(), &menu);
    // Where no mail program took the link, the menu shows the address to write to instead.
    const Control& line = menu.at("supportAddress");
    // The address is shown if the launcher refused the link or was never asked; only a link that
    // was taken leaves the line hidden.
    const bool showsAddress = !mailProgram || !configured;
    QCOMPARE(line.isVisible(), showsAddress);
    if (showsAddress) {
        QCOMPARE(line.text(), Settings::noMailProgramText(address));
        QVERIFY(line.text().endsWith(address));
        QVERIFY(!line.takesTouches());
    }

    // Not signed in: the account button brings the sign-in dialog over the menu.
    menu.tap("regBtn");
    QCOMPARE(t->screens().top(), &menu);
    // The sign-in dialog is a popup of the menu and not a screen of its own, so the menu stays on
    // top of the stack.
    QCOMPARE(menu.popups().size(), std::size_t(1));
    QVERIFY(qobject_cast<regWindow*>(menu.popups().front()));
    QCOMPARE(t.mail.opened.size(), configured ? 1 : 0);
}

void SettingsMenu::backStopsTheTimerAndLeaves()
{
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());
    QSignalSpy closed(&menu, &Screen::closeRequested);
    QSignalSpy left(&menu, &Screen::left);
    // Five more than the gesture needs, so the dialog would be due at the next tick if leaving did
    // not stop the timer.
    tapBadge(menu, 25);
    QVERIFY(menu.release("SettingsBack"));
    QCOMPARE(closed.size(), 1);
    QCOMPARE(left.size(), 1);
    QVERIFY(!menu.unlockTimerRunning());
    QVERIFY(!menu.hasHandler("generalBtn", Screen::Event::Release));
    // Leaving takes the handlers away, so a late touch cannot open a screen from a menu that has
    // been left.
    QVERIFY(!menu.release("generalBtn"));
    // The window that was under way never ends: no dialog.
    t.clock.advance(3 * Settings::unlockWindowMs);
    QVERIFY(menu.popups().empty());
    // Going back only signals the wish to close. Nothing in this test answers the signal, so the
    // menu stays on the stack and can still be questioned.
    QCOMPARE(t->screens().top(), &menu);
}

// Runs on a QCoreApplication without a GUI. QImage works that way, but a test that needs QPixmap
// or a real window would need QTEST_MAIN.
QTEST_GUILESS_MAIN(SettingsMenu)
#include "tst_settingsmenu.moc"
