// saveXML: the settings file goes up twice, with the administrator's credentials when known, and
// the temporary file goes once the second upload has completed.
#include "platform/manualclock.h"
#include "platform/privatestorage.h"
#include "service/recordingtransport.h"
#include "service/serviceclient.h"
#include "store/settingsfile.h"
#include "settings/settingspublisher.h"
#include "store/storedatabase.h"
#include "store/stores.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace brellow;

namespace {

const QUrl baseUrl("http://127.0.0.1:8710/shop/");
const QUrl secondaryUrl("http://127.0.0.1:8710/mirror/upload.php");

struct Fixture
{
    QTemporaryDir dir;
    StoreDatabase db{dir.filePath("stores.sqlite")};
    Stores stores{db};
    PrivateStorage storage{dir.filePath("private")};
    RecordingTransport transport;
    ManualClock clock;
    ServiceClient service{transport, clock, baseUrl, secondaryUrl};
    SettingsPublisher publisher{stores, storage, service};
};

}  // namespace

class SettingsPublisherTest : public QObject
{
    Q_OBJECT
private slots:
    void uploadsTheFileTwice();
    void uploadsToOneAddressGoInTheOrderOfTheSaves();
    void credentials_data();
    void credentials();
    void temporaryFileGoesWithTheSecondUpload_data();
    void temporaryFileGoesWithTheSecondUpload();
    void saveStaysPendingUntilTheServiceTakesIt_data();
    void saveStaysPendingUntilTheServiceTakesIt();
    void pendingSaveOfANewerSaveStays();
    void pendingSaveGoesAgain();
};

// Two uploads under way at once could reach the service in either order and leave it with the
// older file: a save waits for the upload before it, and of several waiting only the newest goes.
void SettingsPublisherTest::uploadsToOneAddressGoInTheOrderOfTheSaves()
{
    Fixture f;
    f.stores.open("pricebreaks").set("FSMaxRange1", 500.0);
    SettingsUpload* first = f.publisher.saveXML();
    QSignalSpy firstDone(first, &SettingsUpload::succeeded);
    f.stores.open("pricebreaks").set("FSMaxRange1", 600.0);
    f.publisher.saveXML();
    f.stores.open("pricebreaks").set("FSMaxRange1", 750.0);
    SettingsUpload* third = f.publisher.saveXML();
    QSignalSpy thirdDone(third, &SettingsUpload::succeeded);
    QCOMPARE(f.transport.count(), std::size_t(2));  // the later saves wait

    // The service's upload ends (refused, even): the newest waiting save goes there, not the second.
    f.transport.fail(0, "refused", 500);
    QCOMPARE(f.transport.count(), std::size_t(3));
    QCOMPARE(f.transport.request(2).url, QUrl("http://127.0.0.1:8710/shop/upload.php"));
    QVERIFY(f.transport.request(2).file->content.contains("750"));
    QVERIFY(!f.transport.request(2).file->content.contains("600"));
    f.transport.complete(1, "");
    QCOMPARE(f.transport.count(), std::size_t(4));
    QCOMPARE(f.transport.request(3).url, secondaryUrl);
    QVERIFY(f.transport.request(3).file->content.contains("750"));
    f.transport.complete(2, "");
    f.transport.complete(3, "");
    QCOMPARE(thirdDone.count(), 1);
    QCOMPARE(firstDone.count(), 0);  // superseded: it reports nothing
    QCOMPARE(f.transport.count(), std::size_t(4));
}

void SettingsPublisherTest::uploadsTheFileTwice()
{
    Fixture f;
    f.stores.open("pricebreaks").set("FSMaxRange1", 500.0);
    f.publisher.saveXML();
    f.transport.complete(0, "");
    f.transport.complete(1, "");
    f.stores.open("pricebreaks").set("FSMaxRange1", 750.0);
    f.publisher.saveXML();

    QCOMPARE(f.transport.count(), std::size_t(4));
    for (std::size_t i = 0; i < 4; ++i) {
        const Request& r = f.transport.request(i);
        QCOMPARE(r.method, Request::Method::Post);
        QCOMPARE(r.url, i % 2 == 0 ? QUrl("http://127.0.0.1:8710/shop/upload.php") : secondaryUrl);
        QVERIFY(r.file);
        QCOMPARE(r.file->fieldName, QString("Filedata"));
        QCOMPARE(r.file->fileName, QString("settings.xml"));
        // Each upload carries the stores as they were at its own save.
        const QByteArray expected = i < 2 ? "<data0>500</data0>" : "<data0>750</data0>";
        QVERIFY2(r.file->content.contains(expected), r.file->content.constData());
        QVERIFY(r.file->content.startsWith("<settings>"));
    }
    QCOMPARE(*f.storage.read(settingsFileName), f.transport.request(3).file->content);
}

void SettingsPublisherTest::credentials_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<bool>("clearAfter");
    QTest::addColumn<FormFields>("fields");
    const FormFields directory{{"Directory", "settings"}};
    QTest::newRow("unknown: no credentials sent") << false << false << directory;
    QTest::newRow("known: sent with the directory")
        << true << false << (directory + FormFields{{"adminUser", "shopadmin"}, {"adminPass", "p&ss=+ word"}});
    QTest::newRow("forgotten again") << true << true << directory;
}

void SettingsPublisherTest::credentials()
{
    QFETCH(bool, set);
    QFETCH(bool, clearAfter);
    QFETCH(FormFields, fields);
    Fixture f;
    QVERIFY(!f.publisher.hasAdminCredentials());
    if (set)
        f.publisher.setAdminCredentials("shopadmin", "p&ss=+ word");
    if (clearAfter)
        f.publisher.clearAdminCredentials();
    f.publisher.saveXML();
    QCOMPARE(f.transport.count(), std::size_t(2));
    QCOMPARE(f.transport.request(0).multipartFields, fields);
    QCOMPARE(f.transport.request(1).multipartFields, fields);
}

void SettingsPublisherTest::temporaryFileGoesWithTheSecondUpload_data()
{
    QTest::addColumn<QString>("first");   // "complete", "fail" or "pending"
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("fileRemains");
    QTest::newRow("both pending") << "pending" << "pending" << true;
    QTest::newRow("only the first completed") << "complete" << "pending" << true;
    QTest::newRow("second completed") << "pending" << "complete" << false;
    QTest::newRow("second completed after a failed first") << "fail" << "complete" << false;
    QTest::newRow("second failed") << "complete" << "fail" << true;
}

void SettingsPublisherTest::temporaryFileGoesWithTheSecondUpload()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, fileRemains);
    Fixture f;
    f.publisher.saveXML();
    QVERIFY(f.storage.exists(settingsFileName));
    const QStringList outcomes{first, second};
    for (std::size_t i = 0; i < 2; ++i) {
        if (outcomes[i] == "complete")
            f.transport.complete(i, "ok");
        else if (outcomes[i] == "fail")
            f.transport.fail(i);
    }
    QCOMPARE(f.storage.exists(settingsFileName), fileRemains);
}

void SettingsPublisherTest::saveStaysPendingUntilTheServiceTakesIt_data()
{
    QTest::addColumn<int>("serviceStatus");  // 200: accepted, -1: no answer yet, else refused
    QTest::addColumn<bool>("pending");
    QTest::newRow("taken") << 200 << false;
    QTest::newRow("no answer yet") << -1 << true;
    QTest::newRow("unreachable") << 0 << true;
    QTest::newRow("service fault (503)") << 503 << true;
    // Refused for good: sending it again would be refused again.
    QTest::newRow("login refused (401)") << 401 << false;
    QTest::newRow("file refused (413)") << 413 << false;
}

void SettingsPublisherTest::saveStaysPendingUntilTheServiceTakesIt()
{
    QFETCH(int, serviceStatus);
    QFETCH(bool, pending);
    Fixture f;
    f.stores.open("pricebreaks").set("FSMaxRange1", 500.0);
    f.publisher.saveXML();
    // Kept before anything answers: an app ended during the upload loses nothing.
    QCOMPARE(f.publisher.pendingSettings(), std::optional(f.transport.request(0).file->content));
    f.transport.complete(1, "Success");  // the second address plays no part
    if (serviceStatus == 200)
        f.transport.complete(0, "Success");
    else if (serviceStatus >= 0)
        f.transport.fail(0, "refused", serviceStatus);
    QCOMPARE(f.publisher.pendingSettings().has_value(), pending);
    QCOMPARE(f.storage.exists(pendingSettingsFileName), pending);
}

void SettingsPublisherTest::pendingSaveOfANewerSaveStays()
{
    Fixture f;
    f.stores.open("pricebreaks").set("FSMaxRange1", 500.0);
    f.publisher.saveXML();
    f.stores.open("pricebreaks").set("FSMaxRange1", 750.0);
    f.publisher.saveXML();  // waits for the first upload
    f.transport.complete(0, "Success");
    // The service took the older save: the newer one is still pending.
    QVERIFY(f.publisher.pendingSettings()->contains("<data0>750</data0>"));
    f.transport.complete(2, "Success");
    QVERIFY(!f.publisher.pendingSettings());
}

void SettingsPublisherTest::pendingSaveGoesAgain()
{
    Fixture f;
    f.stores.open("pricebreaks").set("FSMaxRange1", 500.0);
    f.publisher.saveXML();
    const QByteArray saved = f.transport.request(0).file->content;
    f.transport.fail(0);
    f.transport.fail(1);

    // The stores changed since (an install, say): what goes is the save that was pending.
    f.stores.open("pricebreaks").set("FSMaxRange1", 900.0);
    QVERIFY(!f.publisher.sendPending());  // no administrator login to prove it with
    QCOMPARE(f.transport.count(), std::size_t(2));
    f.publisher.setAdminCredentials("shopadmin", "secret");
    SettingsUpload* again = f.publisher.sendPending();
    QVERIFY(again);
    QVERIFY(!f.publisher.sendPending());  // one at a time
    QCOMPARE(f.transport.count(), std::size_t(4));
    QCOMPARE(f.transport.request(2).url, QUrl("http://127.0.0.1:8710/shop/upload.php"));
    QCOMPARE(f.transport.request(3).url, secondaryUrl);
    QCOMPARE(f.transport.request(2).file->content, saved);
    QCOMPARE(f.transport.request(3).file->content, saved);
    QSignalSpy done(again, &SettingsUpload::succeeded);
    f.transport.complete(2, "Success");
    f.transport.complete(3, "Success");
    QCOMPARE(done.count(), 1);
    QVERIFY(!f.publisher.pendingSettings());
    QVERIFY(!f.publisher.sendPending());  // nothing left to send
}

QTEST_GUILESS_MAIN(SettingsPublisherTest)
#include "tst_settingspublisher.moc"
