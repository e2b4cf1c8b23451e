// The data folder's writes on a disk that refuses them: a write that fails leaves no temporary
// file behind. The refusal is a file-size limit in a child process (a limit on this process would
// hold for the test's own output too).
#include "datafolder.h"
#include "support/filesizelimit.h"

#include <sodium.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace brellow::server;

// Each row forks a child that tries one kind of write under the limit and reports by exit code;
// the parent then compares the folder's listing with the one taken before.
class DataFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(sodium_init() >= 0); }
    void failedWriteLeavesNoTemporaryFile_data();
    void failedWriteLeavesNoTemporaryFile();
};

namespace {

const std::string identifier = "0A1B2C3D-0A1B-0A1B-0A1B-0A1B2C3D4E5F";

enum Write { Settings, Logo, Message };

// Child exit codes.
constexpr int refused = 0;
// Success for this test is the refusal, so a write that goes through has a failing code.
constexpr int written = 1;
constexpr int otherFailure = 2;

}  // namespace

void DataFolderTest::failedWriteLeavesNoTemporaryFile_data()
{
    QTest::addColumn<int>("write");
    QTest::addColumn<QString>("folder");  // relative to the data folder
    QTest::newRow("settings file") << int(Settings) << "files/settings";
    QTest::newRow("logo") << int(Logo) << QString::fromStdString("files/" + identifier);
    QTest::newRow("outbox message") << int(Message) << "outbox";
}

void DataFolderTest::failedWriteLeavesNoTemporaryFile()
{
    QFETCH(int, write);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const DataFolder data(dir.path().toStdString());
    data.prepare();
    const QString where = dir.filePath(folder);
    // The folder is made beforehand, so the write cannot fail merely because it is absent.
    QVERIFY(QDir().mkpath(where));
    // Hidden files are listed too, so a temporary file with a leading dot would not go unnoticed.
    const QStringList before = QDir(where).entryList(QDir::Files | QDir::Hidden);

    // 64 KiB against a limit of 4096 bytes: the write can begin but not finish.
    const std::string content(64 * 1024, 'x');
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Stays in force if something other than a filesystem_error is thrown, so an unrelated
        // failure is not taken for the refusal.
        int code = otherFailure;
        {
            const brellow::test::FileSizeLimit limit(4096);
            try {
                UploadVerdict verdict;
                verdict.status = 200;
                verdict.kind = write == Logo ? UploadKind::Logo : UploadKind::Settings;
                verdict.folder = identifier;
                verdict.fileName = "LOGO-" + identifier + ".jpg";
                if (write == Message)
                    data.storeMessage(content);
                else
                    data.store(UploadArea::Primary, verdict, content);
                code = written;
            } catch (const std::filesystem::filesystem_error&) {
                code = refused;
            } catch (...) {
            }
        }
        // Ends the child without exit handlers or a return into Qt Test, which would run the
        // remaining tests twice and let the child's copy of dir delete the parent's folder.
        _exit(code);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit. A child killed by a signal, as SIGXFSZ
    // does by default when a file passes its size limit, fails here.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), refused);
    QCOMPARE(QDir(where).entryList(QDir::Files | QDir::Hidden), before);
}

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
