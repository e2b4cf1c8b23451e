// The booklet charges and the mark-up on the real network stack: the booklet charges saved by the
// administrator reach another installation's next start; the mark-up stays on its own device
// and survives that device's next start and settings download.
#include "app/root/brellowfennix.h"
#include "app/settingsmenu/settings.h"
#include "quoting/booklet/bookletsettings.h"
#include "settings/generalsettings.h"
#include "support/dropdeleted.h"
#include "support/liveapp.h"
#include "support/menuscreens.h"
#include "support/serverprocess.h"
#include "ui/appcontext.h"

#include <QtTest>

using namespace brellow;
using brellow::test::LiveApp;
using brellow::test::openFromMenu;
using brellow::test::servedSettings;
using brellow::test::waitFor;

namespace {

const QString adminUser = QStringLiteral("shopadmin");
const QString adminPassword = QStringLiteral("Test-Only-Pa55 & more");

// A start: the settings file downloaded and installed.
void start(LiveApp& app, BrellowFennix& root)
{
    root.start();
    QVERIFY(waitFor([&] { return app.storage.exists("settings.xml"); }));
    app.clock.advance(BrellowFennix::installDelayMs);
}

}  // namespace

class GeneralSettingsE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void bookletChargesReachTheNextStartAndTheMarkUpStaysLocal();

private:
    brellow::test::ServerProcess m_server;
};

void GeneralSettingsE2E::initTestCase()
{
    QVERIFY2(m_server.setAdmin(adminUser, adminPassword) && m_server.start(), qPrintable(m_server.errorString()));
}

void GeneralSettingsE2E::bookletChargesReachTheNextStartAndTheMarkUpStaysLocal()
{
    LiveApp shop(m_server.baseUrl(), adminUser, adminPassword);
    {
        AppContext& context = shop.context();
        context.stores().open("EmailSettings").set("admin", QStringLiteral("true"));
        context.settingsPublisher().setAdminCredentials(adminUser, adminPassword);
        Settings& menu = *context.screens().open<Settings>(context);

        GeneralSettings* general = openFromMenu<GeneralSettings>(context, menu, "generalBtn");
        QVERIFY(general);
        QCOMPARE(general->at("MarkUp").text(), QStringLiteral("0"));
        QVERIFY(general->typeText("MarkUpEntry", "30"));
        QVERIFY(general->tap("generalSave"));
        QVERIFY(general->tap("generalBack"));
        test::dropDeleted();
        QCOMPARE(context.screens().top(), &menu);

        bookletSettings* booklet = openFromMenu<bookletSettings>(context, menu, "bookletSettingsBtn");
        QVERIFY(booklet);
        QCOMPARE(booklet->at("perfectChargePer").text(), QStringLiteral("1.00"));
        QVERIFY(booklet->typeText("saddleSetup", "55"));
        QVERIFY(booklet->typeText("perfectChargePer", "1.25"));
        QVERIFY(booklet->tap("generalSave"));
        QVERIFY(booklet->tap("generalBack"));
        test::dropDeleted();
        QCOMPARE(context.screens().top(), &menu);

        QVERIFY(waitFor([&] {
            const QByteArray served = servedSettings(m_server);
            return served.contains("saddleSetup") && served.contains("55") && served.contains("1.25");
        }));
        // The broker's mark-up is not in the shop's file.
        QVERIFY(!servedSettings(m_server).contains("MarkUp"));
        context.screens().remove(&menu);
        test::dropDeleted();
    }

    // Another installation prices booklets with the saved charges from its next start.
    LiveApp broker(m_server.baseUrl(), adminUser, adminPassword);
    {
        BrellowFennix root(broker.context());
        start(broker, root);
        if (QTest::currentTestFailed())
            return;
        const Store charges = bookletSettings::bookletsettings(broker.context());
        QVERIFY(isText(charges.get("saddleSetup"), u"55"));
        QVERIFY(isText(charges.get("perfectChargePer"), u"1.25"));
        QVERIFY(isText(charges.get("saddleChargePer"), u"0.75"));
        bookletSettings shown(broker.context());
        QCOMPARE(shown.at("saddleSetup").text(), QStringLiteral("55"));
        // Its own mark-up is its own default.
        GeneralSettings general(broker.context());
        QCOMPARE(general.at("MarkUp").text(), QStringLiteral("0"));
    }

    // The shop's device keeps its mark-up through its next start and download.
    shop.reopen();
    {
        BrellowFennix root(shop.context());
        start(shop, root);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(shop.context().stores().open("generalsettings").get("MarkUp"), StoredValue(30.0));
        GeneralSettings general(shop.context());
        QCOMPARE(general.at("MarkUp").text(), QStringLiteral("30"));
    }
}

QTEST_MAIN(GeneralSettingsE2E)
#include "tst_generalsettingse2e.moc"
