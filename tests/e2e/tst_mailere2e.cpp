// The quote record and the quote e-mails on the real stand-in service over HTTP, as the app sends
// them: the quote number, the two copies in the outbox read back as a mail client reads them,
// the same two queued for an SMTP relay (a sink this test starts), a relay that is not there, one
// silent after DATA, a server killed while a message waits or is in the relay's hands, the
// artwork the e-mails load, and the refusals: no sign-in, CR/LF, two mailboxes, another CC,
// the hourly and daily limits.
#include "database.h"
#include "service/replycleaning.h"
#include "support/addressproof.h"
#include "support/mailfile.h"
#include "support/serverprocess.h"
#include "support/smtpsink.h"

#include <httplib.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

using brellow::test::confirmAddress;
using brellow::test::confirmAddressIn;
using brellow::test::MailFile;
using brellow::test::readMailFile;
using brellow::test::ServerProcess;
using brellow::test::SmtpSink;

namespace {

// Mixed case on purpose: the header checks below compare byte for byte, so the address has to come
// through as it was registered.
const std::string broker = "Ann.Broker@broker.example";
const std::string password = "p+a&s=s%25 wö";
const std::string customer = "cust@client.example";
// Appended to each path by post, so each request also shows that the service finds its route with
// a query string behind it.
const std::string cacheBust = "?1767225600000";

// A status of 0 means that no HTTP answer came at all, so a comparison with an expected status
// fails on a lost connection too.
struct Reply
{
    int status = 0;
    std::string body;
    std::string retryAfter;
};

// Opens a new connection for each call, so no test depends on a connection kept from an earlier
// one. The read time-out is far longer than the connection's, to leave room for slow answers.
Reply post(const ServerProcess& server, const std::string& path, const httplib::Params& form)
{
    httplib::Client client(server.baseUrl().host().toStdString(), server.port());
    client.set_connection_timeout(5);
    client.set_read_timeout(90);
    const auto res = client.Post(path + cacheBust, form);
    if (!res)
        return {};
    // Retry-After is an empty string when the header is absent; the limit tests convert it to a
    // number, and an empty one gives 0 and fails their lower bound.
    return {res->status, res->body, res->get_header_value("Retry-After")};
}

// How a registered broker's address is proved: from the link in the outbox, from the link the
// relay took (in its folder), or not at all.
enum class Proof { Outbox, None };

// True only if the service answered exactly "Success" and, with Proof::Outbox, the mailed link was
// confirmed as well. With Proof::None the link's message is left for the test to look at.
bool registerBroker(const ServerProcess& server, const std::string& email = broker, Proof proof = Proof::Outbox)
{
    const bool registered = post(server, "/writeCompany.php",
                                 {{"Name", "Ann"}, {"Password", password}, {"Company", "Print & Co"},
                                  {"Address", "1 Road"}, {"City", "Town"}, {"State", "ST"}, {"Zip", "12345"},
                                  {"Phone", "555"}, {"Email", email}, {"Country", "US"}})
                                .body
                            == "Success";
    // The link is looked for only after a successful registration. Tests that count files
    // afterwards rely on confirmAddress taking the link's message out of the outbox: hourlyLimit
    // expects 3 files after a registration and three copies.
    return registered && (proof == Proof::None || confirmAddress(server, QString::fromStdString(email)));
}

// Params is a multimap: a form gets its credentials once, here.
httplib::Params withCredentials(httplib::Params form, const std::string& pass = password)
{
    // emplace adds to a multimap and never replaces. A test that wants other credentials has to
    // erase the key first, or the form would carry both values.
    form.emplace("emailToCheck", broker);
    form.emplace("passToCheck", pass);
    return form;
}

// Holds a line break, an entity and non-ASCII letters, so that verifyCustomersCopy can check how
// the plain-text part is derived from the HTML.
const char* customersDocument = "<body><div>Quote # 1000<br>Price: $217 &amp; Grüße</div></body></html>";
// Carries the broker's cost and profit (217 - 180 = 37), which the customer's document leaves out.
const char* brokersDocument = "<body><div>Quoted Price: $217<br>Your Cost: $180<br>Profit: $37</div></body></html>";

// The two mail requests of a quote e-mail as the app makes them, with the From address typed.
httplib::Params customersCopy(const std::string& from = broker, const std::string& to = customer)
{
    // The CC repeats the typed From address, as the broker gets a copy of what the customer
    // receives. refusals_data has the case where the CC names someone else.
    return withCredentials({{"myText", customersDocument}, {"myEmail", to}, {"myFromEmail", from}, {"myCCEmail", from}});
}

// The argument is the address typed as the broker's own, and it goes into To here, not From. From
// is the support address, and the CC is sent but empty.
httplib::Params brokersCopy(const std::string& from = broker)
{
    return withCredentials(
        {{"myText", brokersDocument}, {"myEmail", from}, {"myFromEmail", "support@shop.invalid"}, {"myCCEmail", ""}});
}

// The keys have to match quoteFieldNames, because quoteNumbersAndTheStoredRecord looks up each
// stored value in this form by those names. Empty and "N/A" values are sent like the others.
httplib::Params quoteRecord(const std::string& pass = password)
{
    return withCredentials({{"ProjectType", "Flat Sheet"},
                            {"Colors", "Front: 4/Color, Back: Black"},
                            {"PaperStock", "100# C2S Cover 12x18"},
                            {"FinishedSize", "3.5 x 2"},
                            {"TrimAndBleedNeeded", "No"},
                            {"AdditionalOperations", ""},
                            {"Coating", "Gloss"},
                            {"ApplyToAll", "N/A"},
                            {"NumberUp", "21"},
                            {"NumberOfSheets", "48"},
                            {"Pages", "N/A"},
                            {"Quantity", "1000"},
                            {"QuotedPrice", "217"},
                            {"PriceToBill", "180"},
                            {"MarkUp", "20"},
                            {"BrokerEmail", broker},
                            {"BrokersCustomerEmail", customer}},
                           pass);
}

// Sorted by name, so two listings of an unchanged folder compare equal. Only the given pattern is
// listed, and a folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder, const QString& pattern = QStringLiteral("*.eml"))
{
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

QString outbox(const ServerProcess& server)
{
    return QDir(server.dataDir()).filePath(QStringLiteral("outbox"));
}

// Empty for a file that cannot be opened, the same as for an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An empty replyTo means that no Reply-To is expected. QVERIFY and QCOMPARE in a helper return
// only from the helper: the test is marked failed, but the calling slot runs on.
void verifyCustomersCopy(const MailFile& mail, const QByteArray& replyTo)
{
    QVERIFY2(mail.error.isEmpty(), qPrintable(mail.error));
    QCOMPARE(mail.header("from"), QByteArray::fromStdString(broker));
    QCOMPARE(mail.header("to"), QByteArray::fromStdString(customer));
    QCOMPARE(mail.header("cc"), QByteArray::fromStdString(broker));
    QCOMPARE(mail.header("reply-to"), replyTo);
    QCOMPARE(mail.header("subject"), "Your print quote");
    QVERIFY(!mail.header("date").isEmpty());
    QVERIFY(mail.header("message-id").startsWith('<'));
    // The HTML part has to be the document exactly as sent, without an added or repaired tag.
    QCOMPARE(mail.parts.value("text/html"), QString::fromUtf8(customersDocument));
    // In the text part the <br> has become a line break, "&amp;" a plain "&", and the tags are
    // gone.
    QCOMPARE(mail.parts.value("text/plain"), QStringLiteral("Quote # 1000\nPrice: $217 & Grüße"));
}

void verifyBrokersCopy(const MailFile& mail)
{
    QVERIFY2(mail.error.isEmpty(), qPrintable(mail.error));
    QCOMPARE(mail.header("from"), "support@shop.invalid");
    QCOMPARE(mail.header("to"), QByteArray::fromStdString(broker));
    // Asks for the headers to be absent, which is stricter than an empty value: the CC field was
    // sent empty and must not turn into an empty header.
    QVERIFY(!mail.headers.contains("cc"));
    QVERIFY(!mail.headers.contains("reply-to"));
    QCOMPARE(mail.parts.value("text/html"), QString::fromUtf8(brokersDocument));
    QVERIFY(mail.parts.value("text/plain").contains(QStringLiteral("Your Cost: $180")));
}

}  // namespace

// The slots run in the order declared and most share m_server, whose outbox and quote numbers grow
// from test to test. They therefore compare with a state read at their own start. A test that
// needs other settings, a fresh account or an exact number of files starts a server of its own.
class MailerE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void quoteNumbersAndTheStoredRecord();
    void refusedQuoteStoresNothing();
    void customerAndBrokerCopiesInTheOutbox();
    void typedFromIsReplyToOnly();
    void longDocument();
    void refusals_data();
    void refusals();
    void unverifiedBrokerSendsFromTheShopUntilTheLinkIsOpened();
    void hourlyLimit();
    void diskFloor();
    void shopSenderAndSupportAddressSettings();
    void badMailSettingsStopTheStart_data();
    void badMailSettingsStopTheStart();
    void throughAnSmtpRelay();
    void unreachableRelayKeepsTheMessagePending();
    void stalledRelayIsCutWhileOthersAreAnswered();
    void killedDeliveryDeliveredOnce_data();
    void killedDeliveryDeliveredOnce();
    void dailyBytesLimit();
    void artwork();

private:
    ServerProcess m_server;
};

void MailerE2e::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    // Confirms the address too, so on the shared server the customer's copies go out From the
    // broker.
    QVERIFY(registerBroker(m_server));
}

void MailerE2e::quoteNumbersAndTheStoredRecord()
{
    const Reply first = post(m_server, "/writeQuote.php", quoteRecord());
    QCOMPARE(first.status, 200);
    // Holds only while no quote has been recorded on this server, so this slot has to run before
    // any other that posts to writeQuote.php.
    QCOMPARE(first.body, "1000");
    // The app reads the number by the strip-all cleaning.
    QCOMPARE(brellow::stripAll(brellow::replyText(QByteArray::fromStdString(first.body))), "1000");
    QCOMPARE(post(m_server, "/writeQuote.php", quoteRecord()).body, "1001");

    // Opens the running server's own database file and reads the record through the server's
    // Database class, so what is checked is what was stored and not just what was answered.
    brellow::server::Database database(std::filesystem::path(m_server.dataDir().toStdString()) / "brellow.sqlite");
    const auto account = database.account(broker);
    QVERIFY(account);
    const auto quotes = database.quotes(account->id);
    QVERIFY(quotes.size() >= 2);
    // Both quotes above were sent with the same values, so it does not matter which of them comes
    // first.
    const auto& record = quotes.front().record;
    const httplib::Params sent = quoteRecord();
    for (std::size_t i = 0; i < record.size(); ++i) {
        // The record is held by position and the form by name; quoteFieldNames links the two,
        // index by index.
        const auto found = sent.find(std::string(brellow::server::quoteFieldNames[i]));
        QVERIFY(found != sent.end());
        QCOMPARE(QString::fromStdString(record[i]), QString::fromStdString(found->second));
    }
}

void MailerE2e::refusedQuoteStoresNothing()
{
    // Takes a number with a valid request instead of assuming one, so the test does not depend on
    // how many quotes came before. If this took 1002, the valid request at the end must get 1003.
    const long long before = QString::fromStdString(post(m_server, "/writeQuote.php", quoteRecord()).body).toLongLong();
    QVERIFY(before >= 1000);
    const Reply wrong = post(m_server, "/writeQuote.php", quoteRecord("not the password"));
    QCOMPARE(wrong.status, 401);
    QCOMPARE(wrong.body, "Error");
    httplib::Params unknown = quoteRecord();
    // Erased before the new value is added, since a second emplace would leave both addresses in
    // the form.
    unknown.erase("emailToCheck");
    unknown.emplace("emailToCheck", "nobody@else.example");
    QCOMPARE(post(m_server, "/writeQuote.php", unknown).status, 401);
    httplib::Params noCredentials = quoteRecord();
    noCredentials.erase("emailToCheck");
    noCredentials.erase("passToCheck");
    QCOMPARE(post(m_server, "/writeQuote.php", noCredentials).status, 401);
    // A value that is no text (a cut UTF-8 sequence).
    httplib::Params notText = quoteRecord();
    notText.erase("PaperStock");
    // 0xC3 opens a two-byte UTF-8 sequence whose second byte never comes. The credentials are
    // right here, so the refusal is 400 for the value and not 401.
    notText.emplace("PaperStock", "a\xC3");
    QCOMPARE(post(m_server, "/writeQuote.php", notText).status, 400);
    // No number was taken by the refused ones.
    QCOMPARE(QString::fromStdString(post(m_server, "/writeQuote.php", quoteRecord()).body).toLongLong(), before + 1);
}

void MailerE2e::customerAndBrokerCopiesInTheOutbox()
{
    // The outbox already holds mail of other tests, so the new messages are found as the
    // difference between two listings.
    const QStringList before = filesIn(outbox(m_server));
    QCOMPARE(post(m_server, "/emailer/newemailer.php", customersCopy()).body, "Success");
    QCOMPARE(post(m_server, "/emailer/newemailer.php", brokersCopy()).body, "Success");
    // Read without waiting: with no relay set, a message has to be in the outbox by the time its
    // "Success" arrives.
    QStringList added = filesIn(outbox(m_server));
    for (const QString& name : before)
        added.removeAll(name);
    QCOMPARE(added.size(), 2);
    // Nothing but whole messages: no temporary files left beside them.
    QCOMPARE(QDir(outbox(m_server)).entryList(QDir::Files | QDir::Hidden).size(), before.size() + 2);

    QList<MailFile> mails;
    for (const QString& name : added)
        mails.append(readMailFile(readFile(QDir(outbox(m_server)).filePath(name))));
    // Named by time, then at random: tell them apart by sender.
    if (mails[0].header("from") == "support@shop.invalid")
        mails.swapItemsAt(0, 1);
    // No Reply-To is expected, because the typed From is the account's own confirmed address.
    verifyCustomersCopy(mails[0], QByteArray());
    verifyBrokersCopy(mails[1]);
}

void MailerE2e::typedFromIsReplyToOnly()
{
    // An address other than the account's. It is sent as From and CC of the customer's copy and as
    // To of the broker's copy.
    const std::string typed = "sales@other-broker.example";
    const QStringList before = filesIn(outbox(m_server));
    QCOMPARE(post(m_server, "/emailer/newemailer.php", customersCopy(typed)).body, "Success");
    QCOMPARE(post(m_server, "/emailer/newemailer.php", brokersCopy(typed)).body, "Success");
    QStringList added = filesIn(outbox(m_server));
    for (const QString& name : before)
        added.removeAll(name);
    QCOMPARE(added.size(), 2);
    QList<MailFile> mails;
    for (const QString& name : added)
        mails.append(readMailFile(readFile(QDir(outbox(m_server)).filePath(name))));
    if (mails[0].header("from") == "support@shop.invalid")
        mails.swapItemsAt(0, 1);
    // Only Reply-To takes the typed address; From and Cc still name the account.
    verifyCustomersCopy(mails[0], QByteArray::fromStdString(typed));
    // The broker's copy goes to the account's address as well, although the request named the
    // typed one in To.
    verifyBrokersCopy(mails[1]);
}

// A document of many times the 8 KiB that httplib reads of a form by itself, nearly every byte
// percent-encoded.
void MailerE2e::longDocument()
{
    std::string text = "<body>";
    // Stops just past 200 KiB, which stays below the size that refusals_data expects to be
    // answered with 413.
    while (text.size() < 200 * 1024)
        text += "<br>&amp; \"Grüße\" — 100# C2S;";
    text += "</body></html>";
    httplib::Params form = customersCopy();
    form.erase("myText");
    form.emplace("myText", text);
    const QStringList before = filesIn(outbox(m_server));
    QCOMPARE(post(m_server, "/emailer/newemailer.php", form).body, "Success");
    QStringList added = filesIn(outbox(m_server));
    for (const QString& name : before)
        added.removeAll(name);
    QCOMPARE(added.size(), 1);
    const MailFile mail = readMailFile(readFile(QDir(outbox(m_server)).filePath(added.first())));
    // Compared whole, so a cut, a lost escape or a letter broken where the encoded body lines wrap
    // would show.
    QCOMPARE(mail.parts.value("text/html"), QString::fromStdString(text));

    httplib::Params record = quoteRecord();
    record.erase("PaperStock");
    // Each "%" travels as "%25", so the 1,000 characters take 3,000 bytes in the form and must be
    // counted and stored as 1,000.
    record.emplace("PaperStock", std::string(1000, '%'));
    QCOMPARE(post(m_server, "/writeQuote.php", record).status, 200);
}

void MailerE2e::refusals_data()
{
    QTest::addColumn<int>("field");  // which request to spoil
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reply");
    QTest::newRow("wrong password") << 0 << "passToCheck" << "not the password" << 401 << "Error";
    QTest::newRow("unknown broker") << 0 << "emailToCheck" << "nobody@else.example" << 401 << "Error";
    // A line break taken over into a header would end it and start another, here a Bcc that sends
    // the message to a further recipient.
    QTest::newRow("CR/LF in To") << 0 << "myEmail" << "cust@client.example\r\nBcc: many@else.example" << 400
                                 << "Invalid";
    QTest::newRow("LF in From") << 0 << "myFromEmail" << "Ann.Broker@broker.example\nBcc: x@y.example" << 400
                                << "Invalid";
    QTest::newRow("two mailboxes in To") << 0 << "myEmail" << "cust@client.example, many@else.example" << 400
                                         << "Invalid";
    // 403 and not 400: the address is well formed, but it is not one this sender may copy.
    QTest::newRow("CC to another") << 0 << "myCCEmail" << "many@else.example" << 403 << "Error";
    // One byte over 256 KiB. The letters are ASCII, so the count of characters is also the count
    // of bytes.
    QTest::newRow("document too large") << 0 << "myText" << QString(256 * 1024 + 1, QLatin1Char('x')) << 413
                                        << "Too large";
    // The broker's copy goes to the account's address whatever this field says, yet a malformed
    // value is still refused.
    QTest::newRow("broker's copy, CR/LF in its unused To")
        << 1 << "myEmail" << "a@b.example\r\nBcc: c@d.example" << 400 << "Invalid";
}

void MailerE2e::refusals()
{
    QFETCH(int, field);
    QFETCH(QString, name);
    QFETCH(QString, value);
    httplib::Params form = field == 0 ? customersCopy() : brokersCopy();
    // Replaces one field of an otherwise valid request, so that field alone can be the cause of
    // the refusal.
    form.erase(name.toStdString());
    form.emplace(name.toStdString(), value.toStdString());
    const QStringList before = filesIn(outbox(m_server));
    const Reply reply = post(m_server, "/emailer/newemailer.php", form);
    QTEST(reply.status, "status");
    QTEST(QString::fromStdString(reply.body), "reply");
    // A refused request leaves no file behind, neither a message nor part of one.
    QCOMPARE(filesIn(outbox(m_server)), before);
}

// Registration mails a link to the broker's address, From the shop; until it is opened the
// customer's copy goes From the shop with the broker as Reply-To, afterwards From the broker.
void MailerE2e::unverifiedBrokerSendsFromTheShopUntilTheLinkIsOpened()
{
    // A server of its own, because the broker on the shared one has been confirmed since
    // initTestCase.
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(registerBroker(server, broker, Proof::None));
    const QStringList registered = filesIn(outbox(server));
    // Registration alone has put one message in the outbox, the link.
    QCOMPARE(registered.size(), 1);
    const MailFile link = readMailFile(readFile(QDir(outbox(server)).filePath(registered.first())));
    QVERIFY2(link.error.isEmpty(), qPrintable(link.error));
    QCOMPARE(link.header("from"), "support@shop.invalid");
    QCOMPARE(link.header("to"), QByteArray::fromStdString(broker));
    QCOMPARE(link.header("subject"), "Confirm your e-mail address");
    // The link has to point at this server's own base URL, since opening it is what proves the
    // address.
    QVERIFY(link.parts.value("text/plain").contains(server.baseUrl().toString() + "verify?token="));
    // Signing in needs no proof.
    QVERIFY(post(server, "/customerAuth.php", withCredentials({})).body.starts_with("[\"" + broker + "---"));

    // Sends a customer's copy and returns the one file that was not there before. If the request
    // is refused or nothing new appears, it returns an empty MailFile, whose headers then fail the
    // comparisons.
    const auto customersCopyFrom = [&server]() -> MailFile {
        const QStringList before = filesIn(outbox(server));
        if (post(server, "/emailer/newemailer.php", customersCopy()).status != 200)
            return {};
        for (const QString& name : filesIn(outbox(server)))
            if (!before.contains(name))
                return readMailFile(readFile(QDir(outbox(server)).filePath(name)));
        return {};
    };
    const MailFile unproved = customersCopyFrom();
    QCOMPARE(unproved.header("from"), "support@shop.invalid");
    QCOMPARE(unproved.header("reply-to"), QByteArray::fromStdString(broker));
    QCOMPARE(unproved.header("to"), QByteArray::fromStdString(customer));
    QCOMPARE(unproved.header("cc"), QByteArray::fromStdString(broker));

    // Uses the link checked above, which is still in the outbox as registerBroker was told to
    // leave it.
    QVERIFY(confirmAddress(server, QString::fromStdString(broker)));
    const MailFile proved = customersCopyFrom();
    QCOMPARE(proved.header("from"), QByteArray::fromStdString(broker));
    QVERIFY(proved.header("reply-to").isEmpty());
}

void MailerE2e::hourlyLimit()
{
    ServerProcess limited;
    limited.setOption(QStringLiteral("messages-per-hour"), QStringLiteral("3"));
    QVERIFY2(limited.start(), qPrintable(limited.errorString()));
    QVERIFY(registerBroker(limited));
    // Sends customer, broker, customer: both kinds count towards the same limit of 3. All three
    // must pass, so the registration's link has not used up one of them.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(post(limited, "/emailer/newemailer.php", i % 2 ? brokersCopy() : customersCopy()).status, 200);
    const Reply over = post(limited, "/emailer/newemailer.php", customersCopy());
    QCOMPARE(over.status, 429);
    // The three messages went out moments ago, so nearly the whole hour of 3,600 seconds is left
    // to wait.
    QVERIFY(QString::fromStdString(over.retryAfter).toLongLong() > 3000);
    // The refused fourth message was not stored.
    QCOMPARE(filesIn(outbox(limited)).size(), 3);
    // Another broker has an hour of his own.
    QVERIFY(registerBroker(limited, "bob@broker.example"));
    // The form is built with the first broker's credentials, so the sign-in address is exchanged
    // as well; both accounts were registered with the same password.
    httplib::Params bobs = customersCopy("bob@broker.example");
    bobs.erase("emailToCheck");
    bobs.emplace("emailToCheck", "bob@broker.example");
    QCOMPARE(post(limited, "/emailer/newemailer.php", bobs).status, 200);
}

// At the disk's floor a message is refused and stored nowhere, and does not count against the
// broker's hour: once there is room again, the hour's one message still goes.
void MailerE2e::diskFloor()
{
    // The server reads the free space from a file instead of from the disk, so the test can fill
    // and empty the "disk" while the server runs.
    QTemporaryDir figures;
    const QString freeBytes = figures.filePath(QStringLiteral("free"));
    // The QFile is local, so it is closed, and the figure written out, before the next request is
    // sent. Both a failed open and a short write give false.
    const auto setFree = [&freeBytes](const QByteArray& figure) {
        QFile file(freeBytes);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(figure) == figure.size();
    };
    // There has to be room at first, because the registration's link must be stored before it can
    // be confirmed.
    QVERIFY(setFree("10000000000"));
    ServerProcess full;
    full.setOption(QStringLiteral("min-free-mib"), QStringLiteral("1"));
    full.setOption(QStringLiteral("messages-per-hour"), QStringLiteral("1"));
    full.setOption(QStringLiteral("free-bytes-file"), freeBytes);
    QVERIFY2(full.start(), qPrintable(full.errorString()));
    QVERIFY(registerBroker(full));
    // 1,024 bytes are far below the floor of 1 MiB (1,048,576 bytes).
    QVERIFY(setFree("1024"));
    // Tried twice because the hour allows one message: had the first refusal been counted, the
    // second answer would be 429 instead of 507.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(post(full, "/emailer/newemailer.php", customersCopy()).status, 507);
    QVERIFY(filesIn(outbox(full)).isEmpty());

    QVERIFY(setFree("10000000000"));
    QCOMPARE(post(full, "/emailer/newemailer.php", customersCopy()).status, 200);
    QCOMPARE(filesIn(outbox(full)).size(), 1);
    // Now the hour's one message has really been used, and the limit answers.
    QCOMPARE(post(full, "/emailer/newemailer.php", customersCopy()).status, 429);
}

void MailerE2e::shopSenderAndSupportAddressSettings()
{
    ServerProcess shop;
    shop.setOption(QStringLiteral("shop-sender"), QStringLiteral("quotes@shop.example"));
    shop.setOption(QStringLiteral("support-address"), QStringLiteral("help@shop.example"));
    QVERIFY2(shop.start(), qPrintable(shop.errorString()));
    // The broker's address is confirmed here, so what changes the From of the customer's copy
    // below is the shop-sender setting and not a missing proof.
    QVERIFY(registerBroker(shop));
    QCOMPARE(post(shop, "/emailer/newemailer.php", customersCopy()).body, "Success");
    httplib::Params brokers = brokersCopy();
    brokers.erase("myFromEmail");
    // The broker's copy is sent From the support address, so the request has to name the one
    // configured here.
    brokers.emplace("myFromEmail", "help@shop.example");
    QCOMPARE(post(shop, "/emailer/newemailer.php", brokers).body, "Success");
    const QStringList files = filesIn(outbox(shop));
    QCOMPARE(files.size(), 2);
    QList<MailFile> mails;
    for (const QString& name : files)
        mails.append(readMailFile(readFile(QDir(outbox(shop)).filePath(name))));
    if (mails[0].header("from") == "help@shop.example")
        mails.swapItemsAt(0, 1);
    // With a shop sender set, even a confirmed broker's mail goes out From the shop, and the
    // broker is reached through Reply-To.
    QCOMPARE(mails[0].header("from"), "quotes@shop.example");
    QCOMPARE(mails[0].header("reply-to"), QByteArray::fromStdString(broker));
    QCOMPARE(mails[0].header("to"), QByteArray::fromStdString(customer));
    QCOMPARE(mails[0].header("cc"), QByteArray::fromStdString(broker));
    QCOMPARE(mails[1].header("from"), "help@shop.example");
    QCOMPARE(mails[1].header("to"), QByteArray::fromStdString(broker));
}

// Each row spoils one option and leaves the others at their defaults, so the start can fail for
// that option only. The names are given without the leading dashes that the log check adds.
void MailerE2e::badMailSettingsStopTheStart_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::newRow("support address with a line break") << "support-address" << "help@shop.example\nBcc: x@y.example";
    QTest::newRow("two estimating addresses") << "estimating-address" << "a@shop.example, b@shop.example";
    QTest::newRow("shop sender no mailbox") << "shop-sender" << "shop";
    QTest::newRow("limit no number") << "messages-per-hour" << "-1";
    QTest::newRow("relay not SMTP") << "smtp" << "http://127.0.0.1:25";
    QTest::newRow("no stall time") << "smtp-stall-seconds" << "0";
    QTest::newRow("daily limit no number") << "mail-mib-per-day" << "64MiB";
    QTest::newRow("never giving up") << "mail-give-up-hours" << "0";
}

void MailerE2e::badMailSettingsStopTheStart()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    ServerProcess refused;
    refused.setOption(option, value);
    QVERIFY(!refused.start());
    // Failing to start is not enough: the log has to name the option, so that whoever runs the
    // server knows which setting to correct.
    QVERIFY2(refused.log().contains(("--" + option).toUtf8()), refused.log());
}

void MailerE2e::throughAnSmtpRelay()
{
    SmtpSink sink;
    QVERIFY(sink.start(QFINDTESTDATA("smtpsink.py")));
    ServerProcess relayed;
    relayed.setOption(QStringLiteral("smtp"), sink.url());
    QVERIFY2(relayed.start(), qPrintable(relayed.errorString()));
    // The link goes through the queue and the relay like every message (the first it took).
    QVERIFY(registerBroker(relayed, broker, Proof::None));
    QVERIFY(QTest::qWaitFor([&] { return filesIn(sink.folder()).contains("1.eml"); }, 20000));
    QVERIFY(confirmAddressIn(sink.folder(), QString::fromStdString(broker)));
    // Queued for the relay: the app reads the reply as sent, 202 tells others it is not yet relayed.
    for (const httplib::Params& copy : {customersCopy(), brokersCopy()}) {
        const Reply queued = post(relayed, "/emailer/newemailer.php", copy);
        // 202 and not the 200 of a server without a relay: the message is queued, and its delivery
        // comes later.
        QCOMPARE(queued.status, 202);
        QCOMPARE(queued.body, "Success");
    }

    // Three messages are sent in all, the link and the two copies. They are relayed in the
    // background, hence the wait.
    QVERIFY(QTest::qWaitFor([&] { return filesIn(relayed.dataDir() + "/outbox/sent").size() == 3; }, 20000));
    // The sink numbers messages as they arrive. The link was 1.eml and is no longer expected in
    // the folder once it is confirmed, so the copies are 2 and 3, in the order they were posted.
    QCOMPARE(filesIn(sink.folder()), QStringList({"2.eml", "3.eml"}));
    // The envelope lists the sender and then each recipient on a line: broker, customer, and the
    // broker again for the CC.
    QCOMPARE(readFile(QDir(sink.folder()).filePath("2.envelope")),
             QByteArray::fromStdString(broker + "\n" + customer + "\n" + broker + "\n"));
    QCOMPARE(readFile(QDir(sink.folder()).filePath("3.envelope")),
             QByteArray::fromStdString("support@shop.invalid\n" + broker + "\n"));
    verifyCustomersCopy(readMailFile(readFile(QDir(sink.folder()).filePath("2.eml"))), QByteArray());
    verifyBrokersCopy(readMailFile(readFile(QDir(sink.folder()).filePath("3.eml"))));
    QVERIFY2(filesIn(outbox(relayed) + "/pending").isEmpty(), "delivered messages leave the pending folder");
    QVERIFY2(filesIn(outbox(relayed)).isEmpty(), "with a relay, nothing is kept as the shop's mail");
    QVERIFY2(relayed.log().contains("mail queue: 0 pending"), relayed.log());
}

namespace {

// A port nobody listens on: taken, then given back.
quint16 closedPort()
{
    QTcpServer closed;
    if (!closed.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = closed.serverPort();
    closed.close();
    return port;
}

QString relayAt(quint16 port)
{
    // Written as the IPv4 loopback address, the same one closedPort listened on, so no name lookup
    // is involved.
    return QStringLiteral("smtp://127.0.0.1:%1").arg(port);
}

}  // namespace

void MailerE2e::unreachableRelayKeepsTheMessagePending()
{
    const quint16 port = closedPort();
    QVERIFY(port);
    ServerProcess relayed;
    relayed.setOption(QStringLiteral("smtp"), relayAt(port));
    // The registration's link fails first; the next round, a second later, tries the copy.
    relayed.setOption(QStringLiteral("mail-retry-seconds"), QStringLiteral("1"));
    QVERIFY2(relayed.start(), qPrintable(relayed.errorString()));
    QVERIFY(registerBroker(relayed));
    const Reply reply = post(relayed, "/emailer/newemailer.php", customersCopy());
    // The request is answered before any delivery succeeds, so a relay that is down does not show
    // in the reply.
    QCOMPARE(reply.status, 202);
    QCOMPARE(reply.body, "Success");
    const QString pending = outbox(relayed) + "/pending";
    const QStringList kept = filesIn(pending);
    // Only the customer's copy is left, as the registration's link was taken when the address was
    // confirmed.
    QCOMPARE(kept.size(), 1);
    // Waits for the line that names this very file, because the link's own failed attempt may be
    // logged before it.
    QVERIFY(QTest::qWaitFor([&] { return relayed.log().contains(("mail " + kept.first() + " not delivered").toUtf8()); },
                            20000));
    // After the failed attempt the file still has to be whole, as the next attempt sends it again.
    verifyCustomersCopy(readMailFile(readFile(QDir(pending).filePath(kept.first()))), QByteArray());
    QVERIFY2(relayed.log().contains(("mail " + kept.first() + " not delivered").toUtf8()), relayed.log());
    // Only the start of the line is compared, since the age that follows depends on how long the
    // test took.
    QVERIFY2(relayed.log().contains("mail queue: 1 pending, oldest "), relayed.log());
    QVERIFY(!relayed.log().contains(password.c_str()));
}

// A relay that takes the data and then says nothing holds the sender for the stall time only, and
// no request for any of it.
void MailerE2e::stalledRelayIsCutWhileOthersAreAnswered()
{
    SmtpSink silent;
    // In this mode the sink takes the message and then never answers it, and it leaves a .stalled
    // file as the sign that it got that far.
    QVERIFY(silent.start(QFINDTESTDATA("smtpsink.py"), SmtpSink::Mode::StallAfterData));
    ServerProcess relayed;
    relayed.setOption(QStringLiteral("smtp"), silent.url());
    relayed.setOption(QStringLiteral("smtp-stall-seconds"), QStringLiteral("1"));
    QVERIFY2(relayed.start(), qPrintable(relayed.errorString()));
    QVERIFY(registerBroker(relayed));
    QCOMPARE(post(relayed, "/emailer/newemailer.php", customersCopy()).status, 202);
    // From here on the sender is known to be waiting for the relay, so the requests below really
    // fall into the silence.
    QVERIFY(QTest::qWaitFor([&] { return filesIn(silent.folder(), "*.stalled").size() == 1; }, 20000));
    // While the relay is silent, the other requests are answered, mail included.
    httplib::Client client(relayed.baseUrl().host().toStdString(), relayed.port());
    const auto settings = client.Get("/settings/settings.xml");
    QVERIFY(settings);
    QCOMPARE(settings->status, 200);
    // Queuing a message must not wait for the one being delivered.
    QCOMPARE(post(relayed, "/emailer/newemailer.php", brokersCopy()).status, 202);
    QCOMPARE(post(relayed, "/customerAuth.php", {{"emailToCheck", broker}, {"passToCheck", password}}).status, 200);
    // Cut after the second of silence, long before the total time-out of two minutes.
    QVERIFY(QTest::qWaitFor([&] { return relayed.log().contains("not delivered (attempt 1"); }, 15000));
    // The message that was cut off stays queued for another attempt, and the broker's copy queued
    // during the stall is there as well.
    QCOMPARE(filesIn(outbox(relayed) + "/pending").size(), 2);
    QVERIFY(filesIn(outbox(relayed) + "/sent").isEmpty());
}

// The server killed while a message waits for its retry, or while the relay holds it after DATA:
// after the restart it goes once, with the Message-ID it was queued with, and never again.
void MailerE2e::killedDeliveryDeliveredOnce_data()
{
    QTest::addColumn<bool>("midSend");
    QTest::newRow("waiting for its retry") << false;
    QTest::newRow("in the relay's hands, unanswered") << true;
}

void MailerE2e::killedDeliveryDeliveredOnce()
{
    QFETCH(bool, midSend);
    SmtpSink silent;
    // Started for both rows but used as the relay in the second only; the last check of the test
    // counts what it received either way.
    QVERIFY(silent.start(QFINDTESTDATA("smtpsink.py"), SmtpSink::Mode::StallAfterData));
    const quint16 port = closedPort();
    QVERIFY(port);
    ServerProcess relayed;
    // Neither the stall time nor the retry time is shortened here, so the message should still be
    // held or waiting when the server is killed.
    relayed.setOption(QStringLiteral("smtp"), midSend ? silent.url() : relayAt(port));
    QVERIFY2(relayed.start(), qPrintable(relayed.errorString()));
    QVERIFY(registerBroker(relayed));
    QCOMPARE(post(relayed, "/emailer/newemailer.php", customersCopy()).status, 202);
    if (midSend)
        QVERIFY(QTest::qWaitFor([&] { return filesIn(silent.folder(), "*.stalled").size() == 1; }, 20000));
    else
        QVERIFY(QTest::qWaitFor([&] { return relayed.log().contains("not delivered (attempt 1"); }, 20000));
    const QString pending = outbox(relayed) + "/pending";
    const QStringList queued = filesIn(pending);
    QCOMPARE(queued.size(), 1);
    // Read from the queue file before the kill, to be compared with what the second relay
    // receives. Keeping the Message-ID lets a recipient recognise a repeated delivery as the same
    // message.
    const QByteArray messageId = readMailFile(readFile(QDir(pending).filePath(queued.first()))).header("message-id");
    QVERIFY(!messageId.isEmpty());

    // SIGKILL cannot be caught, so the server gets no chance to write or tidy up anything; the
    // restart has to manage with what is already on disk.
    QCOMPARE(::kill(pid_t(relayed.pid()), SIGKILL), 0);
    // The process is already dead; this brings the ServerProcess object to its stopped state
    // before it is started again.
    relayed.stop();
    SmtpSink sink;
    QVERIFY(sink.start(QFINDTESTDATA("smtpsink.py")));
    // Replaces the relay for the next start. The data folder, and with it the queue, stays the
    // same.
    relayed.setOption(QStringLiteral("smtp"), sink.url());
    QVERIFY2(relayed.start(), qPrintable(relayed.errorString()));
    QVERIFY(QTest::qWaitFor([&] { return filesIn(outbox(relayed) + "/sent").size() == 1; }, 20000));
    // Exactly one file: the message neither got lost nor went twice.
    QCOMPARE(filesIn(sink.folder()), QStringList{"1.eml"});
    QCOMPARE(readMailFile(readFile(QDir(sink.folder()).filePath("1.eml"))).header("message-id"), messageId);
    QVERIFY(filesIn(pending).isEmpty());

    // Another restart sends nothing more.
    relayed.stop();
    // The log goes on across restarts and already holds such lines, so the wait below is for one
    // more than before.
    const qsizetype started = relayed.log().count("mail queue: 0 pending");
    QVERIFY2(relayed.start(), qPrintable(relayed.errorString()));
    QVERIFY(QTest::qWaitFor([&] { return relayed.log().count("mail queue: 0 pending") > started; }, 20000));
    // A further message serves as a probe: once it has gone through, a repeat of the first would
    // show as an additional file in the sink.
    QCOMPARE(post(relayed, "/emailer/newemailer.php", brokersCopy()).status, 202);
    QVERIFY(QTest::qWaitFor([&] { return filesIn(outbox(relayed) + "/sent").size() == 2; }, 20000));
    QCOMPARE(filesIn(sink.folder()), QStringList({"1.eml", "2.eml"}));
    // The silent relay was handed the message once in the second row and never in the first.
    QCOMPARE(filesIn(silent.folder(), "*.stalled").size(), midSend ? 1 : 0);
}

// Besides the hourly count, the bytes a broker's messages take in a day.
void MailerE2e::dailyBytesLimit()
{
    ServerProcess limited;
    limited.setOption(QStringLiteral("mail-mib-per-day"), QStringLiteral("1"));
    QVERIFY2(limited.start(), qPrintable(limited.errorString()));
    QVERIFY(registerBroker(limited));
    httplib::Params large = customersCopy();
    large.erase("myText");
    // 150 KiB is within the size allowed for one document, so the refusal below can only come from
    // a limit on the sum. Two messages of about 420 KB make 840 KB; a third would bring 1,260 KB,
    // over the day's 1,048,576 bytes.
    large.emplace("myText", "<body>" + std::string(150 * 1024, 'x') + "</body></html>");
    // About 420 KB composed (the text and HTML parts in base64): two fit in the day's MiB, a third
    // does not.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(post(limited, "/emailer/newemailer.php", large).status, 200);
    const Reply over = post(limited, "/emailer/newemailer.php", large);
    QCOMPARE(over.status, 429);
    // More than 23 hours tells the daily limit from the hourly one, whose wait could not be longer
    // than 3,600 seconds.
    QVERIFY(QString::fromStdString(over.retryAfter).toLongLong() > 23 * 3600);
    QCOMPARE(filesIn(outbox(limited)).size(), 2);
    // A small message still fits, and the hour's count was given back for the refused one.
    QCOMPARE(post(limited, "/emailer/newemailer.php", brokersCopy()).status, 200);
}

void MailerE2e::artwork()
{
    httplib::Client client(m_server.baseUrl().host().toStdString(), m_server.port());
    const auto logo = client.Get("/logo/brellow.png");
    QVERIFY(logo);
    QCOMPARE(logo->status, 200);
    QCOMPARE(logo->get_header_value("Content-Type"), "image/png");
    // The format is named, so the bytes have to decode as PNG and not only be labelled so. Bytes
    // that do not decode give a null image, which fails the size check.
    const QImage logoImage = QImage::fromData(QByteArray::fromStdString(logo->body), "PNG");
    QCOMPARE(logoImage.size(), QSize(300, 174));
    const auto divider = client.Get("/images/divider.gif");
    QVERIFY(divider);
    QCOMPARE(divider->status, 200);
    QCOMPARE(divider->get_header_value("Content-Type"), "image/gif");
    const QImage dividerImage = QImage::fromData(QByteArray::fromStdString(divider->body), "GIF");
    QCOMPARE(dividerImage.size(), QSize(544, 5));
    // The accent runs across the middle of the middle row; the edges are the page's grey.
    QCOMPARE(dividerImage.pixelColor(272, 2), QColor(0xD8, 0x5A, 0x2B));
    QCOMPARE(dividerImage.pixelColor(0, 0), QColor(0xD9, 0xD7, 0xD7));
}

// No GUI application is needed: QImage decodes the artwork without one, so the test runs where
// there is no display.
QTEST_GUILESS_MAIN(MailerE2e)
#include "tst_mailere2e.moc"
