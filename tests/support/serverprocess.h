#pragma once
#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace brellow::test {

// The stand-in shop service as a child process of a test: a data folder of its own in a
// temporary directory, `serve` on 127.0.0.1 with a free port, stopped when this object goes.
// The program is the one named by the environment variable BRELLOW_SERVER_BIN.
//
//   ServerProcess server;
//   QVERIFY2(server.setAdmin("admin", "pw") && server.start(), qPrintable(server.errorString()));
//   QUrl settings = server.baseUrl().resolved(QUrl("settings/settings.xml"));
class ServerProcess
{
public:
    ServerProcess();
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Stores the administrator (set-admin). Works before start() and while the server runs.
    bool setAdmin(const QString &user, const QString &password);

    // Options for `serve` from the next start() on ("request-deadline-ms" -> "300"); they replace
    // the test defaults, which raise the per-address limits (every test client is 127.0.0.1) and
    // drop the free-disk floor (test machines vary).
    void setOption(const QString &name, const QString &value) { m_options.insert(name, value); }

    // Starts the server and waits, up to the deadline, for its "listening on" line.
    // After stop() it starts again on the same data folder (on a new port).
    bool start(int timeoutMs = 20000);

    // Asks the server to end (SIGTERM) and waits for it; the data folder stays.
    void stop();
    bool isRunning() const;

    // "http://127.0.0.1:PORT/" while running.
    QUrl baseUrl() const { return m_baseUrl; }
    quint16 port() const { return static_cast<quint16>(m_baseUrl.port()); }
    // The server's process id while running, else 0.
    qint64 pid() const;
    QString dataDir() const;

    // Publishes a notice (publish-notice); its number, or 0 when that failed.
    int publishNotice(const QString &heading, const QString &body);

    // What the server has logged on stderr so far (one line per request).
    QByteArray log() const;

    // Why the last failed call failed.
    QString errorString() const { return m_error; }

private:
    bool run(const QStringList &arguments, const QByteArray &input, QByteArray *output);
    QString program();
    bool failWith(const QString &error);

    QMap<QString, QString> m_options;
    QTemporaryDir m_root;
    std::unique_ptr<QProcess> m_server;
    QUrl m_baseUrl;
    QString m_error;
};

}  // namespace brellow::test
