// The network transport against a loopback peer: outcomes, form posts, multipart uploads.
#include "service/qttransport.h"
#include "support/awaitreply.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace brellow;
using brellow::test::await;
using brellow::test::Outcome;

namespace {

// A one-route HTTP peer on loopback: records each raw request and answers every one with the
// canned response of its path (or 404).
class CannedServer : public QObject
{
public:
    // The defaults make a successful empty reply. extraHeaders is pasted in as it is, so each
    // header in it must bring its own line end.
    struct Response
    {
        QByteArray status = "200 OK";
        QByteArray body;
        QByteArray extraHeaders;
    };

    CannedServer()
    {
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. url()
        // reads the chosen one back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* s = m_server.nextPendingConnection())
                serve(s);
        });
    }

    // The path is stored without a query, since serve() cuts the query off before looking it up.
    // Routing a path again replaces its response.
    void route(const QByteArray& path, Response r) { m_routes.insert(path, std::move(r)); }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    // Whole requests, headers and body as received, in the order in which they became complete.
    QList<QByteArray> requests;

private:
    void serve(QTcpSocket* socket)
    {
        // A request may arrive in several pieces. The lambda shares ownership of this buffer, so
        // it lasts as long as the connection to readyRead.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            // The blank line ends the headers. Until it has arrived the length of the body is
            // unknown.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Stays 0 for a request without the header, such as a GET, which is then complete at
            // the blank line.
            qsizetype length = 0;
            for (const QByteArray& line : buffer->left(end).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            // The 4 is the blank line's own CR LF CR LF. With headers ending at 100 and a body of
            // 20 bytes, 124 bytes are needed before answering.
            if (buffer->size() < end + 4 + length)
                return;
            requests << *buffer;
            // From "GET /svc/x.php?123 HTTP/1.1" the second word is taken and cut at the question
            // mark, leaving /svc/x.php. value() gives an empty path on a malformed line instead of
            // failing.
            const QByteArray path = buffer->left(buffer->indexOf("\r\n")).split(' ').value(1).split('?').value(0);
            const Response r = m_routes.value(path, Response{"404 Not Found", "missing", {}});
            socket->write("HTTP/1.1 " + r.status + "\r\nContent-Length: " + QByteArray::number(r.body.size())
                          + "\r\nConnection: close\r\n" + r.extraHeaders + "\r\n" + r.body);
            // Closes only after the pending bytes are written, which fits the Connection: close
            // header. The disconnected signal then deletes the socket.
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QByteArray, Response> m_routes;
};

Request get(const QUrl& url)
{
    Request r;
    r.url = url;
    return r;
}

}  // namespace

class QtTransportTest : public QObject
{
    Q_OBJECT

private slots:
    void outcome_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("extraHeaders");
        QTest::addColumn<bool>("completes");
        QTest::addColumn<QByteArray>("body");

        // The explicit length keeps the NUL and the bytes after it, where a plain literal would
        // end at the NUL. The transport must hand over all 13 bytes.
        QTest::newRow("ok, whole body") << QByteArray("200 OK") << QByteArray() << true
                                        << QByteArray("[\"a\xc3\xa9\"]\n\0tail", 13);
        QTest::newRow("empty ok") << QByteArray("200 OK") << QByteArray() << true << QByteArray();
        // An empty body with a success status still completes, so callers cannot take emptiness
        // for failure.
        QTest::newRow("no content is a completion") << QByteArray("204 No Content") << QByteArray() << true
                                                    << QByteArray();
        // The HTTP status decides, not the text: a plain "Error" sent with 200 would count as
        // completed.
        QTest::newRow("not found fails") << QByteArray("404 Not Found") << QByteArray() << false
                                         << QByteArray("Error");
        QTest::newRow("forbidden fails") << QByteArray("403 Forbidden") << QByteArray() << false << QByteArray();
        QTest::newRow("server error fails") << QByteArray("500 Internal Server Error") << QByteArray() << false
                                            << QByteArray("oops");
        QTest::newRow("same-scheme redirect followed")
            << QByteArray("302 Found") << QByteArray("Location: /target\r\n") << true << QByteArray("moved here");
    }

    void outcome()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, extraHeaders);
        QFETCH(bool, completes);
        QFETCH(QByteArray, body);

        CannedServer server;
        // Only the redirect row has extra headers. Its first response then gets an empty body, so
        // the expected text can come from nowhere but /target.
        const bool redirect = !extraHeaders.isEmpty();
        server.route("/svc/x.php", {status, redirect ? QByteArray() : body, extraHeaders});
        server.route("/target", {"200 OK", body, {}});

        QtTransport transport;
        // Server and transport live in this thread, so the event loop has to run while waiting or
        // neither would make progress.
        const Outcome out = await(transport.send(get(server.url("/svc/x.php?123"))));
        QCOMPARE(out.completed, completes);
        QCOMPARE(out.failed, !completes);
        if (completes)
            QCOMPARE(out.body, body);
    }

    void retryAfterOfAFailure_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("seconds");
        QTest::newRow("seconds") << QByteArray("Retry-After: 7\r\n") << 7;
        QTest::newRow("none") << QByteArray() << 0;
        // Only a number of seconds is understood. The date form and negative numbers both give 0,
        // the same as no header at all.
        QTest::newRow("a date reads as none") << QByteArray("Retry-After: Wed, 21 Oct 2026 07:28:00 GMT\r\n") << 0;
        QTest::newRow("negative reads as none") << QByteArray("Retry-After: -5\r\n") << 0;
    }

    // A busy service names how long to wait; the failure carries it.
    void retryAfterOfAFailure()
    {
        QFETCH(QByteArray, header);
        CannedServer server;
        server.route("/svc/x.php", {"503 Service Unavailable", "busy", header});
        QtTransport transport;
        const Outcome out = await(transport.send(get(server.url("/svc/x.php?1"))));
        QVERIFY(out.failed);
        QCOMPARE(out.status, 503);
        // QTEST compares with the "seconds" column of the current row directly, which is why that
        // column is not fetched above.
        QTEST(out.retryAfterSeconds, "seconds");
    }

    void refusedConnectionFails()
    {
        quint16 port = 0;
        {
            // The probe finds a free port and gives it up at the end of the block, so that nothing
            // is listening there when the request is sent.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        QtTransport transport;
        const Outcome out = await(transport.send(get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)))));
        QVERIFY(out.failed);
        QVERIFY(!out.completed);
    }

    void formPostSendsBodyAndType()
    {
        CannedServer server;
        server.route("/svc/customerAuth.php", {"200 OK", "Error", {}});
        QtTransport transport;
        Request r;
        r.method = Request::Method::Post;
        r.url = server.url("/svc/customerAuth.php?1767225600000");
        // Already encoded by hand: the transport has to send these bytes unchanged and must not
        // escape the percent signs again.
        r.body = "emailToCheck=a%2Bb%40c.d&passToCheck=p%26w";
        r.contentType = "application/x-www-form-urlencoded";
        QVERIFY(await(transport.send(r)).completed);

        QCOMPARE(server.requests.size(), 1);
        const QByteArray& raw = server.requests.first();
        QVERIFY(raw.startsWith("POST /svc/customerAuth.php?1767225600000 HTTP/1.1\r\n"));
        QVERIFY(raw.toLower().contains("\r\ncontent-type: application/x-www-form-urlencoded\r\n"));
        // The body must follow the blank line directly and be the last thing sent, with nothing
        // appended.
        QVERIFY(raw.endsWith("\r\n\r\nemailToCheck=a%2Bb%40c.d&passToCheck=p%26w"));
    }

    void multipartCarriesFieldsAndFile()
    {
        CannedServer server;
        server.route("/svc/upload.php", {"200 OK", "", {}});
        QtTransport transport;
        Request r;
        r.method = Request::Method::Post;
        r.url = server.url("/svc/upload.php");
        r.multipartFields = {{"Directory", "settings"}, {"todayDate", QStringLiteral("Thu 1 Jan wörd")}};
        FilePart file;
        file.fileName = "settings.xml";
        // The line break followed by two dashes looks like the start of a boundary, and the NUL
        // would cut a C string short. Both must pass through as content.
        file.content = QByteArray("<a>\r\n--not a boundary\0</a>", 27);
        r.file = file;
        QVERIFY(await(transport.send(r)).completed);

        QCOMPARE(server.requests.size(), 1);
        const QByteArray& raw = server.requests.first();
        // The transport supplies the boundary itself, as the request sets neither a content type
        // nor a body.
        QVERIFY(raw.toLower().contains("\r\ncontent-type: multipart/form-data; boundary="));
        QVERIFY(raw.contains("Content-Disposition: form-data; name=\"Directory\"\r\n\r\nsettings\r\n"));
        // Non-ASCII field text goes out as raw UTF-8, not percent-encoded as in a form body.
        QVERIFY(raw.contains("Content-Disposition: form-data; name=\"todayDate\"\r\n\r\nThu 1 Jan w\xc3\xb6rd\r\n"));
        // The test sets no field name for the file, so Filedata is the default that comes with
        // FilePart.
        QVERIFY(raw.contains("Content-Disposition: form-data; name=\"Filedata\"; filename=\"settings.xml\""));
        // The content stands between the blank line of its part and the next boundary, byte for
        // byte.
        QVERIFY(raw.contains("\r\n\r\n" + file.content + "\r\n--"));
    }
};

QTEST_GUILESS_MAIN(QtTransportTest)
#include "tst_qttransport.moc"
