// The stand-in service over HTTP on loopback, as the app and the shop's tools use it.
#include "support/serverprocess.h"
#include "uploadrules.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

using brellow::test::ServerProcess;

namespace {

const std::string cacheBust = "?1767225600000";
const std::string logoId = "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
const std::string otherId = "FFFFFFFF-0000-1111-2222-333333333333";
const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF-first";
const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR-second";

QString randomPassword()
{
    QByteArray bytes(18, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(bytes.toBase64());
}

std::unique_ptr<httplib::Client> clientFor(const ServerProcess &server)
{
    auto client = std::make_unique<httplib::Client>(server.baseUrl().host().toStdString(),
                                                    server.port());
    client->set_connection_timeout(5);
    client->set_read_timeout(20);
    client->set_write_timeout(20);
    return client;
}

httplib::MultipartFormDataItems settingsForm(const std::string &content, const std::string &user,
                                             const std::string &pass)
{
    return {{"Directory", "settings", "", ""},
            {"Filedata", content, "settings.xml", "application/octet-stream"},
            {"adminUser", user, "", ""},
            {"adminPass", pass, "", ""}};
}

httplib::MultipartFormDataItems logoForm(const std::string &directory, const std::string &fileName,
                                         const std::string &content)
{
    return {{"Directory", directory, "", ""},
            {"todayDate", "Thu Jan 1 00:00:00 GMT+0000 2026", "", ""},
            {"Filedata", content, fileName, "application/octet-stream"}};
}

// Every file and folder under the upload areas, with a hash of each file's content.
QMap<QString, QByteArray> uploadedFiles(const QString &dataDir)
{
    QMap<QString, QByteArray> files;
    const QDir root(dataDir);
    for (const char *area : {"files", "mirror"}) {
        QDirIterator it(root.filePath(area), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            const QByteArray hash = it.fileInfo().isDir() || !file.open(QIODevice::ReadOnly)
                ? QByteArray("folder")
                : QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
            files.insert(root.relativeFilePath(path), hash);
        }
    }
    return files;
}

QString settingsValue(const QByteArray &xml, const QString &section, const QString &key)
{
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        if (reader.name() != section) {
            reader.skipCurrentElement();
            continue;
        }
        QStringList texts;
        while (reader.readNextStartElement())
            texts << reader.readElementText();
        for (qsizetype i = 0; i + 1 < texts.size(); i += 2)
            if (texts[i] == key)
                return texts[i + 1];
    }
    return reader.hasError() ? QStringLiteral("<parse error>") : QStringLiteral("<missing>");
}

// Sends raw bytes and returns the status code of the reply's first line (0 if none came).
int rawStatus(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return 0;
    socket.write(request);
    const QDeadlineTimer deadline(10000);
    while (!socket.canReadLine() && !deadline.hasExpired()
           && socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForReadyRead(int(deadline.remainingTime()));
    const QList<QByteArray> words = socket.readLine().split(' ');
    return words.size() >= 2 && words[0].startsWith("HTTP/1.") ? words[1].toInt() : 0;
}

}  // namespace

Q_DECLARE_METATYPE(httplib::MultipartFormDataItems)

class ServerHttp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultSettingsServed();
    void settingsUploadReplacesServedFile();
    void refusedUploadsWriteNothing_data();
    void refusedUploadsWriteNothing();
    void logoStoredOnceAndServed();
    void installLogCounts();
    void noticePublishedAndRead();
    void badRequestsAreRefused_data();
    void badRequestsAreRefused();

private:
    bool startWithAdmin(ServerProcess &server);

    QString m_password;
    ServerProcess m_shared;  // for tests that compare its files before and after
};

bool ServerHttp::startWithAdmin(ServerProcess &server)
{
    return server.setAdmin(QStringLiteral("admin"), m_password) && server.start();
}

void ServerHttp::initTestCase()
{
    m_password = randomPassword();
    QVERIFY2(startWithAdmin(m_shared), qPrintable(m_shared.errorString()));
    QCOMPARE(m_shared.baseUrl().host(), QStringLiteral("127.0.0.1"));
    QVERIFY(m_shared.baseUrl().path() == QLatin1String("/"));
}

void ServerHttp::defaultSettingsServed()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const auto res = clientFor(server)->Get("/settings/settings.xml" + cacheBust);
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QCOMPARE(QString::fromStdString(res->get_header_value("Content-Type")),
             QStringLiteral("application/xml"));

    const QByteArray xml = QByteArray::fromStdString(res->body);
    QCOMPARE(settingsValue(xml, "advancedPricing", "FSMaxUpCharge1"), QStringLiteral(".21"));
    QCOMPARE(settingsValue(xml, "additionaloperations", "AO2Name"), QStringLiteral("Lustrel"));
    QCOMPARE(settingsValue(xml, "bookletsettings", "perfectChargePer"), QStringLiteral("1.00"));
    QCOMPARE(settingsValue(xml, "priceBreaks", "advancedPricingSwitch"), QStringLiteral("Yes"));
    QCOMPARE(settingsValue(xml, "paper", "paperArray").split(',').mid(0, 3),
             QStringList({"100# C2S Cover 12x18", "100# Gloss Enamel 12x18", "50# Offset 12x18"}));
}

void ServerHttp::settingsUploadReplacesServedFile()
{
    ServerProcess server;
    QVERIFY2(startWithAdmin(server), qPrintable(server.errorString()));
    auto client = clientFor(server);
    const std::string pass = m_password.toStdString();
    const std::string first = "<settings>\n  <paper>\n    <name0>A&amp;B</name0>\n"
                              "    <data0>Zürich</data0>\n  </paper>\n</settings>\n";
    const std::string second = "<settings/>\n";

    auto res = client->Post("/upload.php", settingsForm(first, "admin", pass));
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    res = client->Get("/settings/settings.xml");
    QVERIFY(res);
    QCOMPARE(res->body, first);

    // The secondary upload keeps its own copy.
    res = client->Post("/mirror/upload.php", settingsForm(second, "admin", pass));
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    res = client->Get("/mirror/settings/settings.xml" + cacheBust);
    QVERIFY(res);
    QCOMPARE(res->body, second);
    QCOMPARE(client->Get("/settings/settings.xml")->body, first);

    // A password set while running takes effect at once; the old one no longer works.
    const QString newPassword = randomPassword();
    QVERIFY2(server.setAdmin("admin", newPassword), qPrintable(server.errorString()));
    QCOMPARE(client->Post("/upload.php", settingsForm(second, "admin", pass))->status, 401);
    QCOMPARE(client->Post("/upload.php", settingsForm(second, "admin", newPassword.toStdString()))
                 ->status,
             200);
    QCOMPARE(client->Get("/settings/settings.xml")->body, second);

    const QByteArray log = server.log();
    QVERIFY(log.contains("POST /upload.php 200"));
    QVERIFY(log.contains("POST /upload.php 401"));
    QVERIFY(!log.contains(m_password.toUtf8()));
    QVERIFY(!log.contains(newPassword.toUtf8()));
    QVERIFY(!log.contains("Zürich"));  // no bodies
}

void ServerHttp::refusedUploadsWriteNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<httplib::MultipartFormDataItems>("form");
    QTest::addColumn<int>("status");

    const std::string logoName = "LOGO-" + logoId + ".jpg";
    const std::string pass = m_password.toStdString();
    const std::string ok = "<settings/>";
    auto noCredentials = settingsForm(ok, "", "");
    noCredentials.resize(2);

    QTest::newRow("wrong password") << "/upload.php" << settingsForm(ok, "admin", pass + "x") << 401;
    QTest::newRow("wrong user") << "/upload.php" << settingsForm(ok, "root", pass) << 401;
    QTest::newRow("no credentials") << "/upload.php" << noCredentials << 401;
    QTest::newRow("mirror, wrong password")
        << "/mirror/upload.php" << settingsForm(ok, "admin", "") << 401;
    QTest::newRow("settings with a DTD")
        << "/upload.php" << settingsForm("<!DOCTYPE x><settings/>", "admin", pass) << 400;
    QTest::newRow("settings too large")
        << "/upload.php"
        << settingsForm(std::string(brellow::server::maxSettingsBytes + 1, ' '), "admin", pass)
        << 413;
    QTest::newRow("parent folder") << "/upload.php" << logoForm("..", logoName, jpeg) << 403;
    QTest::newRow("mirror, parent folder")
        << "/mirror/upload.php" << logoForm("..", logoName, jpeg) << 403;
    QTest::newRow("name reaching the database")
        << "/upload.php" << logoForm(logoId, "../../brellow.sqlite", jpeg) << 403;
    QTest::newRow("lower-case identifier")
        << "/upload.php" << logoForm(QString::fromStdString(logoId).toLower().toStdString(),
                                     logoName, jpeg)
        << 403;
    QTest::newRow("logo that is no image")
        << "/upload.php" << logoForm(logoId, logoName, "<html>") << 400;
    QTest::newRow("body over the request limit")
        << "/upload.php"
        << logoForm(logoId, logoName, jpeg + std::string(brellow::server::maxRequestBytes, 'x'))
        << 413;
}

void ServerHttp::refusedUploadsWriteNothing()
{
    QFETCH(QString, path);
    QFETCH(httplib::MultipartFormDataItems, form);
    QFETCH(int, status);

    const auto before = uploadedFiles(m_shared.dataDir());
    QVERIFY(before.contains("files/settings/settings.xml"));
    const auto res = clientFor(m_shared)->Post(path.toStdString(), form);
    QVERIFY(res);
    QCOMPARE(res->status, status);
    QVERIFY(!res->body.empty());
    QCOMPARE(uploadedFiles(m_shared.dataDir()), before);
}

void ServerHttp::logoStoredOnceAndServed()
{
    auto client = clientFor(m_shared);
    // The folder is the installation's identifier; the name is the logo's own.
    const std::string path = "/" + otherId + "/LOGO-" + logoId + ".jpg";
    auto res = client->Post("/upload.php", logoForm(otherId, "LOGO-" + logoId + ".jpg", png));
    QVERIFY(res);
    QCOMPARE(res->status, 200);

    res = client->Get(path + cacheBust);
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QCOMPARE(res->body, png);
    QCOMPARE(QString::fromStdString(res->get_header_value("Content-Type")),
             QStringLiteral("image/png"));

    const auto before = uploadedFiles(m_shared.dataDir());
    res = client->Post("/upload.php", logoForm(otherId, "LOGO-" + logoId + ".jpg", jpeg));
    QVERIFY(res);
    QCOMPARE(res->status, 409);
    QCOMPARE(uploadedFiles(m_shared.dataDir()), before);
    QCOMPARE(client->Get(path)->body, png);

    // The secondary area is separate from the served one.
    res = client->Post("/mirror/upload.php", logoForm(otherId, "LOGO-" + logoId + ".jpg", jpeg));
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QCOMPARE(client->Get(path)->body, png);

    res = client->Get("/" + otherId + "/LOGO-" + otherId + ".jpg");
    QVERIFY(res);
    QCOMPARE(res->status, 404);
}

void ServerHttp::installLogCounts()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    for (const char *expected : {"1", "2", "3"}) {
        const auto res = clientFor(server)->Get("/writeInstallLog.php" + cacheBust);
        QVERIFY(res);
        QCOMPARE(res->status, 200);
        QCOMPARE(res->body, std::string(expected));
    }
    server.stop();
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const auto res = clientFor(server)->Get("/writeInstallLog.php");
    QVERIFY(res);
    QCOMPARE(res->body, std::string("4"));
}

void ServerHttp::noticePublishedAndRead()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    auto client = clientFor(server);
    const auto read = [&] {
        const auto res = client->Get("/readNotification.php" + cacheBust);
        return res && res->status == 200 ? QString::fromStdString(res->body)
                                         : QStringLiteral("<failed>");
    };

    const auto res = client->Get("/readNotification.php" + cacheBust);
    QVERIFY(res);
    QCOMPARE(QString::fromStdString(res->get_header_value("Content-Type")),
             QStringLiteral("text/plain; charset=utf-8"));
    QCOMPARE(read(), QStringLiteral("0,,"));

    QCOMPARE(server.publishNotice("New prices", "From May<br>see the catalogue"), 1);
    QCOMPARE(read(), QStringLiteral("1,New prices,From May<br>see the catalogue"));
    QCOMPARE(server.publishNotice(QStringLiteral("Neue Preise für Mai"), QString()), 2);
    QCOMPARE(read(), QStringLiteral("2,Neue Preise für Mai,"));

    // A comma would end the field in the app, so such a notice is refused.
    QCOMPARE(server.publishNotice("Update", "one, two"), 0);
    QCOMPARE(read(), QStringLiteral("2,Neue Preise für Mai,"));
}

void ServerHttp::badRequestsAreRefused_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    const QByteArray end = " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    QTest::newRow("garbage") << QByteArray("GARBAGE\r\n\r\n") << 400;
    QTest::newRow("binary") << QByteArray("\x01\x02\xFF\xFE \x7F\r\n\r\n", 10) << 400;
    QTest::newRow("database file") << "GET /brellow.sqlite" + end << 404;
    QTest::newRow("data folder path") << "GET /files/settings/settings.xml" + end << 404;
    QTest::newRow("parent folder") << "GET /settings/../brellow.sqlite" + end << 404;
    QTest::newRow("encoded parent folder") << "GET /%2e%2e/brellow.sqlite" + end << 404;
    QTest::newRow("name like the settings file") << "GET /settings/settingsAxml" + end << 404;
    QTest::newRow("unknown script") << "GET /customerAuth.php" + end << 404;
    QTest::newRow("lower-case logo")
        << "GET /" + QByteArray::fromStdString(logoId).toLower() + "/LOGO-"
               + QByteArray::fromStdString(logoId).toLower() + ".jpg" + end
        << 404;
    QTest::newRow("upload without a form")
        << QByteArray("POST /upload.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\n"
                      "Content-Length: 18\r\n\r\nDirectory=settings")
        << 400;
    QTest::newRow("broken multipart")
        << QByteArray("POST /upload.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                      "Content-Type: multipart/form-data; boundary=zz\r\n"
                      "Content-Length: 7\r\n\r\ngarbage")
        << 400;
}

void ServerHttp::badRequestsAreRefused()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QCOMPARE(rawStatus(m_shared.port(), request), status);
    // And the service goes on.
    const auto res = clientFor(m_shared)->Get("/settings/settings.xml");
    QVERIFY(res);
    QCOMPARE(res->status, 200);
}

QTEST_GUILESS_MAIN(ServerHttp)
#include "tst_serverhttp.moc"
