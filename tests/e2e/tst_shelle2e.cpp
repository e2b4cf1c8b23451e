// The shell against the real stand-in service: an administrator login lets the pricing uploads
// in, a published notice reaches the notice window, and a first start installs the shop's file.
#include "app/notices/notificationwindow.h"
#include "app/root/brellowfennix.h"
#include "app/settingsmenu/adminlogin.h"
#include "app/settingsmenu/settings.h"
#include "platform/credentialstore.h"
#include "platform/exitrequest.h"
#include "platform/maillink.h"
#include "platform/manualclock.h"
#include "platform/privatestorage.h"
#include "service/qttransport.h"
#include "support/serverprocess.h"
#include "ui/appcontext.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace brellow;

namespace {

constexpr int deadlineMs = 15000;
const QString adminUser = QStringLiteral("shop+admin");
const QString adminPassword = QStringLiteral("s3cret & more%");

// An app run on the real network stack, with time on a manual clock.
struct LiveApp
{
    explicit LiveApp(const QUrl& base)
        : storage(folder.path()),
          context(Devices{clock, storage, transport, credentials, mail, exit},
                  Configuration{base, base.resolved(QUrl("mirror/upload.php")), "support@shop.invalid",
                                "estimating@shop.invalid", adminUser, adminPassword})
    {
    }
    ManualClock clock;
    QTemporaryDir folder;
    PrivateStorage storage;
    QtTransport transport;
    MemoryCredentialStore credentials;
    RecordingMailLink mail;
    RecordingExit exit;
    AppContext context;
};

// What the service serves as the settings file: its own copy, or the secondary upload's.
QByteArray servedSettings(brellow::test::ServerProcess& server, const QString& under = QStringLiteral("/files"))
{
    QFile f(server.dataDir() + under + "/settings/settings.xml");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits on the real event loop until the condition holds or the deadline passes.
template <typename F> bool waitFor(F condition)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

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

private:
    brellow::test::ServerProcess m_server;
};

void ShellE2E::initTestCase()
{
    QVERIFY2(m_server.setAdmin(adminUser, adminPassword) && m_server.start(), qPrintable(m_server.errorString()));
}

void ShellE2E::adminLoginLetsPricingUploadsIn()
{
    LiveApp app(m_server.baseUrl());
    const QByteArray before = servedSettings(m_server);
    QVERIFY(!before.isEmpty());

    // Before any login the upload carries no credentials and the service keeps its file.
    app.context.stores().open("advancedPricing").set("FSSetup1", QString("99"));
    app.context.settingsPublisher().saveXML();
    QVERIFY(waitFor([&] { return m_server.log().count("POST /mirror/upload.php") >= 1; }));
    QCOMPARE(servedSettings(m_server), before);

    // The gesture and the build's credentials unlock; the next save lands on the service.
    Settings& menu = *app.context.screens().open<Settings>(app.context);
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
    QVERIFY(isText(app.context.stores().open("EmailSettings").get("admin"), u"true"));

    app.context.settingsPublisher().saveXML();
    QVERIFY(waitFor([&] { return servedSettings(m_server).contains("<data") && servedSettings(m_server) != before; }));
    QVERIFY(servedSettings(m_server).contains("99"));
    QVERIFY(waitFor([&] { return servedSettings(m_server, "/mirror").contains("99"); }));
    QVERIFY(!m_server.log().contains(adminPassword.toUtf8()));
}

void ShellE2E::publishedNoticeAppearsAtTheNextPoll()
{
    LiveApp app(m_server.baseUrl());
    BrellowFennix root(app.context);
    root.start();

    // The first check only learns the current number.
    app.clock.advance(BrellowFennix::noticePollMs);
    QVERIFY(waitFor([&] { return app.context.stores().open("FRSettings").contains("notifNumber"); }));
    QVERIFY(app.context.screens().overlays().empty());

    const int number = m_server.publishNotice("New prices", "From Monday<br>Gloss is cheaper");
    QVERIFY(number > 0);
    app.clock.advance(BrellowFennix::noticePollMs);
    QVERIFY(waitFor([&] {
        for (QObject* o : app.context.screens().overlays())
            if (qobject_cast<notificationWindow*>(o))
                return true;
        return false;
    }));
    auto* window = qobject_cast<notificationWindow*>(app.context.screens().overlays().back());
    QCOMPARE(window->at("headingText").text(), QStringLiteral("New prices"));
    QCOMPARE(window->at("bodyText").text(), QStringLiteral("From Monday<br>Gloss is cheaper"));
}

void ShellE2E::firstStartInstallsTheShopsFile()
{
    LiveApp app(m_server.baseUrl());
    BrellowFennix root(app.context);
    QSignalSpy installed(&root, &BrellowFennix::settingsInstalled);
    root.start();
    // The reply arrives on the event loop, the install a second of app time later.
    QVERIFY(waitFor([&] { return app.storage.exists("settings.xml"); }));
    app.clock.advance(BrellowFennix::installDelayMs);
    QCOMPARE(installed.count(), 1);
    QCOMPARE(toText(app.context.stores().open("advancedPricing").get("FSMaxUpCharge1")), QStringLiteral(".21"));
    QCOMPARE(app.context.paperArray.value(2), QStringLiteral("50# Offset 12x18"));
}

QTEST_MAIN(ShellE2E)
#include "tst_shelle2e.moc"
