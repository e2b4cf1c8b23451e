// The start-up timeline of the root view, on the manual clock.
#include "app/root/brellowfennix.h"
#include "app/root/loadinganimation.h"
#include "app/startscreen/startscreen.h"
#include "core/identifier.h"
#include "service/messagepanel.h"
#include "store/settingsfile.h"
#include "support/testcontext.h"
#include "support/unreadablesettings.h"
#include "ui/logobadge.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QByteArray shopFile =
    "<settings><priceBreaks><name0>advancedPricingSwitch</name0><data0>Yes</data0></priceBreaks>"
    "<advancedPricing><name0>FSSetup1</name0><data0>60</data0></advancedPricing><bookletsettings/>"
    "<additionaloperations><name0>AO1Cost</name0><data0>.09</data0></additionaloperations>"
    "<paper><name0>paperArray</name0><data0>B Stock,A Stock</data0></paper></settings>";

// The animation's 3 s plus a frame.
constexpr qint64 pastAnimation = 3100;

int indexOf(const RecordingTransport& transport, const QString& pathEnd)
{
    for (std::size_t i = 0; i < transport.count(); ++i)
        if (transport.request(i).url.path().endsWith(pathEnd))
            return int(i);
    return -1;
}

MessagePanel* panelNamed(TestContext& t, const QString& name)
{
    for (QObject* o : t->screens().overlays())
        if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
            return p;
    return nullptr;
}

}  // namespace

class Startup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartPrimesAndHandsOverAtTheLastFrame();
    void downloadSlowerThanTheAnimationInstallsLater();
    void installRunsOnceAfterTheDelay();
    void unreadableRepliesAreAFailedDownload_data();
    void unreadableRepliesAreAFailedDownload();
    void failureShowsThePanelThenAsksToExit();
    void tryAgainAfterEachFailure();
    void customLogoPreloadAndRecheck();
    void logoRecheckSignalsOnlyRealChanges_data();
    void logoRecheckSignalsOnlyRealChanges();
    void noticePollStartsWithTheRun();
    void downloadWithoutAnswerFailsAfterItsTimeOut();
    void unsentSaveSurvivesTheNextStart_data();
    void unsentSaveSurvivesTheNextStart();
};

void Startup::firstStartPrimesAndHandsOverAtTheLastFrame()
{
    TestContext t;
    BrellowFennix root(t.context());
    QSignalSpy handed(&root, &BrellowFennix::handedOver);
    root.start();

    // The settings are asked for first, with no query; priming has already run by then, so the
    // installation's identity exists before any reply can arrive.
    QCOMPARE(t.transport.count(), 1u);
    QCOMPARE(t.transport.request(0).url.toString(), QStringLiteral("http://127.0.0.1:8710/settings/settings.xml"));
    QVERIFY(isIdentifier(toText(t->stores().open("EmailSettings").get("UserID"))));
    QVERIFY(root.loading());
    QVERIFY(!root.loading()->at("tryBtn").takesTouches());
    QCOMPARE(t->screens().screens().size(), 1u);  // the primed screens never entered the stack

    t.clock.advance(2900);
    QCOMPARE(handed.count(), 0);
    t.clock.advance(200);
    QCOMPARE(handed.count(), 1);
    QVERIFY(root.startScreen());
    QVERIFY(!root.loading());
    QCOMPARE(t->screens().screens().front(), static_cast<Screen*>(root.startScreen()));
    QVERIFY(root.logoRecheck().isActive());
}

void Startup::downloadSlowerThanTheAnimationInstallsLater()
{
    TestContext t;
    BrellowFennix root(t.context());
    QSignalSpy installed(&root, &BrellowFennix::settingsInstalled);
    QSignalSpy catalogueChanged(&t->paperCatalogue(), &PaperCatalogue::namesChanged);
    root.start();
    t.clock.advance(pastAnimation);
    QVERIFY(root.startScreen());
    QCOMPARE(installed.count(), 0);
    const int changesBefore = int(catalogueChanged.count());

    t.transport.complete(0, shopFile);
    QVERIFY(t.storage.exists(settingsFileName));  // written at once, read back a second later
    t.clock.advance(999);
    QCOMPARE(installed.count(), 0);
    t.clock.advance(1);
    QCOMPARE(installed.count(), 1);
    QVERIFY(!t.storage.exists(settingsFileName));
    QCOMPARE(toText(t->stores().open("advancedPricing").get("FSSetup1")), QStringLiteral("60"));
    QCOMPARE(t->paperCatalogue().names(), (QStringList{"B Stock", "A Stock"}));
    QCOMPARE(catalogueChanged.count(), changesBefore + 1);  // whoever shows the list hears of it
    QCOMPARE(t->screens().top(), static_cast<Screen*>(root.startScreen()));  // nothing visible happened
}

void Startup::installRunsOnceAfterTheDelay()
{
    TestContext t;
    BrellowFennix root(t.context());
    QSignalSpy installed(&root, &BrellowFennix::settingsInstalled);
    root.start();
    t.transport.complete(0, shopFile);
    t.clock.advance(1000);
    QCOMPARE(installed.count(), 1);
    QVERIFY(!root.installPending());
    // A later change is not overwritten by the fallback two seconds on.
    t->stores().open("advancedPricing").set("FSSetup1", QString("61"));
    t.clock.advance(5000);
    QCOMPARE(installed.count(), 1);
    QCOMPARE(toText(t->stores().open("advancedPricing").get("FSSetup1")), QStringLiteral("61"));
}

void Startup::unreadableRepliesAreAFailedDownload_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank") << QByteArray(" \n");
    QTest::newRow("malformed") << QByteArray("<settings><paper>");
    QTest::newRow("error page") << QByteArray("Service Unavailable");
    QTest::newRow("with a DTD") << QByteArray("<!DOCTYPE settings [<!ENTITY a 'b'>]><settings/>");
    QTest::newRow("no sections") << QByteArray("<settings/>");
    QTest::newRow("unknown sections only") << QByteArray("<settings><prices><a>x</a></prices></settings>");
    QTest::newRow("another root") << QByteArray("<config><paper><a>paperArray</a><b>X</b></paper></config>");
    QTest::newRow("nested 100,000 levels deep") << brellow::testing::nestedFile(100000);
    QTest::newRow("markup inside a data element")
        << QByteArray("<settings><paper><a>paperArray</a><b>X<i>Y</i></b></paper></settings>");
    QTest::newRow("HTML error page") << QByteArray("<html><body><h1>500 Internal Server Error</h1></body></html>");
}

void Startup::unreadableRepliesAreAFailedDownload()
{
    QFETCH(QByteArray, reply);
    TestContext t;
    t->stores().open("advancedPricing").set("FSSetup1", QString("45"));
    t->stores().open("paperpage1").set("paperArray", QStringList{"Kept"});
    t->stores().open("paperpage1").set("firstRunNewPaper", QString("No"));  // a shop catalogue, not the default
    BrellowFennix root(t.context());
    QSignalSpy installed(&root, &BrellowFennix::settingsInstalled);
    root.start();
    t.transport.complete(0, reply);
    t.clock.advance(1000);  // read back, and installed if it were a settings file
    QCOMPARE(installed.count(), 0);
    // As for a download that failed: the error panel, then the request to end the app.
    QVERIFY(panelNamed(t, "errorMC2"));
    QCOMPARE(t.exit.requests, 0);
    t.clock.advance(5000);
    QCOMPARE(t.exit.requests, 1);
    QVERIFY(root.startScreen());  // the hand-over does not wait for the download
    QCOMPARE(toText(t->stores().open("advancedPricing").get("FSSetup1")), QStringLiteral("45"));
    QCOMPARE(t->stores().open("paperpage1").get("paperArray"), StoredValue(QStringList{"Kept"}));
    QVERIFY(t.storage.exists(settingsFileName));  // left for the next start to overwrite
}

void Startup::failureShowsThePanelThenAsksToExit()
{
    TestContext t;
    BrellowFennix root(t.context());
    root.start();
    t.clock.advance(100);
    t.transport.fail(0);
    MessagePanel* panel = panelNamed(t, "errorMC2");
    QVERIFY(panel);
    QCOMPARE(panel->opacity(), 1.0);  // no fade
    // The broker is told what comes next, not only what went wrong.
    QCOMPARE(panel->text(), QStringLiteral("The shop's settings could not be downloaded. The app will close."));
    t.clock.advance(4999);
    QCOMPARE(t.exit.requests, 0);
    QVERIFY(panelNamed(t, "errorMC2"));
    QVERIFY(root.startScreen());  // the hand-over does not wait for the download
    t.clock.advance(1);
    QCOMPARE(t.exit.requests, 1);
    QVERIFY(!panelNamed(t, "errorMC2"));
    t.clock.advance(60000);
    QCOMPARE(t.exit.requests, 1);
}

void Startup::tryAgainAfterEachFailure()
{
    TestContext t;
    BrellowFennix root(t.context(), 900);  // a 30 s animation, so try-again is still on screen
    root.start();
    LoadingAnimation* loading = root.loading();
    t.transport.fail(0);
    t.clock.advance(5000);
    QCOMPARE(t.exit.requests, 1);
    QVERIFY(loading->at("tryBtn").takesTouches());
    QVERIFY(loading->tap("tryBtn"));
    QVERIFY(!loading->at("tryBtn").takesTouches());
    QCOMPARE(t.transport.count(), 2u);
    QCOMPARE(t.transport.request(1).url, t.transport.request(0).url);

    // A second failure: its own panel and its own five seconds.
    t.transport.fail(1);
    QVERIFY(panelNamed(t, "errorMC2"));
    t.clock.advance(5000);
    QCOMPARE(t.exit.requests, 2);
    QVERIFY(loading->tap("tryBtn"));
    t.transport.complete(2, shopFile);
    t.clock.advance(1000);
    QCOMPARE(toText(t->stores().open("myadditionaloperations").get("AO1Cost")), QStringLiteral(".09"));
}

void Startup::customLogoPreloadAndRecheck()
{
    TestContext t;
    const QString id = "00000000-0000-0000-0000-0000000000AB";
    t->stores().open("EmailSettings").set("currentLogoID", id);
    QImage img(20, 10, QImage::Format_ARGB32);
    img.fill(Qt::cyan);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    t.storage.write("LOGO-" + id + ".jpg", png);

    BrellowFennix root(t.context());
    root.start();
    // Loaded whatever the switch says, at the size the badges draw it.
    QCOMPARE(t->customLogo().image.size(), logoPixelSize());
    QCOMPARE(t->customLogo().image.pixelColor(5, 5), QColor(Qt::cyan));
    t.clock.advance(pastAnimation);
    logoMC& badge = root.startScreen()->ssLogo();
    QCOMPARE(badge.artworkOpacity(), 1.0);

    t->stores().open("EmailSettings").set("customLogoSwitch", QString("true"));
    t.clock.advance(500);
    QCOMPARE(badge.artworkOpacity(), 0.0);
    QCOMPARE(badge.image().size(), logoPixelSize());
    QCOMPARE(badge.image().cacheKey(), t->customLogo().image.cacheKey());  // shared, not copied
    t.clock.advance(60000);  // 120 re-checks later, still one image
    QCOMPARE(badge.imageCount(), 1);
}

void Startup::logoRecheckSignalsOnlyRealChanges_data()
{
    QTest::addColumn<bool>("switchedOnAtStart");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("changeSignals");
    QTest::newRow("brand logo, nothing changes") << false << "" << 0;
    QTest::newRow("custom logo, nothing changes") << true << "" << 0;
    QTest::newRow("switched on") << false << "switch on" << 1;
    QTest::newRow("switched off") << true << "switch off" << 1;
    QTest::newRow("another logo placed") << true << "new logo" << 1;
}

// The re-check runs twice a second for the whole run; only a real change may reach the view,
// since every change redraws the window.
void Startup::logoRecheckSignalsOnlyRealChanges()
{
    QFETCH(bool, switchedOnAtStart);
    QFETCH(QString, change);
    QFETCH(int, changeSignals);
    TestContext t;
    Store email = t->stores().open("EmailSettings");
    const QString id = "00000000-0000-0000-0000-0000000000AB";
    email.set("currentLogoID", id);
    QImage img(1200, 900, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    QByteArray jpeg;
    QBuffer buf(&jpeg);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    t.storage.write("LOGO-" + id + ".jpg", jpeg);
    // An installation past the e-mail and logo settings' first build, which would switch the
    // logo off.
    email.set("yourCompany", QString("Acme Print"));
    email.set("customLogoSwitch", QString(switchedOnAtStart ? "true" : "false"));

    BrellowFennix root(t.context());
    root.start();
    t.clock.advance(pastAnimation);
    QVERIFY(root.logoRecheck().isActive());
    logoMC& badge = root.startScreen()->ssLogo();
    QSignalSpy changed(&badge, &logoMC::changed);
    t.clock.advance(60 * BrellowFennix::logoRecheckMs);  // 60 re-checks of an unchanged logo
    QCOMPARE(changed.size(), 0);

    if (change == "switch on")
        email.set("customLogoSwitch", QString("true"));
    else if (change == "switch off")
        email.set("customLogoSwitch", QString("false"));
    else if (change == "new logo")
        t->customLogo().image = QImage(logoPixelSize(), QImage::Format_RGB32);
    t.clock.advance(BrellowFennix::logoRecheckMs);
    QCOMPARE(changed.size(), changeSignals);  // seen within one re-check
    t.clock.advance(120 * BrellowFennix::logoRecheckMs);
    QCOMPARE(changed.size(), changeSignals);  // and then the badge rests again
}

void Startup::noticePollStartsWithTheRun()
{
    TestContext t;
    BrellowFennix root(t.context());
    root.start();
    t.clock.advance(29999);
    QCOMPARE(indexOf(t.transport, "readNotification.php"), -1);
    t.clock.advance(1);
    QVERIFY(indexOf(t.transport, "readNotification.php") > 0);
}

void Startup::downloadWithoutAnswerFailsAfterItsTimeOut()
{
    TestContext t;
    BrellowFennix root(t.context());
    root.start();
    t.clock.advance(BrellowFennix::downloadTimeoutMs - 1);
    QVERIFY(!panelNamed(t, "errorMC2"));
    t.clock.advance(1);
    QVERIFY(panelNamed(t, "errorMC2"));
    t.clock.advance(BrellowFennix::errorDelayMs);
    QCOMPARE(t.exit.requests, 1);
    // A reply that comes after all installs nothing.
    QSignalSpy installed(&root, &BrellowFennix::settingsInstalled);
    t.transport.complete(0, shopFile);
    t.clock.advance(5000);
    QCOMPARE(installed.count(), 0);
}

// A save made while the service was down, then a start with the service up again: the service
// still serves its older file, which must not replace the edit.
void Startup::unsentSaveSurvivesTheNextStart_data()
{
    QTest::addColumn<bool>("loginKept");  // the administrator's login came back from the keychain
    QTest::addColumn<bool>("uploadEndsFirst");
    QTest::newRow("login kept: sent again, then the old file arrives") << true << true;
    QTest::newRow("login kept: the old file arrives before the upload ends") << true << false;
    QTest::newRow("no login kept: kept until the next save") << false << false;
}

void Startup::unsentSaveSurvivesTheNextStart()
{
    QFETCH(bool, loginKept);
    QFETCH(bool, uploadEndsFirst);
    TestContext t;
    if (loginKept) {
        t.credentials.write("adminUser", "shopadmin");
        t.credentials.write("adminPass", "Test-Only-Pa55");
    }
    t->loadAdminCredentials();
    t->stores().open("advancedPricing").set("FSSetup1", 75.0);
    t->settingsPublisher().saveXML();
    t.transport.fail(0);  // the service is down
    t.transport.fail(1);

    t.reopen();
    t.transport.clear();
    t->loadAdminCredentials();
    BrellowFennix root(t.context());
    QSignalSpy installed(&root, &BrellowFennix::settingsInstalled);
    root.start();
    const int download = indexOf(t.transport, "settings/settings.xml");
    const int upload = indexOf(t.transport, "/upload.php");
    QVERIFY(download >= 0);
    QCOMPARE(upload >= 0, loginKept);
    if (loginKept) {
        QVERIFY(t.transport.request(upload).file->content.contains("<data0>75</data0>"));
        QVERIFY(upload < download);  // sent before the download is asked for
    }
    if (uploadEndsFirst) {
        t.transport.complete(std::size_t(upload), "Success");
        QVERIFY(!t->settingsPublisher().pendingSettings());
    }
    t.transport.complete(std::size_t(download), shopFile);  // FSSetup1 60 there
    t.clock.advance(1000);
    QCOMPARE(installed.count(), 1);
    QCOMPARE(toText(t->stores().open("advancedPricing").get("FSSetup1")), QStringLiteral("75"));
    if (loginKept && !uploadEndsFirst) {
        t.transport.complete(std::size_t(upload), "Success");
        QVERIFY(!t->settingsPublisher().pendingSettings());
    }
    QCOMPARE(t->settingsPublisher().pendingSettings().has_value(), !loginKept);
}

QTEST_MAIN(Startup)
#include "tst_startup.moc"
