// The pricing tables on the real network stack: an administrator opens them from the settings
// menu, saves, and another installation prices with the saved tables from its next start.
#include "app/root/brellowfennix.h"
#include "app/settingsmenu/settings.h"
#include "settings/additionaloperations.h"
#include "settings/adminlogin.h"
#include "settings/pricebreaks.h"
#include "settings/shopsettingssave.h"
#include "store/settingsfile.h"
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
// The space and the "&" have meanings of their own in form and URL encoding, so both tests also
// depend on the login reaching the server unaltered.
const QString adminPassword = QStringLiteral("Test-Only-Pa55 & more");

// The text a served settings file holds under key in section, empty when it holds none.
QString servedValue(const QByteArray& file, const QString& section, const QString& key)
{
    // A file that does not parse and a missing section both leave s null, which skips the loop and
    // ends in the empty text.
    const std::optional<SettingsDocument> doc = parseSettingsFile(file);
    const SettingsDocument::Section* s = doc ? doc->section(section) : nullptr;
    // texts is a flat run of key, value, key, value: with {"FSSetup1", "61"} the match at 0
    // returns the text at 1. The bound i + 1 skips a last key that has no value after it.
    for (qsizetype i = 0; s && i + 1 < s->texts.size(); i += 2)
        if (s->texts[i] == key)
            return s->texts[i + 1];
    return {};
}

}  // namespace

// Runs real app instances against one server process that both tests share. Qt Test calls the
// slots in declared order, so the second test starts with the files and the request log the first
// one left; its checks therefore use a value of their own, 61, and a count taken beforehand.
class PricingTablesE2E : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void savedTablesReachTheNextStart();
    void restartWithoutKeychainAsksAtTheFirstSave();

private:
    brellow::test::ServerProcess m_server;
};

void PricingTablesE2E::initTestCase()
{
    // The account is set before the server starts. If either step fails, Qt Test runs none of the
    // tests.
    QVERIFY2(m_server.setAdmin(adminUser, adminPassword) && m_server.start(), qPrintable(m_server.errorString()));
}

void PricingTablesE2E::savedTablesReachTheNextStart()
{
    // The shop's device, unlocked at an earlier login.
    LiveApp shop(m_server.baseUrl(), adminUser, adminPassword);
    shop.context().stores().open("EmailSettings").set("admin", QStringLiteral("true"));
    // With the stored flag alone the first save would stop at the login pop-up, as the other test
    // shows.
    shop.context().settingsPublisher().setAdminCredentials(adminUser, adminPassword);
    Settings& menu = *shop.context().screens().open<Settings>(shop.context());

    PriceBreaks* breaks = openFromMenu<PriceBreaks>(shop.context(), menu, "priceBreaksBtn");
    QVERIFY(breaks);
    QCOMPARE(breaks->at("FSMaxUpCharge1").text(), QStringLiteral(".21"));
    QVERIFY(breaks->typeText("FSSetup1", "52"));
    QVERIFY(breaks->typeText("BookMaxRange4", "8000"));
    QVERIFY(breaks->tap("saveBtn"));
    // Treat breaks as gone after Back; the menu must be on top again before the next table is
    // opened from it.
    QVERIFY(breaks->tap("generalBack"));
    test::dropDeleted();
    QCOMPARE(shop.context().screens().top(), &menu);

    AdditionalOperations* operations = openFromMenu<AdditionalOperations>(shop.context(), menu, "adtlOpsBtn");
    QVERIFY(operations);
    QCOMPARE(operations->at("AO4Cost").text(), QStringLiteral("0.06"));
    QVERIFY(operations->typeText("AO4Cost", "0.07"));
    QVERIFY(operations->typeText("AO4Setup", "80.00"));
    QVERIFY(operations->tap("AOSave"));
    QVERIFY(operations->tap("AOBack"));
    test::dropDeleted();
    QCOMPARE(shop.context().screens().top(), &menu);

    // The second save carries both tables.
    QVERIFY(waitFor([&] {
        // Uploads finish in their own time, so the served file is polled. "8000" comes from the
        // first save and "0.07" from the second, so a file holding only the first does not end the
        // wait.
        const QByteArray served = servedSettings(m_server);
        return served.contains("<data") && served.contains("8000") && served.contains("0.07");
    }));

    // Another installation's next start downloads and installs the file.
    LiveApp broker(m_server.baseUrl(), adminUser, adminPassword);
    BrellowFennix root(broker.context());
    root.start();
    QVERIFY(waitFor([&] { return broker.storage.exists("settings.xml"); }));
    // The install waits on this test clock, which moves only once the download is in storage.
    broker.clock.advance(BrellowFennix::installDelayMs);
    // Read before any pricing screen is built: building PriceBreaks fills missing keys with
    // defaults, here "45".
    QVERIFY(isText(broker.context().stores().open("advancedPricing").get("FSSetup1"), u"52"));
    QVERIFY(isText(broker.context().stores().open("myadditionaloperations").get("AO4Cost"), u"0.07"));

    PriceBreaks shownBreaks(broker.context());
    QCOMPARE(shownBreaks.at("FSSetup1").text(), QStringLiteral("52"));
    QCOMPARE(shownBreaks.at("BookMaxRange4").text(), QStringLiteral("8000"));
    QCOMPARE(shownBreaks.at("FSMaxUpCharge1").text(), QStringLiteral(".21"));
    AdditionalOperations shownOperations(broker.context());
    QCOMPARE(shownOperations.at("AO4Cost").text(), QStringLiteral("0.07"));
    // Typed as "80.00", this cost comes back as "80", whereas the price breaks keep their texts as
    // typed.
    QCOMPARE(shownOperations.at("AO4Setup").text(), QStringLiteral("80"));
    QCOMPARE(shownOperations.at("AO1Cost").text(), QStringLiteral("0.08"));
}

void PricingTablesE2E::restartWithoutKeychainAsksAtTheFirstSave()
{
    // Unlocked at an earlier run, on a platform without a keychain: the credentials went with
    // that run, administrator mode stayed.
    LiveApp shop(m_server.baseUrl(), adminUser, adminPassword);
    shop.context().stores().open("EmailSettings").set("admin", QStringLiteral("true"));
    shop.reopen();
    shop.context().loadAdminCredentials();
    QVERIFY(!shop.context().settingsPublisher().hasAdminCredentials());
    Settings& menu = *shop.context().screens().open<Settings>(shop.context());

    PriceBreaks* breaks = openFromMenu<PriceBreaks>(shop.context(), menu, "priceBreaksBtn");
    QVERIFY(breaks);
    QVERIFY(breaks->typeText("FSSetup1", "61"));
    // The log already holds the first test's uploads, so only growth from here counts.
    const int uploadsBefore = m_server.log().count("POST /upload.php");
    QVERIFY(breaks->tap("saveBtn"));

    // The login first: nothing stored, nothing sent.
    adminLogIn* dialog = nullptr;
    // Keeps the first pop-up that is a login; the cast gives null for other kinds.
    for (Screen* p : breaks->popups())
        dialog = dialog ? dialog : qobject_cast<adminLogIn*>(p);
    QVERIFY(dialog);
    QVERIFY(!isText(shop.context().stores().open("advancedPricing").get("FSSetup1"), u"61"));
    dialog->release("userName");
    dialog->typeText("userName", adminUser);
    dialog->release("password");
    dialog->typeText("password", adminPassword);
    QVERIFY(dialog->release("logInBtn"));

    // Then the save: stored, taken by the service and its mirror, and said so on the screen.
    QVERIFY(isText(shop.context().stores().open("advancedPricing").get("FSSetup1"), u"61"));
    QVERIFY(waitFor([&] { return breaks->at("saveMessage").text() == uploadDoneText; }));
    for (const QString& area : {QStringLiteral("/files"), QStringLiteral("/mirror")})
        QCOMPARE(servedValue(servedSettings(m_server, area), "advancedPricing", "FSSetup1"), QStringLiteral("61"));
    // Covers the whole log, so no upload of the first test may have been refused either.
    QCOMPARE(m_server.log().count("POST /upload.php 401"), 0);
    QVERIFY(m_server.log().count("POST /upload.php") > uploadsBefore);
}

QTEST_MAIN(PricingTablesE2E)
#include "tst_pricingtablese2e.moc"
