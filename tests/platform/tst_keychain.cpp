// The broker's password in the device's protected storage, against a real secret service: a private
// session bus and gnome-keyring on it, both started here with every folder they and the store use
// in a temporary home. Where no keychain answers (no bus, or a bus without a secret service) the
// cases run in a child process of this test, since libsecret keeps its first bus for the process.
#include "platform/keychaincredentialstore.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

using namespace brellow;

namespace {

const QString service = QStringLiteral("Brellow Fennix");
const QString key = QStringLiteral("yourPass");
constexpr int deadlineMs = 20'000;
// The child process's argument: run the cases without a keychain.
constexpr char withoutKeychainArg[] = "--without-keychain";

// The loop settle() runs; every answer wakes it to look again.
QEventLoop* waiting = nullptr;
void wake()
{
    if (waiting)
        waiting->quit();
}

// Runs the event loop until `done` holds or the deadline passes.
bool settle(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        waiting = &loop;
        QTimer::singleShot(int(deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
        waiting = nullptr;
    }
    return done();
}

// What a read answers, as the cases compare it: the secret, nothing, or no answer at all.
const QString nothing = QStringLiteral("(nothing)");
const QString noAnswer = QStringLiteral("(no answer in time)");

QString shown(const std::optional<QString>& secret)
{
    return secret.value_or(nothing);
}

QString readOnce(CredentialStore& store)
{
    std::optional<QString> answer;
    store.read(key, [&answer](std::optional<QString> secret) {
        answer = shown(secret);
        wake();
    });
    return settle([&answer] { return answer.has_value(); }) ? *answer : noAnswer;
}

std::optional<bool> writeOnce(CredentialStore& store, const QString& secret)
{
    std::optional<bool> stored;
    store.write(key, secret, [&stored](bool ok) {
        stored = ok;
        wake();
    });
    settle([&stored] { return stored.has_value(); });
    return stored;
}

std::optional<bool> removeOnce(CredentialStore& store)
{
    std::optional<bool> removed;
    store.remove(key, [&removed](bool ok) {
        removed = ok;
        wake();
    });
    settle([&removed] { return removed.has_value(); });
    return removed;
}

// Every file under `root` whose bytes hold the secret (as UTF-8 or UTF-16), leaving out `except`.
QStringList filesHolding(const QString& root, const QString& secret, const QString& except = {})
{
    QStringList found;
    const QByteArray utf8 = secret.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2);
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!except.isEmpty() && path.startsWith(except + u'/'))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;  // sockets and the like
        const QByteArray bytes = file.readAll();
        if (bytes.contains(utf8) || bytes.contains(utf16))
            found << path;
    }
    return found;
}

// A session bus of its own, with no service files, so nothing starts on it unless asked.
class PrivateBus
{
public:
    ~PrivateBus() { stop(); }

    bool start(const QString& folder)
    {
        const QString config = folder + "/bus.conf";
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir="
                   + folder.toUtf8()
                   + "</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                     "</busconfig>\n");
        file.close();
        ownGroup(m_daemon);
        m_daemon.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address"});
        if (!m_daemon.waitForStarted(deadlineMs))
            return false;
        QDeadlineTimer deadline(deadlineMs);
        while (!m_daemon.canReadLine() && m_daemon.state() == QProcess::Running && !deadline.hasExpired())
            m_daemon.waitForReadyRead(int(deadline.remainingTime()));
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !address.isEmpty();
    }

    void stop() { endGroup(m_daemon); }

    // Each daemon leads a process group of its own, ended whole at the end, and ends with this
    // test even where the test dies before its clean-up.
    static void ownGroup(QProcess& process)
    {
        process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
    }

    static void endGroup(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(deadlineMs)) {
            ::kill(-pid_t(process.processId()), SIGKILL);
            process.waitForFinished(deadlineMs);
        }
    }

    QString address;

private:
    QProcess m_daemon;
};

// What would lead the store or the daemons to the user's own session, display or keyring.
constexpr const char* sessionVariables[] = {
    "DISPLAY",         "WAYLAND_DISPLAY",  "DBUS_SESSION_BUS_ADDRESS", "XDG_CURRENT_DESKTOP",
    "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_KEYRING_CONTROL"};

// The folders the store, Qt and the daemons would otherwise take from the user's own home.
QProcessEnvironment privateHome(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : sessionVariables)
        env.remove(name);
    env.insert("HOME", home);
    for (const auto& [name, sub] : {std::pair{"XDG_DATA_HOME", "data"},
                                    {"XDG_CONFIG_HOME", "config"},
                                    {"XDG_CACHE_HOME", "cache"},
                                    {"XDG_STATE_HOME", "state"},
                                    {"XDG_RUNTIME_DIR", "run"}}) {
        QDir(home).mkpath(sub);
        env.insert(name, home + '/' + sub);
    }
    QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return env;
}

// This process takes the private home and bus before its first keychain call.
void adopt(const QProcessEnvironment& env)
{
    for (const char* name : sessionVariables)
        qunsetenv(name);
    for (const QString& name : env.keys())
        qputenv(name.toLocal8Bit().constData(), env.value(name).toLocal8Bit());
}

}  // namespace

// The same store used in order: what one call leaves, the next sees, whatever is still in flight.
// Shared by both runs: with a keychain, and without one (kept for the run).
class Ordering
{
public:
    static void table()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");  // what a read issued last answers
        // w:X writes X, r reads, d removes; all issued at once, without waiting on the answers.
        QTest::newRow("read while a write is in flight") << "w:first r"
                                                         << "first";
        QTest::newRow("read while a second write is in flight") << "w:first w:second r"
                                                                << "second";
        QTest::newRow("remove while a write is in flight") << "w:first d r" << nothing;
        QTest::newRow("write after a remove in flight") << "w:first d w:second r"
                                                        << "second";
    }

    static void run(CredentialStore& store, const QString& steps, const QString& expected)
    {
        // A settled first secret, so that a stale answer shows.
        QVERIFY(writeOnce(store, "settled").has_value());
        QCOMPARE(readOnce(store), QString("settled"));
        int pending = 0;
        QString last = noAnswer;
        for (const QString& step : steps.split(u' ')) {
            ++pending;
            if (step == u"r")
                store.read(key, [&](std::optional<QString> secret) {
                    last = shown(secret);
                    --pending;
                    wake();
                });
            else if (step == u"d")
                store.remove(key, [&](bool) { --pending, wake(); });
            else
                store.write(key, step.mid(2), [&](bool) { --pending, wake(); });
        }
        QVERIFY(settle([&pending] { return pending == 0; }));
        QCOMPARE(last, expected);
        // And what the store settled on is what the next read sees.
        QCOMPARE(readOnce(store), expected);
        removeOnce(store);
    }
};

// Run in a child process: a bus address of nothing, or of a bus no secret service is on.
class WithoutKeychain : public QObject
{
    Q_OBJECT
private slots:
    void keptForTheRunOnly()
    {
        KeychainCredentialStore store(service);
        QVERIFY(store.keepsSecretsBetweenStarts());  // nothing asked yet
        QCOMPARE(writeOnce(store, "run only secret"), std::optional<bool>(false));
        QVERIFY(!store.keepsSecretsBetweenStarts());  // the app says so to the broker
        QCOMPARE(readOnce(store), QString("run only secret"));
        KeychainCredentialStore nextStart(service);
        QCOMPARE(readOnce(nextStart), nothing);
        QVERIFY(!nextStart.keepsSecretsBetweenStarts());  // a read that no keychain answered tells too
        QCOMPARE(writeOnce(store, "second run only secret"), std::optional<bool>(false));
        QCOMPARE(readOnce(store), QString("second run only secret"));
        removeOnce(store);
        QCOMPARE(readOnce(store), nothing);
    }

    void ordering_data() { Ordering::table(); }
    void ordering()
    {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        KeychainCredentialStore store(service);
        Ordering::run(store, steps, expected);
    }
};

class Keychain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void passwordSurvivesRestart();
    void signingOutForgets();
    void secondWriteReplacesTheFirst();
    void storeEndsBeforeTheKeychainAnswers();
    void ordering_data() { Ordering::table(); }
    void ordering();
    void withoutKeychain_data();
    void withoutKeychain();

private:
    QTemporaryDir m_home;
    QString m_keyrings;  // the keyring's own files, the one place the secret may be
    PrivateBus m_bus;
    QProcess m_keyring;
};

void Keychain::initTestCase()
{
    QVERIFY(m_home.isValid());
    const QProcessEnvironment home = privateHome(m_home.path());
    m_keyrings = home.value("XDG_DATA_HOME") + "/keyrings";
    QVERIFY2(m_bus.start(home.value("XDG_RUNTIME_DIR")), "dbus-daemon did not start (package dbus-daemon)");

    QProcessEnvironment env = home;
    env.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address);
    m_keyring.setProcessEnvironment(env);
    PrivateBus::ownGroup(m_keyring);
    // The password on stdin makes and unlocks a login keyring in the private home (an empty one
    // makes none).
    m_keyring.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    QVERIFY2(m_keyring.waitForStarted(deadlineMs), "gnome-keyring-daemon did not start (package gnome-keyring)");
    m_keyring.write("throw-away login password");
    QVERIFY(m_keyring.waitForBytesWritten(deadlineMs));
    m_keyring.closeWriteChannel();

    QProcess wait;
    wait.setProcessEnvironment(env);
    wait.start("gdbus",
               {"wait", "--session", "--timeout", QString::number(deadlineMs / 1000), "org.freedesktop.secrets"});
    QVERIFY2(wait.waitForStarted(deadlineMs), "gdbus did not start (package libglib2.0-bin)");
    QVERIFY2(wait.waitForFinished(2 * deadlineMs) && wait.exitStatus() == QProcess::NormalExit && wait.exitCode() == 0,
             qPrintable("no secret service came on the bus: " + wait.readAllStandardError()
                        + m_keyring.readAllStandardError()));
    adopt(env);
}

void Keychain::cleanupTestCase()
{
    PrivateBus::endGroup(m_keyring);
    m_bus.stop();
}

void Keychain::passwordSurvivesRestart()
{
    const QString secret = QStringLiteral("kept across starts 7f3a");
    {
        KeychainCredentialStore store(service);
        // QtKeychain reaches the secret service through libsecret, loaded at run time.
        QVERIFY2(writeOnce(store, secret) == std::optional<bool>(true),
                 "the keychain did not keep the password (package libsecret-1-0)");
    }
    KeychainCredentialStore nextStart(service);
    QCOMPARE(readOnce(nextStart), QString(secret));
    QVERIFY(nextStart.keepsSecretsBetweenStarts());
    // It went to the private home's keyring, and nowhere else in that home.
    QVERIFY(QFile::exists(m_keyrings + "/login.keyring"));
    QCOMPARE(filesHolding(m_home.path(), secret, m_keyrings), QStringList());
    removeOnce(nextStart);
}

void Keychain::signingOutForgets()
{
    {
        KeychainCredentialStore store(service);
        QCOMPARE(writeOnce(store, "signed in"), std::optional<bool>(true));
        QCOMPARE(removeOnce(store), std::optional<bool>(true));
        QCOMPARE(readOnce(store), nothing);
    }
    KeychainCredentialStore nextStart(service);
    QCOMPARE(readOnce(nextStart), nothing);
    QVERIFY(nextStart.keepsSecretsBetweenStarts());  // a missing entry is the keychain's answer
    QCOMPARE(removeOnce(nextStart), std::optional<bool>(true));  // nothing to remove is no failure
}

void Keychain::secondWriteReplacesTheFirst()
{
    {
        KeychainCredentialStore store(service);
        QCOMPARE(writeOnce(store, "first password"), std::optional<bool>(true));
        QCOMPARE(writeOnce(store, "second password"), std::optional<bool>(true));
    }
    KeychainCredentialStore nextStart(service);
    QCOMPARE(readOnce(nextStart), QString("second password"));
    removeOnce(nextStart);
}

void Keychain::storeEndsBeforeTheKeychainAnswers()
{
    auto store = std::make_unique<KeychainCredentialStore>(service);
    bool answered = false;
    store->write(key, "written as the app ends", [&answered](bool) { answered = true; });
    store.reset();
    // The keychain still takes it, and answers no store that is gone.
    KeychainCredentialStore nextStart(service);
    QCOMPARE(readOnce(nextStart), QString("written as the app ends"));
    QVERIFY(!answered);
    removeOnce(nextStart);
}

void Keychain::ordering()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    KeychainCredentialStore store(service);
    Ordering::run(store, steps, expected);
}

void Keychain::withoutKeychain_data()
{
    QTest::addColumn<bool>("withBus");
    QTest::newRow("no session bus") << false;
    QTest::newRow("a bus without a secret service") << true;
}

void Keychain::withoutKeychain()
{
    QFETCH(bool, withBus);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = privateHome(home.path());
    PrivateBus bus;
    if (withBus) {
        QVERIFY2(bus.start(env.value("XDG_RUNTIME_DIR")), "dbus-daemon did not start");
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address);
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {withoutKeychainArg});
    QVERIFY(child.waitForFinished(10 * deadlineMs));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    for (const char* secret : {"run only secret", "second", "settled"})
        QCOMPARE(filesHolding(home.path(), secret), QStringList());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], withoutKeychainArg) == 0) {
        WithoutKeychain cases;
        return QTest::qExec(&cases, QStringList{argv[0]});
    }
    Keychain cases;
    return QTest::qExec(&cases, argc, argv);
}

#include "tst_keychain.moc"
