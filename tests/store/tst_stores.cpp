// The store mechanism: typed values on disk, shared handles, clearing, groups, and durability
// when the process is killed.
#include "support/storedump.h"
#include "store/settingsfile.h"
#include "store/storedatabase.h"
#include "store/stores.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unistd.h>

using namespace brellow;
using brellow::testing::dump;

namespace {

// These variables are how the parent test passes orders to a second run of this executable. The
// mode picks the child function, the file names the database, and the kill count matters to the
// install child alone.
const char* childModeVar = "BRELLOW_STORE_TEST_CHILD";
const char* childFileVar = "BRELLOW_STORE_TEST_FILE";
const char* killAfterVar = "BRELLOW_STORE_TEST_KILL_AFTER";

// Writes straight to the descriptor, past stdio's buffer, because a killed process never flushes
// that buffer and its last lines would be lost.
void say(const QByteArray& line)
{
    const QByteArray out = line + '\n';
    // One write per line: a line is in the pipe whole or not at all when the process is killed.
    (void)!::write(STDOUT_FILENO, out.constData(), size_t(out.size()));
}

// Builds a document whose five sections each hold the tag in at least one entry, so documents with
// different tags differ in every section. With "old", FSMaxRange1 becomes "old500". The entries
// are a flat list of keys and values in turn.
SettingsDocument document(const QString& tag)
{
    SettingsDocument doc;
    doc.sections = {
        {"additionaloperations", {"AO1Name", tag + " fold", "AO1Cost", "0.05"}},
        {"paper", {"paperArray", tag + "P," + tag + "Q", tag + "PName", "Gloss"}},
        {"priceBreaks", {"FSMaxRange1", tag + "500"}},
        {"advancedPricing", {"FSMaxRange2", tag + "1000", "FSPerc2", "10"}},
        {"bookletsettings", {"saddleCost", tag + "0.1"}},
    };
    return doc;
}

// A burst of writes, each key printed only after set() has returned; runs until killed.
int burstChild(const QString& file)
{
    StoreDatabase db(file);
    Stores stores(db);
    Store store = stores.open("burst");
    // The bound is only a ceiling: the parent kills this process long before, once it has read
    // enough lines.
    for (int i = 0; i < 1'000'000; ++i) {
        // Indexes 2, 5, 8 and so on write a text and a list in one group; the others write a
        // single number outside a group, so both ways of committing are covered.
        if (i % 3 == 2) {
            StoreDatabase::Group group(db);
            store.set(QStringLiteral("t%1").arg(i), QStringLiteral("v%1").arg(i));
            store.set(QStringLiteral("l%1").arg(i), QStringList{QString::number(i), ""});
        } else {
            // Adding a half keeps the number exact in a double, so the parent can compare for
            // equality.
            store.set(QStringLiteral("n%1").arg(i), i + 0.5);
        }
        // This must stay outside the branch above: the group ends with that scope, and an index
        // may be announced only after its group has ended.
        say(QByteArray::number(i));
    }
    return 0;
}

// Installs the new document, ending the process abruptly after the given number of row writes.
int installChild(const QString& file, int killAfter)
{
    StoreDatabase db(file);
    Stores stores(db);
    int writes = 0;
    // With zero no hook is set and the install runs to its end. Otherwise the process ends inside
    // the hook, where _exit runs no destructors, so neither the group nor the database gets a
    // chance to tidy up. Code 3 tells the parent that the chosen write was reached.
    if (killAfter > 0)
        db.setAfterWriteHook([&] {
            if (++writes == killAfter)
                ::_exit(3);
        });
    installSettings(document("new"), stores);
    return 0;
}

// Compares numbers by their bits, since == would call NaN unequal to itself and would let minus
// zero pass for zero. The index check comes first so that std::get on the second value cannot
// throw.
bool sameValue(const StoredValue& a, const StoredValue& b)
{
    if (a.index() != b.index())
        return false;
    if (const auto* x = std::get_if<double>(&a))
        return std::bit_cast<quint64>(*x) == std::bit_cast<quint64>(std::get<double>(b));
    return a == b;
}

}  // namespace

class StoreMechanism : public QObject
{
    Q_OBJECT
public:
    // QtTest calls this before it creates its own application object, which leaves the child free
    // to create one.
    static void initMain();

private slots:
    void valuesKeepTheirTypeAcrossReopen_data();
    void valuesKeepTheirTypeAcrossReopen();
    void handlesOfOneNameShareOneMap();
    void removeClearAndKeys();
    void groupIsOneTransaction();
    void unopenableDatabaseStillServesTheRun_data();
    void unopenableDatabaseStillServesTheRun();
    void everyReturnedWriteSurvivesAKill();
    void killedInstallLeavesThePreviousStoresWhole_data();
    void killedInstallLeavesThePreviousStoresWhole();

private:
    // One folder serves all the tests of the run, so each test, and each data row that needs a
    // fresh database, uses a file name of its own.
    QTemporaryDir m_dir;
};

void StoreMechanism::initMain()
{
    // The durability tests run this executable again as the process to be killed.
    const QByteArray mode = qgetenv(childModeVar);
    if (mode.isEmpty())
        return;
    // QCoreApplication keeps referring to argc and argv, so they have to live as long as it does.
    static char name[] = "child";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    QCoreApplication app(argc, argv);
    const QString file = qEnvironmentVariable(childFileVar);
    // Any mode other than "burst" that is not empty runs the install.
    const int code = mode == "burst" ? burstChild(file) : installChild(file, qEnvironmentVariableIntValue(killAfterVar));
    // _exit does not flush stdio, hence the flush by hand. Leaving this way also keeps the child
    // from going on to run the test suite itself.
    std::fflush(stdout);
    ::_exit(code);
}

void StoreMechanism::valuesKeepTheirTypeAcrossReopen_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<StoredValue>("value");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("text") << "FSMaxRange1" << StoredValue(QString("500"));
    QTest::newRow("empty text") << "flag" << StoredValue(QString(""));
    // A null text must not reach the database as SQL NULL: it reads back as the empty text.
    QTest::newRow("null text") << "flag" << StoredValue(QString());
    QTest::newRow("text with quotes and accents") << "yourCompany" << StoredValue(QString("O'Neil \"Print\" Ç & <co>"));
    QTest::newRow("number") << "markUp" << StoredValue(75.0);
    QTest::newRow("fraction") << "AO1Cost" << StoredValue(0.08);
    QTest::newRow("NaN") << "bad" << StoredValue(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("infinity") << "inf" << StoredValue(inf);
    QTest::newRow("minus infinity") << "minf" << StoredValue(-inf);
    QTest::newRow("minus zero") << "mzero" << StoredValue(-0.0);
    // The comma inside "B,C" and the empty last item catch a list stored as comma-joined text: it
    // would come back as four items instead of three.
    QTest::newRow("list") << "paperArray" << StoredValue(QStringList{"A", "B,C", ""});
    // This row and the next both join to an empty text, yet must come back as different lists, of
    // one item and of none.
    QTest::newRow("list of one empty text") << "paperArray" << StoredValue(QStringList{""});
    QTest::newRow("empty list") << "paperArray" << StoredValue(QStringList{});
    QTest::newRow("empty key") << "" << StoredValue(QString("x"));
    QTest::newRow("key that looks like SQL") << "k'); DROP TABLE entries; --" << StoredValue(1.0);
}

void StoreMechanism::valuesKeepTheirTypeAcrossReopen()
{
    QFETCH(QString, key);
    QFETCH(StoredValue, value);
    // Each row gets its own file, such as types-minus-zero.sqlite, so the check of keys() below
    // sees the one key of this row and nothing from earlier rows.
    const QString file = m_dir.filePath(QString("types-%1.sqlite").arg(QTest::currentDataTag()).replace(' ', '-'));
    {
        StoreDatabase db(file);
        QVERIFY2(db.isOpen(), qPrintable(db.errorText()));
        Stores stores(db);
        stores.open("generalsettings").set(key, value);
        // The same key in another store holds a different value, which shows up any mixing of rows
        // between stores.
        stores.open("other").set(key, QString("not this one"));
    }
    StoreDatabase db(file);
    Stores stores(db);
    const Store store = stores.open("generalsettings");
    QCOMPARE(store.keys(), QStringList{key});
    QVERIFY2(sameValue(store.get(key), value), qPrintable(testing::render(store.get(key))));
    QCOMPARE(stores.open("other").get(key), StoredValue(QString("not this one")));
}

void StoreMechanism::handlesOfOneNameShareOneMap()
{
    StoreDatabase db(m_dir.filePath("shared.sqlite"));
    Stores stores(db);
    Store a = stores.open("EmailSettings");
    Store b = stores.open("EmailSettings");
    // The copy is taken before the value is set, so seeing the value through it later proves that
    // a copied handle still refers to the shared map.
    const Store copy = a;
    QVERIFY(!a.contains("admin"));
    QVERIFY(isAbsent(a.get("admin")));
    QVERIFY(!isText(a.get("admin"), u"true"));
    QCOMPARE(stores.find("EmailSettings", "admin"), nullptr);

    b.set("admin", QString("true"));
    QVERIFY(isText(a.get("admin"), u"true"));
    QVERIFY(isText(copy.get("admin"), u"true"));
    QVERIFY(isText(*stores.find("EmailSettings", "admin"), u"true"));
    QCOMPARE(stores.value("EmailSettings", "admin"), StoredValue(QString("true")));

    a.remove("admin");
    QVERIFY(!b.contains("admin"));
    QVERIFY(!stores.open("FRSettings").contains("admin"));
    QCOMPARE(a.name(), QString("EmailSettings"));
}

void StoreMechanism::removeClearAndKeys()
{
    const QString file = m_dir.filePath("clear.sqlite");
    {
        StoreDatabase db(file);
        Stores stores(db);
        Store store = stores.open("pricebreaks");
        for (const char* key : {"b", "a", "c"})
            store.set(key, 1.0);
        store.set("c", StoredValue{});  // setting nothing removes
        QCOMPARE(store.keys(), (QStringList{"a", "b"}));
        stores.open("advancedPricing").set("keep", QString("me"));
        // Clears through a second handle; the first one must then report size 0.
        stores.open("pricebreaks").clear();
        QCOMPARE(store.size(), 0);
        // A write made after the clear has to outlive it on disk as well, which the reopened
        // database shows below.
        store.set("after", QString("clear"));
        store.commit();
    }
    StoreDatabase db(file);
    Stores stores(db);
    QCOMPARE(dump(stores, {"pricebreaks", "advancedPricing"}),
             (QStringList{"pricebreaks.after=T:clear", "advancedPricing.keep=T:me"}));
}

void StoreMechanism::groupIsOneTransaction()
{
    const QString file = m_dir.filePath("group.sqlite");
    StoreDatabase db(file);
    Stores stores(db);
    Store store = stores.open("g");
    // Written outside any group, so it is committed at once and is the one row the second
    // connection counts at first.
    store.set("old", QString("x"));

    // A second connection sees only what has been committed.
    int committed = -1;
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw-reader");
        raw.setDatabaseName(file);
        QVERIFY(raw.open());
        auto countRows = [&] {
            QSqlQuery q(raw);
            q.prepare("SELECT COUNT(*) FROM entries WHERE store = ?");
            q.addBindValue(QString("g"));
            // A failed query gives -1, which matches neither expected count and so cannot pass for
            // a result.
            committed = q.exec() && q.next() ? q.value(0).toInt() : -1;
        };
        {
            StoreDatabase::Group outer(db);
            store.set("a", 1.0);
            {
                // The end of the inner group must not commit: its two changes wait for the outer
                // one.
                StoreDatabase::Group inner(db);
                store.set("b", 2.0);
                store.remove("old");
            }
            store.set("c", QStringList{"x"});
            QVERIFY(db.inGroup());
            QCOMPARE(store.size(), 3);  // the map is current at once
            countRows();
            QCOMPARE(committed, 1);  // nothing of the group yet, not even the inner part
        }
        QVERIFY(!db.inGroup());
        countRows();
        // The rows are now a, b and c; the removal of "old" arrived in the same commit.
        QCOMPARE(committed, 3);
        raw.close();
    }
    // Qt wants no handle or query of a connection alive when it is removed, which is why raw and
    // the counting lambda sit in the block above.
    QSqlDatabase::removeDatabase("raw-reader");
}

void StoreMechanism::unopenableDatabaseStillServesTheRun_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isFolder");
    QTest::newRow("not a database") << QByteArray(8192, 'x') << false;
    QTest::newRow("a folder in the way") << QByteArray() << true;
}

void StoreMechanism::unopenableDatabaseStillServesTheRun()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, isFolder);
    const QString file = m_dir.filePath(QString("broken-%1.sqlite").arg(isFolder));
    if (isFolder) {
        QVERIFY(QDir().mkpath(file));
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    StoreDatabase db(file);
    QVERIFY(!db.isOpen());
    QVERIFY(!db.errorText().isEmpty());
    Stores stores(db);
    {
        // A group on a database that did not open must do no harm, and the value set within it
        // must still be found through a newly opened handle.
        StoreDatabase::Group group(db);
        stores.open("s").set("k", 2.5);
    }
    QCOMPARE(stores.open("s").get("k"), StoredValue(2.5));
    if (!isFolder) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);  // a file that is not ours is left as it was
    }
}

void StoreMechanism::everyReturnedWriteSurvivesAKill()
{
    const QString file = m_dir.filePath("burst.sqlite");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childModeVar, "burst");
    env.insert(childFileVar, file);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted(30000));

    QByteArray out;
    // Stops at 300 lines, when the child ends, or after 30 seconds without output, so a stuck
    // child fails the check below instead of hanging the test.
    while (out.count('\n') < 300 && child.state() == QProcess::Running) {
        if (!child.waitForReadyRead(30000))
            break;
        out += child.readAllStandardOutput();
    }
    QVERIFY2(out.count('\n') >= 300, out.right(200).constData());
    child.kill();
    QVERIFY(child.waitForFinished(30000));
    // Shows that the child was really cut off and did not finish by itself.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    // Lines still in the pipe at the kill were printed after their writes returned, so they are
    // promises to be checked too.
    out += child.readAllStandardOutput();

    StoreDatabase db(file);
    QVERIFY2(db.isOpen(), qPrintable(db.errorText()));
    Stores stores(db);
    const Store store = stores.open("burst");
    const QList<QByteArray> lines = out.split('\n');
    int checked = 0;
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        // Only announced indexes are checked. A write made just before the kill but not yet
        // printed may or may not be on disk, and either is fine.
        const int i = line.toInt();
        if (i % 3 == 2) {
            QCOMPARE(store.get(QStringLiteral("t%1").arg(i)), StoredValue(QStringLiteral("v%1").arg(i)));
            QCOMPARE(store.get(QStringLiteral("l%1").arg(i)), StoredValue(QStringList{QString::number(i), ""}));
        } else {
            QCOMPARE(store.get(QStringLiteral("n%1").arg(i)), StoredValue(i + 0.5));
        }
        ++checked;
    }
    QVERIFY(checked >= 300);
}

void StoreMechanism::killedInstallLeavesThePreviousStoresWhole_data()
{
    QTest::addColumn<int>("killAfter");
    QTest::addColumn<QString>("expectedTag");
    // The install makes 5 clears, then 8 pair writes and one list write.
    QTest::newRow("while clearing") << 3 << "old";
    QTest::newRow("after the paper list") << 9 << "old";
    // 5 clears + 8 pairs + 1 list = 14, so the process ends when every row is written but the
    // install has not yet returned.
    QTest::newRow("at the last write") << 14 << "old";
    QTest::newRow("not killed") << 0 << "new";
}

void StoreMechanism::killedInstallLeavesThePreviousStoresWhole()
{
    QFETCH(int, killAfter);
    QFETCH(QString, expectedTag);
    const QString file = m_dir.filePath(QString("install-%1.sqlite").arg(killAfter));
    // The expected dump comes from a clean install of the tagged document in a scratch database,
    // so it need not be spelled out here.
    QStringList expected;
    {
        QTemporaryDir scratch;
        StoreDatabase db(scratch.filePath("expected.sqlite"));
        Stores stores(db);
        installSettings(document(expectedTag), stores);
        expected = dump(stores);
    }
    {
        StoreDatabase db(file);
        Stores stores(db);
        installSettings(document("old"), stores);
        // A store that the document does not mention; its value must survive both a killed and a
        // completed install.
        stores.open("generalsettings").set("markUp", 75.0);
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(childModeVar, "install");
    env.insert(childFileVar, file);
    env.insert(killAfterVar, QString::number(killAfter));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));
    // An install with fewer writes than killAfter would end with 0 and fail here, so a row cannot
    // pass without having been killed at its point.
    QCOMPARE(child.exitCode(), killAfter > 0 ? 3 : 0);

    StoreDatabase db(file);
    Stores stores(db);
    QCOMPARE(dump(stores), expected);
    QCOMPARE(stores.open("generalsettings").get("markUp"), StoredValue(75.0));
}

QTEST_GUILESS_MAIN(StoreMechanism)
#include "tst_stores.moc"
