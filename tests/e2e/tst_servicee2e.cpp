/*
 * Runs a ServiceClient over the real Qt network transport against one service process and checks
 * what that service stores and serves. The process is started once and shared by the tests, so
 * files, accounts and notices left by one test are still there for the next. Uploads carry either
 * the administrator's credentials or those of a registered account, and the result is judged by
 * fetching the file again or by comparing the folders on disk. await turns each asynchronous call
 * into an Outcome whose completed and failed flags and body the tests read.
 */
#include "platform/eventloopclock.h"
#include "support/awaitreply.h"
#include "service/qttransport.h"
#include "service/replycleaning.h"
#include "service/serviceclient.h"
#include "support/serverprocess.h"

#include <QDirIterator>
#include <QtTest>
#include <memory>

using namespace brellow;
using brellow::test::await;
using brellow::test::Outcome;
using brellow::test::ServerProcess;

namespace {


// The administrator's credentials hold every character a careless encoding would break.
const QString adminUser = QStringLiteral("shop admin+1&=%ö");
const QString adminPass = QStringLiteral("p+a&s=s% wörd");

// The same identifier is both the upload's folder and part of its file name, which is where the
// logo is later fetched from.
const QString logoId = QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
const QString logoName = QStringLiteral("LOGO-") + logoId + QStringLiteral(".jpg");
// The length is given because the bytes contain zeros: without it QByteArray would stop at the
// first one and keep 4 bytes instead of 35.
const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00 a tiny stand-in picture", 35);

// Every file below a folder with its content, to see that a refused upload wrote nothing.
QMap<QString, QByteArray> filesBelow(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // contains, not endsWith, for the database, so names that go on after .sqlite, such as a
        // -wal or -journal companion, are skipped as well.
        if (path.contains(QLatin1String(".sqlite")) || path.endsWith(QLatin1String("server.log")))
            continue;  // the service's own records and log, which any request may touch
        QFile f(path);
        // A file that cannot be opened still gets an entry, so its appearing or vanishing shows
        // when two maps are compared.
        files.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// Builds a settings file that is hard to carry unchanged: mixed line ends, a tab, entities, a
// percent escape, letters past ASCII and a CDATA section. The marker makes one upload's content
// differ from another's, so a stale file cannot pass for a new one.
QByteArray settingsFile(const QString& marker)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<settings>\r\n  <paper><name0>a+b=c&amp;d%20e</name0><data0>Café 日本 😀 100% + 1 &amp; 2 = 3\t")
               .toUtf8()
        + marker.toUtf8() + "<![CDATA[ raw & = + % ]]></data0></paper>\n</settings>\n";
}

}  // namespace

class ServiceEndToEndTest : public QObject
{
    Q_OBJECT

    ServerProcess m_server;
    // m_client is built from the transport and the clock, and is declared after them so that it is
    // destroyed first.
    EventLoopClock m_clock;
    QtTransport m_transport;
    std::unique_ptr<ServiceClient> m_client;

    // The default path goes through fetchSettings, any other through plainPoll. A failed fetch
    // gives a marker text instead of an empty body, so it cannot be mistaken for an empty file,
    // but two failed fetches do compare equal.
    QByteArray fetch(const QString& path = QStringLiteral("settings/settings.xml"))
    {
        const Outcome out = path == QLatin1String("settings/settings.xml") ? await(m_client->fetchSettings())
                                                                           : await(m_client->plainPoll(path));
        return out.completed ? out.body : QByteArray("<fetch failed>");
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.setAdmin(adminUser, adminPass), qPrintable(m_server.errorString()));
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        const QUrl base = m_server.baseUrl();
        // The client is made here, not as a plain member, because it needs the address of the
        // running service. The second address is the one uploadSecondary posts to.
        m_client = std::make_unique<ServiceClient>(m_transport, m_clock, base,
                                                   base.resolved(QUrl(QStringLiteral("mirror/upload.php"))));
    }

    // Uploaded and fetched again, the settings file comes back byte for byte; refused credentials
    // fail the upload and leave the served file as it was.
    void settingsRoundTrip_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("administrator") << adminUser << adminPass << true;
        // Each refused row is a correct value damaged in one way. A form value cut at its
        // ampersand, for example, turns "p+a&s=s% wörd" into "p+a".
        QTest::newRow("password without its umlaut") << adminUser << QStringLiteral("p+a&s=s% word") << false;
        QTest::newRow("plus read as space") << adminUser << QStringLiteral("p a&s=s% wörd") << false;
        QTest::newRow("cut at the ampersand") << adminUser << QStringLiteral("p+a") << false;
        QTest::newRow("wrong user") << QStringLiteral("shop admin 1") << adminPass << false;
        // Repeats the first row after the refusals, to show that they do not keep the right
        // credentials out.
        QTest::newRow("administrator again") << adminUser << adminPass << true;
    }

    void settingsRoundTrip()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);

        const QByteArray before = fetch();
        // Without this check a refused row could pass with the service unreachable, since both
        // fetches would give the same marker.
        QVERIFY(before != "<fetch failed>");
        const QByteArray content = settingsFile(QString::fromLatin1(QTest::currentDataTag()));
        const FormFields fields{{"Directory", "settings"}, {"adminUser", user}, {"adminPass", password}};
        const Outcome upload = await(m_client->upload(fields, QStringLiteral("settings.xml"), content));

        // Both flags are compared, so an upload that ends with neither set, or with both, fails
        // the row.
        QCOMPARE(upload.completed, accepted);
        QCOMPARE(upload.failed, !accepted);
        QCOMPARE(fetch(), accepted ? content : before);
    }

    void secondaryUploadKeepsItsOwnCopy()
    {
        const QByteArray primary = fetch();
        const QByteArray content = settingsFile(QStringLiteral("mirror copy"));
        const FormFields fields{{"Directory", "settings"}, {"adminUser", adminUser}, {"adminPass", adminPass}};
        QVERIFY(await(m_client->uploadSecondary(fields, QStringLiteral("settings.xml"), content)).completed);
        QCOMPARE(fetch(QStringLiteral("mirror/settings/settings.xml")), content);
        // The mirror's content carries its own marker, so an upload that landed in the primary
        // folder would show here.
        QCOMPARE(fetch(), primary);
    }

    void logoStoredOnceAndServed()
    {
        // A logo is uploaded as a broker's account.
        const FormFields account{{"Name", "Ann"},   {"Password", "ann's password"}, {"Company", "Print & Co"},
                                 {"Address", "1 Road"}, {"City", "Town"}, {"State", "ST"}, {"Zip", "12345"},
                                 {"Phone", "555"},  {"Email", "ann@broker.example"}, {"Country", "US"}};
        // The account has to exist first: the upload below names its e-mail and password in
        // emailToCheck and passToCheck and sends no administrator fields.
        QVERIFY(await(m_client->formRequest(QStringLiteral("writeCompany.php"), account)).completed);
        const FormFields fields{{"Directory", logoId},
                                {"todayDate", QStringLiteral("Thu Jan 1 00:00:00 GMT+0000 2026")},
                                {"emailToCheck", "ann@broker.example"},
                                {"passToCheck", "ann's password"}};
        QVERIFY(await(m_client->upload(fields, logoName, jpeg)).completed);
        QCOMPARE(fetch(logoId + "/" + logoName), jpeg);

        // A logo is never replaced: the same upload again is refused and the first stays.
        QByteArray other = jpeg;
        other.append(" changed");
        // First the identical bytes, then changed ones: having the same content does not make a
        // repeat acceptable.
        QVERIFY(await(m_client->upload(fields, logoName, jpeg)).failed);
        QVERIFY(await(m_client->upload(fields, logoName, other)).failed);
        QCOMPARE(fetch(logoId + "/" + logoName), jpeg);
    }

    // Names from outside never choose where a file goes.
    void refusedUploadWritesNothing_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("fileName");

        // An identifier other than logoId, so that no row is refused merely because its logo is
        // already stored.
        const QString otherId = QStringLiteral("FFFFFFFF-0000-4000-8000-000000000001");
        const QString otherLogo = QStringLiteral("LOGO-") + otherId + QStringLiteral(".jpg");
        QTest::newRow("parent folder") << QStringLiteral("../") << otherLogo;
        QTest::newRow("parent of an identifier") << "../" + otherId << otherLogo;
        QTest::newRow("identifier then parent") << otherId + "/.." << otherLogo;
        QTest::newRow("absolute folder") << QStringLiteral("/tmp") << otherLogo;
        QTest::newRow("file name climbs") << otherId << "../" + otherLogo;
        QTest::newRow("lowercase identifier") << otherId.toLower() << QStringLiteral("LOGO-") + otherId.toLower() + ".jpg";
        QTest::newRow("settings under a logo name") << QStringLiteral("settings") << otherLogo;
    }

    void refusedUploadWritesNothing()
    {
        QFETCH(QString, directory);
        QFETCH(QString, fileName);

        QDir parent(m_server.dataDir());
        // The comparison starts one level above the data folder, so a file that climbed out
        // through "../" would be seen too.
        QVERIFY(parent.cdUp());
        const auto before = filesBelow(parent.path());
        // The administrator's real credentials are sent, so no row fails for a wrong password.
        const FormFields fields{{"Directory", directory}, {"adminUser", adminUser}, {"adminPass", adminPass}};
        const Outcome out = await(m_client->upload(fields, fileName, jpeg));
        QVERIFY(out.failed);
        QVERIFY(!out.completed);
        QCOMPARE(filesBelow(parent.path()), before);
    }

    void noticeReadAfterPublishing()
    {
        // With nothing published the reply is number 0 with an empty heading and body. This holds
        // only while no earlier test publishes a notice on the shared service.
        QCOMPARE(QString::fromUtf8(fetch(QStringLiteral("readNotification.php"))), QStringLiteral("0,,"));
        const int number = m_server.publishNotice(QStringLiteral("New stocks"),
                                                  QStringLiteral("Silk 100lb is in<br>Ask us"));
        QVERIFY2(number > 0, qPrintable(m_server.errorString()));
        QCOMPARE(replyText(fetch(QStringLiteral("readNotification.php"))),
                 QString::number(number) + QStringLiteral(",New stocks,Silk 100lb is in<br>Ask us"));
    }

    void settingsFetchFailsWhenTheServiceIsDown()
    {
        // A process of its own is started and stopped to get an address that was just in use and
        // no longer answers, while m_server keeps running.
        ServerProcess down;
        QVERIFY2(down.start(), qPrintable(down.errorString()));
        const QUrl base = down.baseUrl();
        down.stop();

        ServiceClient client(m_transport, m_clock, base, base);
        const Outcome out = await(client.fetchSettings());
        QVERIFY(out.failed);
        QVERIFY(!out.completed);
    }
};

QTEST_GUILESS_MAIN(ServiceEndToEndTest)
#include "tst_servicee2e.moc"
