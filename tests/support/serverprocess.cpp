/*
 * Runs the service program for tests, either as a short command that must end by itself or as the
 * long-lived server. Both use the data folder under one temporary directory, so what a command
 * stores is there for the server and survives stop() and a new start(). start() learns the free
 * port from the first line the server prints and keeps it as the base URL. Failures go through
 * failWith(), which keeps the text for errorString().
 */
#include "serverprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

namespace brellow::test {

namespace {

constexpr int commandTimeoutMs = 30000;
constexpr int stopTimeoutMs = 10000;

// Limits per client address that a suite from one address would reach, and a disk floor that a
// small test disk would.
const QMap<QString, QString> &testDefaults()
{
    // Keys are option names without the leading dashes, which start() adds.
    static const QMap<QString, QString> defaults = {
        {QStringLiteral("failed-checks-per-address"), QStringLiteral("1000000")},
        {QStringLiteral("logo-uploads-per-address"), QStringLiteral("1000000")},
        {QStringLiteral("logo-mib-per-address"), QStringLiteral("1000000")},
        {QStringLiteral("min-free-mib"), QStringLiteral("0")},
        // Password hashes at the lowest cost the service accepts: only the tests of the cost
        // itself need the production one, and they ask for it.
        {QStringLiteral("hash-memory-mib"), QStringLiteral("19")},
        {QStringLiteral("registrations-per-address"), QStringLiteral("1000000")},
        {QStringLiteral("connections-per-address"), QStringLiteral("1000")},
        {QStringLiteral("quotes-per-day"), QStringLiteral("1000000")},
    };
    return defaults;
}

}  // namespace

ServerProcess::ServerProcess() = default;

ServerProcess::~ServerProcess()
{
    // Ends the server while its temporary directory still exists, since members are destroyed only
    // after this body.
    stop();
}

QString ServerProcess::dataDir() const
{
    return m_root.filePath(QStringLiteral("data"));
}

QByteArray ServerProcess::log() const
{
    // The server's stderr is appended here, so after a restart the log still holds the earlier
    // runs.
    QFile file(m_root.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ServerProcess::failWith(const QString &error)
{
    // Always returns false, so a caller can record the reason and fail in one statement. A later
    // success does not clear the text.
    m_error = error;
    return false;
}

// Read anew on each call. An empty result means failure, with the reason already recorded.
QString ServerProcess::program()
{
    const QString path = qEnvironmentVariable("BRELLOW_SERVER_BIN");
    if (path.isEmpty()) {
        failWith(QStringLiteral("BRELLOW_SERVER_BIN is not set"));
        return {};
    }
    if (!QFileInfo(path).isExecutable()) {
        failWith(QStringLiteral("BRELLOW_SERVER_BIN is not an executable: ") + path);
        return {};
    }
    return path;
}

// Runs one command to its end in a process of its own, leaving m_server alone. Output is written
// only on success and may be null.
bool ServerProcess::run(const QStringList &arguments, const QByteArray &input, QByteArray *output)
{
    if (!m_root.isValid())
        return failWith(QStringLiteral("no temporary folder: ") + m_root.errorString());
    const QString path = program();
    if (path.isEmpty())
        return false;
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForStarted(commandTimeoutMs))
        return failWith(process.errorString());
    process.write(input);
    // Gives the command its end of input; one that reads to the end would otherwise wait until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(commandTimeoutMs)) {
        process.kill();
        // Waits for the kill to take effect, so the process object is not destroyed while its
        // child still runs.
        process.waitForFinished();
        return failWith(arguments.first() + QStringLiteral(" did not finish"));
    }
    const QByteArray out = process.readAllStandardOutput();
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return failWith(arguments.first() + QStringLiteral(" failed: ")
                        + QString::fromUtf8(process.readAllStandardError()));
    if (output)
        *output = out;
    return true;
}

bool ServerProcess::setAdmin(const QString &user, const QString &password)
{
    // The password goes through standard input, which keeps it out of the argument list that other
    // processes can see.
    return run({QStringLiteral("set-admin"), QStringLiteral("--data"), dataDir(),
                QStringLiteral("--user"), user},
               password.toUtf8() + '\n', nullptr);
}

int ServerProcess::publishNotice(const QString &heading, const QString &body)
{
    QByteArray output;
    if (!run({QStringLiteral("publish-notice"), QStringLiteral("--data"), dataDir(),
              QStringLiteral("--heading"), heading, QStringLiteral("--body"), body},
             {}, &output))
        return 0;
    // Output that is not a number also gives 0, the same as a failed command.
    return output.trimmed().toInt();
}

qint64 ServerProcess::pid() const
{
    return isRunning() ? m_server->processId() : 0;
}

bool ServerProcess::isRunning() const
{
    // A process that is still starting counts as running.
    return m_server && m_server->state() != QProcess::NotRunning;
}

bool ServerProcess::start(int timeoutMs)
{
    // Options set since the server started have no effect here; they need a stop() first.
    if (isRunning())
        return true;
    if (!m_root.isValid())
        return failWith(QStringLiteral("no temporary folder: ") + m_root.errorString());
    const QString path = program();
    if (path.isEmpty())
        return false;

    // One deadline covers both waits: if launching takes 500 of 20000 ms, 19500 remain for the
    // first line.
    const QDeadlineTimer deadline(timeoutMs);
    m_server = std::make_unique<QProcess>();
    // The log goes to a file: a pipe that nobody reads would block the server once full.
    m_server->setStandardErrorFile(m_root.filePath(QStringLiteral("server.log")),
                                   QIODevice::Append);
    // Port 0 lets the system choose a free port, so servers of tests running side by side don't
    // collide.
    QStringList arguments = {QStringLiteral("serve"), QStringLiteral("--data"), dataDir(),
                             QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("--port"), QStringLiteral("0")};
    QMap<QString, QString> options = testDefaults();
    // Replaces defaults of the same name: with min-free-mib set to 5, the server gets 5 and not 0.
    options.insert(m_options);
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        arguments << QStringLiteral("--") + it.key() << it.value();
    m_server->start(path, arguments);
    if (!m_server->waitForStarted(int(deadline.remainingTime())))
        return failWith(m_server->errorString());

    const QByteArray prefix = "listening on ";
    // Waits for a whole line, as the output may arrive in pieces. The state is checked each time
    // round, so a server that ends early is reported with its log and not as a timeout.
    while (!m_server->canReadLine()) {
        if (m_server->state() == QProcess::NotRunning)
            return failWith(QStringLiteral("the server ended: ") + QString::fromUtf8(log()));
        if (deadline.hasExpired()) {
            stop();
            return failWith(QStringLiteral("the server did not start listening in time"));
        }
        m_server->waitForReadyRead(int(deadline.remainingTime()));
    }
    const QByteArray line = m_server->readLine().trimmed();
    const QUrl url(QString::fromUtf8(line.mid(prefix.size())));
    // A URL without a port gives -1 and is refused, since tests could not reach the server through
    // it.
    if (!line.startsWith(prefix) || !url.isValid() || url.port() <= 0) {
        stop();
        return failWith(QStringLiteral("unexpected first line: ") + QString::fromUtf8(line));
    }
    m_baseUrl = url;
    return true;
}

void ServerProcess::stop()
{
    if (!m_server)
        return;
    if (m_server->state() != QProcess::NotRunning) {
        m_server->terminate();
        // A server that ignores the request to end is killed after ten seconds, so a test can't
        // hang here.
        if (!m_server->waitForFinished(stopTimeoutMs)) {
            m_server->kill();
            m_server->waitForFinished(stopTimeoutMs);
        }
    }
    // Also done when the server ended by itself, so its old address is not handed out again.
    m_server.reset();
    m_baseUrl.clear();
}

}  // namespace brellow::test
