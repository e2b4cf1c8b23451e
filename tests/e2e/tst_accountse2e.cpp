// Registration and sign-in as the app sends them, through the real network stack to the stand-in
// service: every value comes back exactly as typed, whatever a form encoding could break in it.
#include "platform/manualclock.h"
#include "support/awaitreply.h"
#include "service/qttransport.h"
#include "service/replycleaning.h"
#include "service/serviceclient.h"
#include "support/serverprocess.h"

#include <QtTest>
#include <memory>

using namespace brellow;
using brellow::test::await;
using brellow::test::Outcome;
using brellow::test::ServerProcess;

namespace {


// Each value holds something a careless encoding would change: "+" read as a space, "&" and "="
// splitting the form, "%" and a literal "%2B" decoded (once too often), spaces, non-ASCII text.
const QString email = QStringLiteral("ann+tag%2B@Shop.example");
// Carries both escapes as literal text, "%25" and "%2B". Decoded once from the form it must come
// back with them intact; signInNeedsThePasswordAsTyped_data derives its wrong passwords from this
// value.
const QString password = QStringLiteral("p+a&s=s%25 w%2Bö€漢");
const QString name = QStringLiteral("Ann a b+Example");
const QString company = QStringLiteral("Print & Co = 100% +1");
const QString address = QStringLiteral("1 Main St %2B rear");
const QString city = QStringLiteral("ö€漢");
const QString state = QStringLiteral("a b");
const QString zip = QStringLiteral("+");
const QString phone = QStringLiteral("+1 555 0100");
const QString country = QStringLiteral("&=%");

// The keys are the form's field names. Posted twice by registrationSucceedsOnce, where the
// repeated address is what gets refused.
FormFields registration()
{
    return {{"Name", name},   {"Password", password}, {"Company", company}, {"Address", address},
            {"City", city},   {"State", state},       {"Zip", zip},         {"Phone", phone},
            {"Email", email}, {"Country", country}};
}

}  // namespace

class AccountEndToEndTest : public QObject
{
    Q_OBJECT

    ServerProcess m_server;
    // The clock and the transport stand before m_client, so they are destroyed after the client
    // that was built on them.
    ManualClock m_clock;
    QtTransport m_transport;
    std::unique_ptr<ServiceClient> m_client;

    // The reply's text to a form request, or "<no reply>".
    QString reply(const QString& path, const FormFields& fields)
    {
        const Outcome out = await(m_client->formRequest(path, fields));
        return out.completed ? replyText(out.body) : QStringLiteral("<no reply>");
    }

    // The marker for a lost reply is handed back uncleaned, so callers can still compare it with
    // "<no reply>".
    QString cleanedReply(const QString& path, const FormFields& fields)
    {
        const QString text = reply(path, fields);
        return text == QLatin1String("<no reply>") ? text : standardChain(text);
    }

    // The sign-in's reply text.
    QString signIn(const QString& typedEmail, const QString& typedPassword)
    {
        // Returns the raw text, since recordFields splits the uncleaned reply; callers apply
        // standardChain themselves when they only ask whether it is an error.
        return reply(QStringLiteral("customerAuth.php"), {{"emailToCheck", typedEmail}, {"passToCheck", typedPassword}});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        const QUrl base = m_server.baseUrl();
        // Built here and not as a plain member because the base URL is read from the started
        // server.
        m_client = std::make_unique<ServiceClient>(m_transport, m_clock, base,
                                                   base.resolved(QUrl(QStringLiteral("mirror/upload.php"))));
    }

    // Qt Test runs the slots in the order of declaration, and the sign-in tests below use the
    // account registered here, so this one has to stay first.
    void registrationSucceedsOnce()
    {
        QVERIFY(isSuccessReply(cleanedReply(QStringLiteral("writeCompany.php"), registration())));
        // The same address again is refused, and the app reads the refusal as not "Success".
        const QString again = cleanedReply(QStringLiteral("writeCompany.php"), registration());
        // A lost reply is no success either, so without this check a dead server would look like a
        // refusal.
        QVERIFY(again != QLatin1String("<no reply>"));
        QVERIFY(!isSuccessReply(again));
    }

    void signInReturnsEveryFieldAsSent()
    {
        const QString replied = signIn(email, password);
        QVERIFY(!isErrorReply(standardChain(replied)));
        const QStringList fields = recordFields(replied);
        // Checked before the at() calls, which must not go past the end of the list.
        QCOMPARE(fields.size(), 10);
        QCOMPARE(fields.at(0), email);
        QCOMPARE(fields.at(1), company);
        QCOMPARE(fields.at(2), address);
        QCOMPARE(fields.at(3), city);
        QCOMPARE(fields.at(4), state);
        QCOMPARE(fields.at(5), country);
        QCOMPARE(fields.at(6), zip);
        QCOMPARE(fields.at(7), phone);
        // The eighth index is the one field that matches nothing in the registration form; it is
        // expected empty, which also shows that empty fields keep their place and the name stays
        // at 9.
        QCOMPARE(fields.at(8), QString());
        QCOMPARE(fields.at(9), name);
    }

    // Only the password exactly as registered signs in; the ways broken encodings would alter it
    // are refused.
    void signInNeedsThePasswordAsTyped_data()
    {
        QTest::addColumn<QString>("typedEmail");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<bool>("accepted");

        // Gives "p a&s=s%25 w%2Bö€漢".
        QString plusAsSpace = password;
        plusAsSpace.replace('+', ' ');
        QString decodedTwice = password;
        // "%25" becomes "%" and "%2B" becomes "+", giving "p+a&s=s% w+ö€漢".
        decodedTwice.replace(QLatin1String("%25"), QLatin1String("%")).replace(QLatin1String("%2B"), QLatin1String("+"));
        QString asciiOnly = password;
        asciiOnly.replace(QStringLiteral("ö€漢"), QStringLiteral("???"));

        QTest::newRow("as registered") << email << password << true;
        QTest::newRow("address in other case") << email.toUpper() << password << true;
        QTest::newRow("plus read as space") << email << plusAsSpace << false;
        // Leaves "p+a", what a form parser would keep if the "&" were sent unescaped.
        QTest::newRow("cut at the ampersand") << email << password.left(password.indexOf('&')) << false;
        QTest::newRow("percent escapes decoded twice") << email << decodedTwice << false;
        QTest::newRow("text beyond ASCII lost") << email << asciiOnly << false;
        QTest::newRow("address with plus read as space") << QString(email).replace('+', ' ') << password << false;
        // Repeated after four wrong passwords for this address, to show that those refusals did
        // not shut the account out.
        QTest::newRow("as registered again") << email << password << true;
    }

    void signInNeedsThePasswordAsTyped()
    {
        QFETCH(QString, typedEmail);
        QFETCH(QString, typedPassword);
        QFETCH(bool, accepted);

        const QString replied = signIn(typedEmail, typedPassword);
        // Rules out a lost reply, which would otherwise be judged as if the service had answered.
        QVERIFY(replied != QLatin1String("<no reply>"));
        QCOMPARE(isErrorReply(standardChain(replied)), !accepted);
        if (accepted)
            QCOMPARE(recordFields(replied).value(9), name);
    }

    void logHoldsNoPassword()
    {
        const QByteArray log = m_server.log();
        // Shows that the log does record the sign-ins; the absence checks below would also hold
        // for an empty log.
        QVERIFY(log.contains("POST /customerAuth.php 200"));
        QVERIFY(!log.contains(password.toUtf8()));
        // The password as it travels in the form, in case the raw request body were logged.
        QVERIFY(!log.contains(QUrl::toPercentEncoding(password)));
        // The part before the "&", which would remain if a logged form were split there.
        QVERIFY(!log.contains("p+a"));
    }
};

QTEST_GUILESS_MAIN(AccountEndToEndTest)
#include "tst_accountse2e.moc"
