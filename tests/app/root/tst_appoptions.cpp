// The app's command line: where the service and its second upload are, and --help without a
// display.
#include "app/root/appoptions.h"
#include "support/testcontext.h"

#include <QProcess>
#include <QtTest>

using namespace brellow;

// Most tests hand readAppOptions an argument list and the test configuration, then look at what
// comes back: the adjusted configuration, an error text, or the request for help. They run
// in-process and need no service. The last test starts the built program itself, because only a
// real process shows that help works without a display.
class AppOptionsTest : public QObject
{
    Q_OBJECT
private slots:
    void serviceAddresses_data();
    void serviceAddresses();
    void refusedCommandLines_data();
    void refusedCommandLines();
    void helpBesideAnythingElse();
    void helpNeedsNoDisplay();
};

void AppOptionsTest::serviceAddresses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QUrl>("service");
    QTest::addColumn<QUrl>("secondary");
    // These two must equal the addresses in the test configuration, as the first row passes no
    // arguments and expects them back.
    const QUrl buildService("http://127.0.0.1:8710/");
    const QUrl buildSecondary("http://127.0.0.1:8710/mirror/upload.php");
    QTest::newRow("the build's") << QStringList{} << buildService << buildSecondary;
    // The administrator's login goes with both uploads: a stand-in on another port takes both.
    QTest::newRow("--service moves the second upload too")
        << QStringList{"--service", "http://127.0.0.1:9123/"} << QUrl("http://127.0.0.1:9123/")
        << QUrl("http://127.0.0.1:9123/mirror/upload.php");
    // The folder is kept: the second upload's path is placed below brellow/, not at the root of
    // the host.
    QTest::newRow("--service with a folder")
        << QStringList{"--service", "https://shop.example/brellow/"} << QUrl("https://shop.example/brellow/")
        << QUrl("https://shop.example/brellow/mirror/upload.php");
    QTest::newRow("--secondary-upload named explicitly")
        << QStringList{"--service", "http://127.0.0.1:9123/", "--secondary-upload", "https://mirror.example/up.php"}
        << QUrl("http://127.0.0.1:9123/") << QUrl("https://mirror.example/up.php");
    // The link between the two works one way: naming the second upload leaves the service address
    // as it was.
    QTest::newRow("--secondary-upload alone") << QStringList{"--secondary-upload", "http://127.0.0.1:9124/up.php"}
                                              << buildService << QUrl("http://127.0.0.1:9124/up.php");
}

void AppOptionsTest::serviceAddresses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QUrl, service);
    QFETCH(QUrl, secondary);
    // The first entry stands for the program name, as in argv, and real arguments follow it.
    const AppOptions options = readAppOptions(QStringList{"brellow-fennix"} + arguments, test::testConfiguration());
    QVERIFY2(options.error.isEmpty(), qPrintable(options.error));
    QCOMPARE(options.configuration.serviceBaseUrl, service);
    QCOMPARE(options.configuration.secondaryUploadUrl, secondary);
    // No option here concerns the support address, so it must come through unchanged.
    QCOMPARE(options.configuration.supportAddress, test::testConfiguration().supportAddress);
}

void AppOptionsTest::refusedCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    // The slash matters because a relative address replaces whatever follows the last slash of its
    // base: without it, a folder at the end would be lost.
    QTest::newRow("service without its slash")
        << QStringList{"--service", "http://127.0.0.1:9123"}
        << "--service needs an http or https address ending with a slash";
    // This address does end with a slash, so it is the scheme alone that gets it refused, with the
    // same message.
    QTest::newRow("service not on the web") << QStringList{"--service", "file:///tmp/"}
                                            << "--service needs an http or https address ending with a slash";
    QTest::newRow("secondary not on the web") << QStringList{"--secondary-upload", "ftp://mirror.example/up"}
                                              << "--secondary-upload needs an http or https address";
    QTest::newRow("quit-after not a number") << QStringList{"--quit-after", "soon"}
                                             << "--quit-after needs a number of milliseconds";
    // The address would be acceptable, so only the misspelt name can cause the error. The wording
    // is that of Qt's command line parser and is compared exactly.
    QTest::newRow("unknown option") << QStringList{"--servic", "http://x/"} << "Unknown option 'servic'.";
}

void AppOptionsTest::helpBesideAnythingElse()
{
    // The same misspelt option is an error in the table above, but beside --help it must not keep
    // the help from being given.
    const AppOptions options =
        readAppOptions({"brellow-fennix", "--servic", "x", "--help"}, test::testConfiguration());
    QVERIFY(options.helpAsked);
    QVERIFY(options.helpText.contains(u"--secondary-upload <url>"));
}

void AppOptionsTest::refusedCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const AppOptions options = readAppOptions(QStringList{"brellow-fennix"} + arguments, test::testConfiguration());
    QCOMPARE(options.error, error);
}

// The built app, run as a terminal user runs it: no display of any kind.
void AppOptionsTest::helpNeedsNoDisplay()
{
    QProcess app;
    // Starts from the full environment and takes out only the display variables, so that whatever
    // else the program needs to start, such as library paths, stays.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    app.setProcessEnvironment(env);
    // The window system's options do not stand in the way.
    app.start(QStringLiteral(APP_BINARY), {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--help")});
    // This waits in real time, not on a manual clock. It gives false if the program never started
    // or still runs after 30 s, so a hang fails the test.
    QVERIFY(app.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.exitCode(), 0);
    // Reads standard output only, so help printed to standard error would fail the checks below.
    const QString out = QString::fromLocal8Bit(app.readAllStandardOutput());
    QVERIFY2(out.startsWith(u"Usage: brellow-fennix [options]"), qPrintable(out));
    for (const char* option : {"--data <dir>", "--service <url>", "--secondary-upload <url>", "--quit-after <ms>"})
        QVERIFY2(out.contains(QLatin1String(option)), option);
}

QTEST_GUILESS_MAIN(AppOptionsTest)
#include "tst_appoptions.moc"
