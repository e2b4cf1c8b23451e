// The shell against the real stand-in service: an administrator login lets the pricing uploads
// in, a published notice reaches the notice window, and a first start installs the shop's file.
#include "app/notices/notificationwindow.h"
#include "app/root/appoptions.h"
#include "app/root/brellowfennix.h"
#include "app/settingsmenu/settings.h"
#include "platform/adminpassword.h"
#include "settings/adminlogin.h"
#include "settings/settingspublisher.h"
#include "settings/shopsettingssave.h"
#include "support/liveapp.h"
#include "support/serverprocess.h"
#include "ui/appcontext.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using namespace brellow;
using brellow::test::LiveApp;
using brellow::test::servedSettings;
using brellow::test::waitFor;

namespace {

const QString adminUser = QStringLiteral("shop+admin");
const QString adminPassword = QStringLiteral("s3cret & more%");

}  // namespace

class ShellE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // First: the later ones change what the service serves.
    void firstStartInstallsTheShopsFile();
    void adminLoginLetsPricingUploadsIn();
    void publishedNoticeAppearsAtTheNextPoll();
    void serviceOptionTakesBothUploads();
    void saveWhileTheServiceIsDownSurvivesTheRestart();

private:
    brellow::test::ServerProcess m_server;
};

void ShellE2E::initTestCase()
{
    QVERIFY2(m_server.setAdmin(adminUser, adminPassword) && m_server.start(), qPrintable(m_server.errorString()));
}

void ShellE2E::adminLoginLetsPricingUploadsIn()
{
    LiveApp app(m_server.baseUrl(), adminUser, adminPassword);
    const QByteArray before = servedSettings(m_server);
    QVERIFY(!before.isEmpty());

    // Before any login the upload carries no credentials and the service keeps its file.
    app.context().stores().open("advancedPricing").set("FSSetup1", QString("99"));
    app.context().settingsPublisher().saveXML();
    QVERIFY(waitFor([&] { return m_server.log().count("POST /mirror/upload.php") >= 1; }));
    QCOMPARE(servedSettings(m_server), before);

    // The gesture and the build's credentials unlock; the next save lands on the service.
    Settings& menu = *app.context().screens().open<Settings>(app.context());
    for (int i = 0; i < Settings::unlockTaps; ++i)
        menu.tap("BRlogo");
    app.clock.advance(Settings::unlockWindowMs);
    adminLogIn* dialog = menu.loginDialog();
    QVERIFY(dialog);
    dialog->release("userName");
    dialog->typeText("userName", adminUser);
    dialog->release("password");
    dialog->typeText("password", adminPassword);
    dialog->tap("logInBtn");
    QVERIFY(isText(app.context().stores().open("EmailSettings").get("admin"), u"true"));

    app.context().settingsPublisher().saveXML();
    QVERIFY(waitFor([&] { return servedSettings(m_server).contains("<data") && servedSettings(m_server) != before; }));
    QVERIFY(servedSettings(m_server).contains("99"));
    QVERIFY(waitFor([&] { return servedSettings(m_server, QStringLiteral("/mirror")).contains("99"); }));
    QVERIFY(!m_server.log().contains(adminPassword.toUtf8()));
}

void ShellE2E::publishedNoticeAppearsAtTheNextPoll()
{
    LiveApp app(m_server.baseUrl(), adminUser, adminPassword);
    BrellowFennix root(app.context());
    root.start();

    // The first check only learns the current number.
    app.clock.advance(BrellowFennix::noticePollMs);
    QVERIFY(waitFor([&] { return app.context().stores().open("FRSettings").contains("notifNumber"); }));
    QVERIFY(app.context().screens().overlays().empty());

    const int number = m_server.publishNotice("New \"Silk\" prices", "From Monday<br>Gloss is \"cheaper\"");
    QVERIFY(number > 0);
    app.clock.advance(BrellowFennix::noticePollMs);
    QVERIFY(waitFor([&] {
        for (QObject* o : app.context().screens().overlays())
            if (qobject_cast<notificationWindow*>(o))
                return true;
        return false;
    }));
    auto* window = qobject_cast<notificationWindow*>(app.context().screens().overlays().back());
    // Quotes the shop typed show as typed.
    QCOMPARE(window->at("headingText").text(), QStringLiteral("New \"Silk\" prices"));
    QCOMPARE(window->at("bodyText").text(), QStringLiteral("From Monday<br>Gloss is \"cheaper\""));
}

void ShellE2E::firstStartInstallsTheShopsFile()
{
    LiveApp app(m_server.baseUrl(), adminUser, adminPassword);
    BrellowFennix root(app.context());
    QSignalSpy installed(&root, &BrellowFennix::settingsInstalled);
    root.start();
    // The reply arrives on the event loop, the install a second of app time later.
    QVERIFY(waitFor([&] { return app.storage.exists("settings.xml"); }));
    app.clock.advance(BrellowFennix::installDelayMs);
    QCOMPARE(installed.count(), 1);
    QCOMPARE(toText(app.context().stores().open("advancedPricing").get("FSMaxUpCharge1")), QStringLiteral(".21"));
    QCOMPARE(app.context().paperCatalogue().names().value(2), QStringLiteral("50# Offset 12x18"));
}

// A stand-in on a port of its own, named on the command line: both uploads go to it, the save
// says so, and nothing goes to the build's address.
void ShellE2E::serviceOptionTakesBothUploads()
{
    AppOptions options = readAppOptions({"brellow-fennix", "--service", m_server.baseUrl().toString()},
                                        Configuration::fromBuild());
    QVERIFY2(options.error.isEmpty(), qPrintable(options.error));
    QCOMPARE(options.configuration.secondaryUploadUrl, m_server.baseUrl().resolved(QUrl("mirror/upload.php")));
    options.configuration.adminUser = adminUser;
    options.configuration.adminPasswordHash = hashAdminPassword(adminPassword);
    LiveApp app(options.configuration);
    app.context().settingsPublisher().setAdminCredentials(adminUser, adminPassword);
    app.context().stores().open("advancedPricing").set("FSSetup1", QString("88"));
    SettingsUpload* upload = app.context().settingsPublisher().saveXML();
    QSignalSpy succeeded(upload, &SettingsUpload::succeeded);
    QSignalSpy failed(upload, &SettingsUpload::failed);
    QVERIFY(waitFor([&] { return succeeded.count() + failed.count() > 0; }));
    QCOMPARE(failed.count(), 0);
    QVERIFY(servedSettings(m_server).contains(">88<"));
    QVERIFY(servedSettings(m_server, QStringLiteral("/mirror")).contains(">88<"));
}

// Saved with the service down, started again with it up: the service's older file does not
// replace the edit, and the edit reaches the service.
void ShellE2E::saveWhileTheServiceIsDownSurvivesTheRestart()
{
    // A port nothing listens on: every request is refused at once.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QUrl down(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
    probe.close();

    LiveApp app(down, adminUser, adminPassword);
    app.context().stores().open("EmailSettings").set("admin", QString("true"));
    keepAdminCredentials(app.context(), adminUser, adminPassword);
    app.context().stores().open("advancedPricing").set("FSSetup1", QString("77"));
    SettingsUpload* upload = app.context().settingsPublisher().saveXML();
    QSignalSpy failed(upload, &SettingsUpload::failed);
    QVERIFY(waitFor([&] { return failed.count() > 0; }));
    QCOMPARE(failed.front().at(1).toBool(), true);  // kept on the device
    QVERIFY(!servedSettings(m_server).contains(">77<"));

    app.reopen(m_server.baseUrl());
    app.context().loadAdminCredentials();
    BrellowFennix root(app.context());
    QSignalSpy installed(&root, &BrellowFennix::settingsInstalled);
    root.start();
    QVERIFY(waitFor([&] { return root.installPending(); }));  // the download arrived
    app.clock.advance(BrellowFennix::installDelayMs);
    QCOMPARE(installed.count(), 1);
    QCOMPARE(toText(app.context().stores().open("advancedPricing").get("FSSetup1")), QStringLiteral("77"));
    QVERIFY(waitFor([&] { return servedSettings(m_server).contains(">77<"); }));
    QVERIFY(waitFor([&] { return servedSettings(m_server, QStringLiteral("/mirror")).contains(">77<"); }));
    QVERIFY(waitFor([&] { return !app.context().settingsPublisher().pendingSettings(); }));
}

QTEST_MAIN(ShellE2E)
#include "tst_shelle2e.moc"
