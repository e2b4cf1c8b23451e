/*
 * Checks which requests the service client builds, and how their replies come back, without a
 * network. The client gets a recording transport and a hand-driven clock; each call leaves a
 * request that the test reads back by its index in sending order. The clock matters because form
 * requests and polls carry the current time as their query, while uploads and the settings fetch
 * carry none. In the reply test the same index is used to finish a request, so the test decides
 * the order of the answers.
 */
#include "platform/manualclock.h"
#include "service/formencoding.h"
#include "service/recordingtransport.h"
#include "service/serviceclient.h"

#include <QtTest>

using namespace brellow;

namespace {
// One value per kind of call, so that a single table can describe all the request shapes.
enum class Kind { Form, Poll, Settings, Upload, UploadSecondary };
// Ends in a slash, while the paths passed to the client have none in front, so they land below
// /shop/.
const QUrl base(QStringLiteral("http://127.0.0.1:8710/shop/"));
// A complete address with another port and path than the base, so an upload sent to the wrong one
// of the two shows up in the URL.
const QUrl secondary(QStringLiteral("http://127.0.0.1:8711/mirror/upload.php"));
constexpr qint64 startEpoch = 1'767'225'600'000;
}
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Request::Method)

class ServiceClientTest : public QObject
{
    Q_OBJECT

    PendingReply* send(ServiceClient& client, Kind kind)
    {
        // There is no default label, so a compiler can warn when a new Kind is left out. The
        // return after the switch is for a value outside the enum.
        switch (kind) {
        case Kind::Form: return client.formRequest("emailer/newemailer.php", {{"myEmail", "a+b@c.d"}});
        case Kind::Poll: return client.plainPoll("readNotification.php");
        case Kind::Settings: return client.fetchSettings();
        case Kind::Upload: return client.upload({{"Directory", "settings"}}, "settings.xml", "<x/>");
        case Kind::UploadSecondary:
            return client.uploadSecondary({{"Directory", "settings"}}, "settings.xml", "<x/>");
        }
        return nullptr;
    }

private slots:
    void requestShape_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Request::Method>("method");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("multipart");

        // The clock starts at startEpoch and is not advanced in this test, so the expected query
        // is that number as it stands.
        const QString stamp = QString::number(startEpoch);
        QTest::newRow("form request") << Kind::Form << Request::Method::Post
                                      << "http://127.0.0.1:8710/shop/emailer/newemailer.php?" + stamp
                                      << QByteArray("application/x-www-form-urlencoded")
                                      << QByteArray("myEmail=a%2Bb%40c.d") << false;
        QTest::newRow("plain poll") << Kind::Poll << Request::Method::Get
                                    << "http://127.0.0.1:8710/shop/readNotification.php?" + stamp
                                    << QByteArray() << QByteArray() << false;
        // The path is fixed inside the client, and the URL ends at the file name with no time
        // stamp.
        QTest::newRow("settings fetch has no query")
            << Kind::Settings << Request::Method::Get
            << QString("http://127.0.0.1:8710/shop/settings/settings.xml") << QByteArray() << QByteArray() << false;
        QTest::newRow("upload has no query")
            << Kind::Upload << Request::Method::Post << QString("http://127.0.0.1:8710/shop/upload.php")
            << QByteArray("multipart/form-data") << QByteArray() << true;
        // The configured address is used as it is, with neither the base path nor a query added.
        QTest::newRow("secondary upload as configured")
            << Kind::UploadSecondary << Request::Method::Post << secondary.toString()
            << QByteArray("multipart/form-data") << QByteArray() << true;
    }

    void requestShape()
    {
        QFETCH(Kind, kind);
        QFETCH(Request::Method, method);
        QFETCH(QString, url);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, multipart);

        ManualClock clock(startEpoch);
        RecordingTransport transport;
        // The client works through the transport and the clock given here, so both are declared
        // before it and outlive it.
        ServiceClient client(transport, clock, base, secondary);
        // The returned reply is not needed: the request is recorded as soon as it is sent, and
        // nothing finishes it.
        send(client, kind);

        QCOMPARE(transport.count(), 1u);
        const Request& r = transport.request(0);
        QCOMPARE(r.method, method);
        // Compared in fully encoded form, since the default text form of a QUrl may show some
        // escapes decoded.
        QCOMPARE(r.url.toString(QUrl::FullyEncoded), url);
        // For uploads this is the bare type without a boundary, which the network transport adds
        // when it sends the parts.
        QCOMPARE(r.contentType, contentType);
        // Empty for uploads, whose data travels in the fields and the file and not in the body.
        QCOMPARE(r.body, body);
        QCOMPARE(r.isMultipart(), multipart);
        // Only multipart requests have a file, so r.file must not be read for the other kinds.
        if (multipart) {
            QCOMPARE(r.multipartFields, (FormFields{{"Directory", "settings"}}));
            QCOMPARE(r.file->fieldName, QString("Filedata"));
            QCOMPARE(r.file->fileName, QString("settings.xml"));
            QCOMPARE(r.file->content, QByteArray("<x/>"));
        }
    }

    // The query is the time each request is built: the same within a millisecond, new after it.
    void queryFollowsTheClock()
    {
        ManualClock clock(startEpoch);
        RecordingTransport transport;
        ServiceClient client(transport, clock, base, secondary);

        // The first two requests differ in path and method but are built in the same millisecond,
        // so they share one stamp.
        client.plainPoll("writeInstallLog.php");
        client.formRequest("customerAuth.php", {});
        clock.advance(1);
        client.plainPoll("writeInstallLog.php");
        // With the earlier 1 ms this makes 30'000 ms since the start, which is the offset expected
        // for the last request.
        clock.advance(29'999);
        client.formRequest("customerAuth.php", {});

        QCOMPARE(transport.request(0).url.query(), QString::number(startEpoch));
        QCOMPARE(transport.request(1).url.query(), QString::number(startEpoch));
        QCOMPARE(transport.request(2).url.query(), QString::number(startEpoch + 1));
        QCOMPARE(transport.request(3).url.query(), QString::number(startEpoch + 30'000));
    }

    void accountRequestSetsTheCredentials_data()
    {
        QTest::addColumn<FormFields>("variables");
        QTest::addColumn<FormFields>("sent");
        // Credentials that the variables lack are appended at the end, the email before the
        // password.
        QTest::newRow("none given") << FormFields{{"Name", "Ann"}}
                                    << FormFields{{"Name", "Ann"},
                                                  {"emailToCheck", "ann+1@shop.example"},
                                                  {"passToCheck", "p&ss=1"}};
        // A variable of the same name is replaced where it stands, never sent twice.
        QTest::newRow("already named") << FormFields{{"emailToCheck", "other@shop.example"}, {"Name", "Ann"},
                                                     {"passToCheck", "guess"}, {"emailToCheck", "third@x"}}
                                       << FormFields{{"emailToCheck", "ann+1@shop.example"},
                                                     {"Name", "Ann"},
                                                     {"passToCheck", "p&ss=1"}};
    }

    void accountRequestSetsTheCredentials()
    {
        QFETCH(FormFields, variables);
        QFETCH(FormFields, sent);
        ManualClock clock;
        RecordingTransport transport;
        ServiceClient client(transport, clock, base, secondary);
        // The password holds an ampersand and an equals sign and the address a plus, which would
        // break or alter the form if they were put in unescaped.
        client.accountRequest("changeUser.php", variables, {"ann+1@shop.example", "p&ss=1"});

        const Request& r = transport.request(0);
        QCOMPARE(r.method, Request::Method::Post);
        // Only the path is compared, as the time stamp in the query is the matter of other tests.
        QCOMPARE(r.url.path(), QString("/shop/changeUser.php"));
        // Built with the same encoder the client's form format follows, so this checks names,
        // values and order; the escaping itself has its own test.
        QCOMPARE(r.body, formEncode(sent));
    }

    void logoUploadCarriesItsFields()
    {
        ManualClock clock;
        RecordingTransport transport;
        ServiceClient client(transport, clock, base, secondary);
        const FormFields fields{{"Directory", "0A1B2C3D-0000-4000-8000-00000000ABCD"},
                                {"todayDate", "Thu Jan 1 00:00:00 2026"}};
        // The first bytes are not valid UTF-8, so any detour of the content through text would
        // change them. The length counts these 4 bytes and 11 of plain text.
        const QByteArray jpeg("\xff\xd8\xff\xe0 not really", 15);
        client.upload(fields, "LOGO-0A1B2C3D-0000-4000-8000-00000000ABCD.jpg", jpeg);

        const Request& r = transport.request(0);
        // Fields are compared as a list, so their order counts as well as their text.
        QCOMPARE(r.multipartFields, fields);
        QCOMPARE(r.file->fileName, QString("LOGO-0A1B2C3D-0000-4000-8000-00000000ABCD.jpg"));
        QCOMPARE(r.file->content, jpeg);
    }

    // Replies reach the caller in whatever order the transport finishes them.
    void repliesArriveInAnyOrder()
    {
        ManualClock clock;
        RecordingTransport transport;
        ServiceClient client(transport, clock, base, secondary);
        QStringList seen;
        PendingReply* first = client.formRequest("customerAuth.php", {});
        PendingReply* second = client.fetchSettings();
        // Each handler writes which request it belongs to, so an answer delivered to the wrong
        // reply would show in the list.
        connect(first, &PendingReply::completed, this, [&](const QByteArray& b) { seen << "first " + b; });
        connect(first, &PendingReply::failed, this, [&](const QString&) { seen << "first failed"; });
        connect(second, &PendingReply::completed, this, [&](const QByteArray& b) { seen << "second " + b; });
        connect(second, &PendingReply::failed, this, [&](const QString&) { seen << "second failed"; });

        // The index is the order of sending, so 1 is the settings fetch. It finishes first
        // although it was sent last.
        transport.fail(1);
        transport.complete(0, "Error");
        // This request has already failed. A completion coming after that must not reach the
        // caller, so "late" does not appear in the list.
        transport.complete(1, "late");
        QCOMPARE(seen, (QStringList{"second failed", "first Error"}));
    }
};

// Only core classes are used, so the tests run under a QCoreApplication without a display.
QTEST_GUILESS_MAIN(ServiceClientTest)
#include "tst_serviceclient.moc"
