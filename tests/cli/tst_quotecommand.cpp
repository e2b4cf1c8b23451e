// The brellow-quote command as a program: lines in, lines out, exit status, and its tables from a
// settings file or from an installation's stores.
#include "support/joblines.h"
#include "support/unreadablesettings.h"
#include "quoting/memorystoreview.h"
#include "quoting/pricingtables.h"
#include "store/settingsfile.h"
#include "store/storedatabase.h"
#include "store/stores.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace brellow;
using namespace brellow::test;
using brellow::testing::nestedFile;

namespace {

// Result of one finished process. The exit code stays -1 and both outputs stay empty if the
// program does not start or runs out of time; a crash also gives -1, but keeps what was printed.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Feeds the whole input at once, ends it, and collects the output after the process has finished.
// It suits tests that need no answer while input is still open; answersEachLineAsItArrives drives
// its own process for that.
Run runQuote(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral(BRELLOW_QUOTE_BIN), args);
    Run run;
    if (!p.waitForStarted(10000))
        return run;
    p.write(input);
    // Marks the end of standard input. The command reads lines until then, so without this the
    // wait below would run into its time limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Gives the killed process time to end before the QProcess object is destroyed.
        p.waitForFinished(5000);
        return run;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1,
    // which no test expects.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

// Each item becomes one line, the last included, as the join leaves out the final line feed.
QByteArray lines(const QList<QByteArray>& items) { return items.join('\n') + '\n'; }

// Full answer for the flat job with a mark-up of 40. The figures agree with each other: 1000 cards
// at 21 a sheet need 48 sheets, 155 / 48 gives the price per sheet, and 155 * 1.4 = 217 leaves a
// profit of 62. Several tests compare against this exact text, so field order and number format
// count too.
const QByteArray businessCardsQuote = R"({"numberOut":21,"sheetsRequired":"48","Quote":155,"finalQuote":217,"profit":62,)"
                                      R"("FinalQuote":"$217","pricePerSheet":"$3.2291666666666665","AOArray":[],"UpChargeSetup":45})";

// Writes the defaults of the given stores into the registry, as the settings screens would.
void writeDefaults(Stores& stores, const QStringList& names)
{
    const MemoryStoreView defaults = pricingDefaults();
    for (const QString& name : names) {
        Store store = stores.open(name);
        // The keys come from the same view that find searches, so each lookup has a value to
        // dereference.
        for (const QString& key : defaults.keys(name))
            store.set(key, *defaults.find(name, key));
    }
}

// SHA-256 of the file's whole content, used to show that a run left a database unchanged byte for
// byte. A file that cannot be opened gives an empty array.
QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class QuoteCommandRun : public QObject
{
    Q_OBJECT
private slots:
    void firstWorkedExample();
    void badLinesDoNotStopTheRest();
    void answersEachLineAsItArrives();
    void helpAndArguments();
    void tablesFromSettingsFile();
    void tablesFromInstallation();
};

// Spells the job out as raw JSON instead of using the job helpers, so the field names the command
// accepts are pinned here as well. Numbers appear both bare and as text, as with quantity.
void QuoteCommandRun::firstWorkedExample()
{
    const QByteArray input =
        R"({"job":"flat","flatW":3.5,"flatH":2,"FSpaperWidth":12,"FSpaperHeigt":18,"FSpaperCost":0,"FSfrontColor":"Full Color",)"
        R"("FSbackColor":"Black","zeroBleed":"No","quantity":"1000","FSCoating":"Gloss Coating","variableSwitch":"No",)"
        R"("foldingSwitch":"No","laminationSwitch":"No","settings":{"generalsettings":{"MarkUp":40}}})"
        "\n";
    const Run run = runQuote({}, input);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, businessCardsQuote + '\n');
}

void QuoteCommandRun::badLinesDoNotStopTheRest()
{
    // The last line has no line feed and Windows line ends are read too.
    const QByteArray input = line(withMarkUp(flatJob(), 40)) + "\r\n" + "nope\n" + line(bookletJob()) + "\n\n"
                             + line(without(bookletJob(), "pages"));
    const Run run = runQuote({}, input);
    // One refused line is enough for status 1, even though the good lines around it were answered.
    QCOMPARE(run.exitCode, 1);
    const QList<QByteArray> out = run.out.split('\n');
    // Five input lines give five answers in the same order; the line feed after the last answer
    // adds an empty sixth piece to the split.
    QCOMPARE(out.size(), 6);
    QCOMPARE(out[0], businessCardsQuote);
    const QByteArray notJson = R"x({"error":"not valid JSON)x";
    const QByteArray booklet = R"({"numberOut":1,"sheetsRequired":"2000","Quote":1590,)";
    QVERIFY2(out[1].startsWith(notJson), out[1]);
    QVERIFY2(out[2].startsWith(booklet), out[2]);
    QCOMPARE(out[3], QByteArray(R"({"error":"empty line: a job is one JSON object"})"));
    QCOMPARE(out[4], QByteArray(R"({"error":"missing field \"pages\""})"));
    QCOMPARE(out[5], QByteArray());

    // No input at all means no lines, so nothing is refused. That differs from an empty line,
    // which gets an error answer above.
    QCOMPARE(runQuote({}, QByteArray()).exitCode, 0);

    // A line far longer than any job is refused without being held whole; the next one is read.
    const Run longLine = runQuote({}, QByteArray(3 << 20, 'x') + '\n' + line(withMarkUp(flatJob(), 40)) + '\n');
    // The line is 3 << 20 = 3145728 bytes, three times the limit. The exact comparison below also
    // shows that it yields a single error, not one for each part read.
    QCOMPARE(longLine.exitCode, 1);
    QCOMPARE(longLine.out, QByteArray(R"({"error":"line longer than 1048576 bytes"})") + '\n' + businessCardsQuote + '\n');
}

void QuoteCommandRun::answersEachLineAsItArrives()
{
    // A program that sends one job and waits gets its answer while standard input stays open.
    QProcess p;
    p.start(QStringLiteral(BRELLOW_QUOTE_BIN), {});
    QVERIFY(p.waitForStarted(10000));
    p.write(line(withMarkUp(flatJob(), 40)) + '\n');
    QByteArray out;
    // Output may arrive in pieces, so reading goes on until a line feed is seen. If nothing comes
    // for ten seconds or the process ends, the loop stops and the comparison below fails.
    while (!out.contains('\n') && p.waitForReadyRead(10000))
        out += p.readAllStandardOutput();
    QCOMPARE(out, businessCardsQuote + '\n');
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
}

void QuoteCommandRun::helpAndArguments()
{
    const Run help = runQuote({QStringLiteral("--help")}, {});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("Usage: brellow-quote"));
    QVERIFY(help.out.contains("Example:"));

    // Three kinds of bad arguments: an unknown option, an option without its value, and two table
    // sources at once.
    for (const QStringList& args : {QStringList{QStringLiteral("--fast")}, QStringList{QStringLiteral("--settings")},
                                    QStringList{QStringLiteral("--settings"), QStringLiteral("a"), QStringLiteral("--store"), QStringLiteral("b")}}) {
        const Run bad = runQuote(args, line(flatJob()) + '\n');
        // Status 2 means the run could not begin, unlike status 1 for refused lines. A valid job
        // is supplied, so the empty output shows that no line was answered.
        QCOMPARE(bad.exitCode, 2);
        QVERIFY(bad.out.isEmpty());
        QVERIFY(bad.err.contains("--help"));
    }
}

void QuoteCommandRun::tablesFromSettingsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray file;
    {
        // The block closes the database once the file's bytes are built; from then on only the XML
        // is used.
        StoreDatabase database(dir.filePath(QStringLiteral("build.sqlite")));
        Stores stores(database);
        // The general settings store is left out on purpose, so that the run has to fall back on
        // its defaults for it.
        writeDefaults(stores, {advancedPricingStore, additionalOperationsStore, bookletSettingsStore});
        stores.open(advancedPricingStore).set(QStringLiteral("FSSetup1"), QStringLiteral("100"));
        stores.open(additionalOperationsStore).remove(QStringLiteral("AO3Setup"));
        file = buildSettingsFile(stores);
    }
    const QString path = dir.filePath(settingsFileName);
    {
        // The block closes the file, which flushes it to disk before the command opens it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }

    // The set-up of range 1 is 100 instead of 45; the general settings keep their defaults (no
    // mark-up) unless the line sets them; a key the file lacks is missing.
    const Run run = runQuote({QStringLiteral("--settings"), path},
                             lines({line(flatJob()), line(withMarkUp(flatJob(), 40)), line(with(flatJob(), "FSCoating", "UV Coating"))}));
    // The third job ends in an Error price because of a missing table value, yet its line was well
    // formed, so the status stays 0.
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> out = run.out.split('\n');
    QCOMPARE(out.size(), 4);
    // Raising the set-up from 45 to 100 adds 55 to the quote: 155 + 55 = 210. With a mark-up of 40
    // the final price is 210 * 1.4 = 294 and the profit 84.
    const QByteArray noMarkUp = R"({"numberOut":21,"sheetsRequired":"48","Quote":210,"finalQuote":210,"profit":0,)";
    const QByteArray markUp40 = R"({"numberOut":21,"sheetsRequired":"48","Quote":210,"finalQuote":294,"profit":84,)";
    const QByteArray error = R"("FinalQuote":"Error")";
    QVERIFY2(out[0].startsWith(noMarkUp), out[0]);
    QVERIFY2(out[1].startsWith(markUp40), out[1]);
    QVERIFY2(out[2].contains(error), out[2]);

    const QString notXml = dir.filePath(QStringLiteral("broken.xml"));
    {
        QFile f(notXml);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Both elements are left open, so the text is not well-formed XML.
        f.write("<settings><advancedPricing>");
    }
    const Run broken = runQuote({QStringLiteral("--settings"), notXml}, line(flatJob()) + '\n');
    QCOMPARE(broken.exitCode, 2);
    QVERIFY(broken.err.contains("is not a settings file"));
    // Nesting deep enough to overflow a recursive reader's stack is refused by name, not a crash.
    const QString deep = dir.filePath(QStringLiteral("deep.xml"));
    {
        QFile f(deep);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(nestedFile(100000));
    }
    const Run deepRun = runQuote({QStringLiteral("--settings"), deep}, line(flatJob()) + '\n');
    QCOMPARE(deepRun.exitCode, 2);
    QVERIFY(deepRun.out.isEmpty());
    QVERIFY2(deepRun.err.contains("deep.xml is not a settings file: nested deeper than a settings file"), deepRun.err);
    QCOMPARE(runQuote({QStringLiteral("--settings"), dir.filePath(QStringLiteral("absent.xml"))}, {}).exitCode, 2);
}

void QuoteCommandRun::tablesFromInstallation()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(storeDatabaseFileName);
    {
        StoreDatabase database(path);
        Stores stores(database);
        writeDefaults(stores, {generalSettingsStore, advancedPricingStore, additionalOperationsStore, bookletSettingsStore});
        // Saved by the general settings screen: a number.
        stores.open(generalSettingsStore).set(QStringLiteral("MarkUp"), 40.0);
    }
    // A copy of an installation's file in the plain journal mode, as another tool may leave it,
    // and not writable: only reading it must neither switch it to WAL nor need to write.
    {
        const QString connection = QStringLiteral("journal-mode");
        {
            // The database handle and the query must be gone before removeDatabase is called,
            // since Qt warns about a connection still in use. The inner block sees to that.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Taken after the journal mode and permissions were changed, so any later difference comes
    // from the run itself.
    const QByteArray before = digestOf(path);
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);

    // The option takes the installation's directory, not the path of the database file.
    const Run run = runQuote({QStringLiteral("--store"), dir.path()}, line(flatJob()) + '\n');
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, businessCardsQuote + '\n');
    QCOMPARE(digestOf(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), filesBefore);  // no journal files left

    // Another database under the name is refused and left as it was.
    QTemporaryDir other;
    const QString otherPath = other.filePath(storeDatabaseFileName);
    {
        const QString connection = QStringLiteral("other-database");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(otherPath);
            QVERIFY(db.open());
            // Creating a table makes this a real SQLite database, so it must be refused for its
            // content and not because it cannot be opened.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
        }
        QSqlDatabase::removeDatabase(connection);
    }
    const QByteArray otherBefore = digestOf(otherPath);
    const Run refused = runQuote({QStringLiteral("--store"), other.path()}, line(flatJob()) + '\n');
    QCOMPARE(refused.exitCode, 2);
    QVERIFY(refused.err.contains("is not the stores file"));
    QCOMPARE(digestOf(otherPath), otherBefore);

    QTemporaryDir empty;
    const Run missing = runQuote({QStringLiteral("--store"), empty.path()}, line(flatJob()) + '\n');
    // A directory without the database is an error too; the command does not fall back on default
    // tables.
    QCOMPARE(missing.exitCode, 2);
    QVERIFY(missing.err.contains("no stores.sqlite"));
}

QTEST_GUILESS_MAIN(QuoteCommandRun)
#include "tst_quotecommand.moc"
