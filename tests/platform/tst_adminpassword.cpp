// The administrator password never reaches the app: the build step turns it into a salted slow
// hash, the login checks a typed password against that hash, and the app's binary holds no trace
// of the password.
#include "platform/adminpassword.h"
#include "ui/appcontext.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace brellow;

class AdminPassword : public QObject
{
    Q_OBJECT

private slots:
    void typedPasswordChecksAgainstTheHash_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the password") << QStringLiteral("s3cret & more%") << true;
        QTest::newRow("other case") << QStringLiteral("S3cret & more%") << false;
        QTest::newRow("trailing space") << QStringLiteral("s3cret & more% ") << false;
        QTest::newRow("a prefix") << QStringLiteral("s3cret") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void typedPasswordChecksAgainstTheHash()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        static const QByteArray hash = hashAdminPassword(QStringLiteral("s3cret & more%"));
        QCOMPARE(adminPasswordMatches(hash, typed), matches);
    }

    // Salted and slow: two hashes of one password differ, and the cost is at least argon2id's
    // usual minimum (19 MiB, two passes).
    void hashIsSaltedAndSlow()
    {
        const QByteArray a = hashAdminPassword(QStringLiteral("pw"));
        const QByteArray b = hashAdminPassword(QStringLiteral("pw"));
        QVERIFY(a != b);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d+),t=(\\d+),p=1\\$")).match(QString::fromLatin1(a));
        QVERIFY2(m.hasMatch(), a.constData());
        QVERIFY(m.captured(1).toInt() >= 19 * 1024);
        QVERIFY(m.captured(2).toInt() >= 2);
    }

    void emptyPasswordUnlocksNothing()
    {
        QVERIFY(hashAdminPassword(QString()).isEmpty());
        QVERIFY(!adminPasswordMatches(QByteArray(), QString()));
        QVERIFY(!adminPasswordMatches(QByteArray(), QStringLiteral("anything")));
        QVERIFY(!adminPasswordMatches(QByteArrayLiteral("not a hash"), QStringLiteral("not a hash")));
    }

    // The build step as the build runs it: the header it writes holds the hash and not the password.
    void buildStepWritesOnlyTheHash()
    {
        QTemporaryDir dir;
        const QString password = QStringLiteral("Probe-Pa55 \"quoted\" ${x} @y@");
        QFile in(dir.filePath(QStringLiteral("admin-password")));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(password.toUtf8());
        in.close();
        const QString header = dir.filePath(QStringLiteral("adminpasswordhash.h"));
        QCOMPARE(QProcess::execute(QStringLiteral(HASH_TOOL), {in.fileName(), header}), 0);
        QFile out(header);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray text = out.readAll();
        QVERIFY(!text.contains("Probe-Pa55"));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("adminPasswordHash\\[\\] = \"([^\"]*)\";")).match(QString::fromUtf8(text));
        QVERIFY2(m.hasMatch(), text.constData());
        QVERIFY(adminPasswordMatches(m.captured(1).toLatin1(), password));
    }

    // This build's app: its hash is the configured password's, and its binary does not hold the
    // password. A build configured without a password has nothing to find.
    void appHoldsNoPassword()
    {
        QFile file(QStringLiteral(ADMIN_PASSWORD_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray password = file.readAll();
        const Configuration config = Configuration::fromBuild();
        if (password.isEmpty()) {
            QVERIFY(config.adminPasswordHash.isEmpty());
            QSKIP("this build has no administrator password");
        }
        QVERIFY(adminPasswordMatches(config.adminPasswordHash, QString::fromUtf8(password)));
        QFile app(QStringLiteral(APP_BINARY));
        QVERIFY(app.open(QIODevice::ReadOnly));
        QVERIFY2(!app.readAll().contains(password), "the app's binary holds the administrator password");
    }
};

QTEST_GUILESS_MAIN(AdminPassword)
#include "tst_adminpassword.moc"
