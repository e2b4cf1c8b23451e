// The settings menu's and the administrator dialog's artwork: every named control has its
// element, touches on the elements reach the screens, and screenshots of both modes and of the
// dialog.
#include "app/qmlplugins.h"
#include "app/settingsmenu/settings.h"
#include "settings/adminlogin.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>
#include <memory>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList menuControls = {"SettingsBack", "generalBtn", "emailLogoBtn", "regBtn", "contactBtn",
                                  "adtlOpsBtn", "paperStockBtn", "priceBreaksBtn", "bookletSettingsBtn",
                                  "a", "b", "c", "d", "eType", "f", "regType", "BRlogo"};
const QStringList dialogControls = {"userName", "password", "logInBtn", "cancelBtn"};

// A screen and its pop-ups drawn as the app draws them, on a 1024 x 768 stage.
struct Stage : test::ViewStage
{
    explicit Stage(Screen& screen)
        : ViewStage(screen, QStringLiteral(SCREENSHOT_DIR))
    {
    }
};

adminLogIn* openDialog(TestContext& t, Settings& menu)
{
    for (int i = 0; i < Settings::unlockTaps; ++i)
        menu.tap("BRlogo");
    t.clock.advance(Settings::unlockWindowMs);
    return menu.loginDialog();
}
}  // namespace

class SettingsMenuViews : public QObject
{
    Q_OBJECT
private slots:
    void brokerMenu();
    void administratorMenu();
    void loginDialog();
    void cancelFromTheDialog();
};

void SettingsMenuViews::brokerMenu()
{
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());
    Stage stage(menu);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString& name : menuControls)
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : QStringList{"adtlOpsBtn", "paperStockBtn", "priceBreaksBtn", "bookletSettingsBtn", "b", "c", "d", "eType"})
        QVERIFY2(!stage.element(name)->isVisible(), qPrintable(name));
    for (const QString& name : QStringList{"generalBtn", "emailLogoBtn", "regBtn", "contactBtn", "SettingsBack", "a", "f"})
        QVERIFY2(stage.element(name)->isVisible(), qPrintable(name));
    // Every button is a comfortable touch target.
    for (const QString& name : QStringList{"SettingsBack", "generalBtn", "emailLogoBtn", "regBtn", "contactBtn"}) {
        QVERIFY(stage.element(name)->width() >= 44);
        QVERIFY(stage.element(name)->height() >= 44);
    }
    const QImage image = stage.shot("settings-broker.png");
    QVERIFY(test::colourCount(image) > 4);

    // Taps on the badge count for the gesture.
    for (int i = 0; i < 3; ++i)
        stage.click("BRlogo");
    QCOMPARE(menu.tapCount(), 3);
    // A tap where a hidden pricing button lies does nothing.
    stage.click("paperStockBtn");
    QCOMPARE(t->screens().top(), &menu);
    stage.click("contactBtn");
    QCOMPARE(t.mail.opened.size(), 1);
    QVERIFY(!stage.element("supportAddress")->isVisible());
    // Without a mail program the address shows under the entries.
    t.mail.answers = false;
    stage.click("contactBtn");
    stage.settle();
    QVERIFY(stage.element("supportAddress")->isVisible());
    stage.shot("settings-no-mail-program.png");
    stage.click("generalBtn");
    QCOMPARE(t->screens().top()->className(), QString("GeneralSettings"));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void SettingsMenuViews::administratorMenu()
{
    TestContext t;
    t->stores().open("EmailSettings").set("admin", QString("true"));
    Settings& menu = *t->screens().open<Settings>(t.context());
    Stage stage(menu);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString& name : menuControls) {
        QVERIFY2(stage.element(name), qPrintable(name));
        QVERIFY2(stage.element(name)->isVisible(), qPrintable(name));
    }
    for (const QString& name : QStringList{"adtlOpsBtn", "paperStockBtn", "priceBreaksBtn", "bookletSettingsBtn"})
        QVERIFY(stage.element(name)->height() >= 44);
    stage.shot("settings-administrator.png");
    // Back in its one place on every screen, nothing else drawn there.
    QCOMPARE(stage.drawn("SettingsBack"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("SettingsBack"), QStringList());

    stage.click("paperStockBtn");
    QCOMPARE(t->screens().top()->className(), QString("PaperStocks1"));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void SettingsMenuViews::loginDialog()
{
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());
    Stage stage(menu);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    adminLogIn* dialog = openDialog(t, menu);
    QVERIFY(dialog);
    stage.settle();
    for (const QString& name : dialogControls)
        QVERIFY2(stage.element(name), qPrintable(name));
    stage.shot("adminlogin.png");

    // The first touch on each field empties its preset; typing reaches the dialog.
    stage.click("userName");
    QCOMPARE(dialog->at("userName").text(), QString());
    stage.type("shopadmin");
    QCOMPARE(dialog->at("userName").text(), QString("shopadmin"));
    stage.click("password");
    QCOMPARE(dialog->at("password").text(), QString());
    stage.type("Test-Only-Pa55");
    QCOMPARE(dialog->at("password").text(), QString("Test-Only-Pa55"));
    stage.shot("adminlogin-typed.png");

    stage.click("logInBtn");
    stage.settle();
    QVERIFY(menu.popups().empty());
    QVERIFY(stage.element("adtlOpsBtn")->isVisible());
    QVERIFY(!stage.element("logInBtn"));
    stage.shot("settings-unlocked.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void SettingsMenuViews::cancelFromTheDialog()
{
    TestContext t;
    Settings& menu = *t->screens().open<Settings>(t.context());
    Stage stage(menu);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    QVERIFY(openDialog(t, menu));
    stage.settle();
    // The dialog covers the menu: a tap where a menu button lies reaches nothing beneath.
    stage.click("SettingsBack");
    QVERIFY(menu.loginDialog());
    stage.click("cancelBtn");
    stage.settle();
    QVERIFY(!menu.loginDialog());
    QVERIFY(!stage.element("cancelBtn"));
    QVERIFY(stage.element("adtlOpsBtn") && !stage.element("adtlOpsBtn")->isVisible());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(SettingsMenuViews)
#include "tst_settingsmenuviews.moc"
