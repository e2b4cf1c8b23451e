// The quote listing, the re-send and the order on the real stand-in service over HTTP, as the
// app sends them: each broker lists only his own quotes and only with his password; the listing
// read with the app's own reading gives every value back as stored, whatever it holds; a
// re-send goes only to a customer of the broker's quotes or to the broker, an order only to the
// estimating desk, both counted against the hourly limit.
#include "quotelisting.h"
#include "service/replycleaning.h"
#include "support/mailfile.h"
#include "support/addressproof.h"
#include "support/serverprocess.h"

#include <httplib.h>

#include <QDir>
#include <QtTest>

using brellow::test::MailFile;
using brellow::test::readMailFile;
using brellow::test::ServerProcess;

namespace {

// Holds the characters that carry meaning in an encoded form, plus a space and a letter past
// ASCII, so a slip in encoding fails each login. Decoded once too often, "%25" would turn into "%"
// and "+" into a space.
const std::string password = "p+a&s=s%25 wö";
// Mixed case on purpose: the listing and the From header are compared with this exact spelling, so
// lower-casing the address on the way would show.
const std::string ann = "Ann.Broker@broker.example";
const std::string bob = "bob@other-broker.example";
// post() appends this to each path, so the service has to find its handler with a query string
// present.
const std::string cacheBust = "?1767225600000";

struct Reply
{
    // Stays 0 when no HTTP answer came, which matches no expected status, so a lost connection
    // fails the comparison.
    int status = 0;
    std::string body;
    std::string contentType;
};

Reply post(const ServerProcess& server, const std::string& path, const httplib::Params& form)
{
    // A new client for each call, so no connection or header carries over from one request to the
    // next.
    httplib::Client client(server.baseUrl().host().toStdString(), server.port());
    client.set_connection_timeout(5);
    client.set_read_timeout(90);
    const auto res = client.Post(path + cacheBust, form);
    if (!res)
        return {};
    return {res->status, res->body, res->get_header_value("Content-Type")};
}

// A broker registered and with the address proved by the link the service mailed.
bool registerBroker(const ServerProcess& server, const std::string& email)
{
    // The body has to be exactly "Success" before the address is confirmed; && skips the
    // confirmation when the registration was refused.
    return post(server, "/writeCompany.php",
                {{"Name", "Ann"}, {"Password", password}, {"Company", "Print & Co"}, {"Address", "1 Road"},
                 {"City", "Town"}, {"State", "ST"}, {"Zip", "12345"}, {"Phone", "555"}, {"Email", email},
                 {"Country", "US"}})
                   .body
               == "Success"
           && brellow::test::confirmAddress(server, QString::fromStdString(email));
}

httplib::Params withCredentials(httplib::Params form, const std::string& broker, const std::string& pass = password)
{
    // Params is a multimap, so emplace adds a second value instead of replacing one. The form
    // passed in must not hold these two fields already.
    form.emplace("emailToCheck", broker);
    form.emplace("passToCheck", pass);
    return form;
}

// The quote record's fields in the listing's order (positions 1 to 17).
using Record = std::array<std::string, brellow::server::quoteFieldNames.size()>;

Record flatSheet(const std::string& broker, const std::string& customer)
{
    // Index i here is position i + 1 in a listed entry, because the quote number takes position 0:
    // the broker at index 15 is read back at 16, the customer at index 16 at 17.
    return {"Flat Sheet", "Front: 4/Color, Back: Black", "100# C2S Cover 12x18", "3.5 x 2", "No", "", "Gloss",
            "N/A", "1000", "N/A", "21", "48", "217", "180", "20", broker, customer};
}

// Stores the record for the broker; the quote number, or 0.
long long writeQuote(const ServerProcess& server, const std::string& broker, const Record& record)
{
    httplib::Params form;
    // Names and values are paired by index alone, with the names taken from the service's own
    // table. If that table is reordered, the values in flatSheet() have to move with it.
    for (std::size_t i = 0; i < record.size(); ++i)
        form.emplace(std::string(brellow::server::quoteFieldNames[i]), record[i]);
    const Reply reply = post(server, "/writeQuote.php", withCredentials(form, broker));
    // toLongLong() gives 0 for text that is no number, so a refusal and an unexpected body look
    // the same to the caller, who checks for a number above 0.
    return reply.status == 200 ? QString::fromStdString(reply.body).toLongLong() : 0;
}

Reply listing(const ServerProcess& server, const std::string& broker, const std::string& pass = password)
{
    return post(server, "/returnCustomersQuoteDatabase.php", withCredentials({}, broker, pass));
}

// The listing as the app reads it.
QList<QStringList> appRecords(const std::string& reply)
{
    // Goes through the app's two reading steps instead of a JSON parser of the test's own, so a
    // change of format on either side shows up here.
    return brellow::quoteListing(brellow::replyText(QByteArray::fromStdString(reply)));
}

QString outbox(const ServerProcess& server)
{
    return QDir(server.dataDir()).filePath(QStringLiteral("outbox"));
}

QStringList outboxFiles(const ServerProcess& server)
{
    // Sorted by name, so that two snapshots can be compared directly to show that nothing was
    // sent.
    return QDir(outbox(server)).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

// The one message the call adds to the outbox.
MailFile addedMessage(const ServerProcess& server, const QStringList& before)
{
    // What is new is the listing now less the names in the earlier snapshot. The snapshot has to
    // be taken just before the call under test, or messages from other steps are counted too.
    QStringList added = outboxFiles(server);
    for (const QString& name : before)
        added.removeAll(name);
    // Failures travel in the error field, for instance "0 messages added", so callers check
    // mail.error before they look at headers or parts.
    if (added.size() != 1)
        return {QMultiMap<QByteArray, QByteArray>(), {}, {}, QStringLiteral("%1 messages added").arg(added.size())};
    QFile file(QDir(outbox(server)).filePath(added.first()));
    if (!file.open(QIODevice::ReadOnly))
        return {QMultiMap<QByteArray, QByteArray>(), {}, {}, QStringLiteral("unreadable")};
    return readMailFile(file.readAll());
}

// The HTML part of the mail is compared with this text in full, so the service has to pass the
// document on unchanged, including its closing html tag without an opening one.
const char* invoiceDocument = "<body><div>Invoice # 1000<br>Price: $217</div></body></html>";
const char* orderDocument = "<body><div>Order # 1000<br>Price: $180</div></body></html>";

httplib::Params resend(const std::string& to, const std::string& broker = ann, const std::string& pass = password)
{
    // The same address serves as sender and as login, so these helpers do not cover a sender who
    // differs from the logged-in broker.
    return withCredentials({{"myText", invoiceDocument}, {"myEmail", to}, {"myFromEmail", broker}}, broker, pass);
}

httplib::Params order(const std::string& to = "estimating@shop.invalid", const std::string& broker = ann,
                      const std::string& pass = password)
{
    return withCredentials({{"myText", orderDocument}, {"myEmail", to}, {"myFromEmail", broker}}, broker, pass);
}

}  // namespace

// All test functions but the last use one service, so quotes and messages pile up from one to the
// next. Tests therefore compare outbox snapshots, or register a broker of their own when they
// count entries.
class QuoteListingE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Has to stay the first test: it expects Ann's listing to be empty, and later ones store
    // quotes for her. Qt Test runs the slots in the order they are declared.
    void eachBrokerListsHisOwnQuotes();
    void listingNeedsThePassword_data();
    void listingNeedsThePassword();
    void awkwardValuesReadBackAsStored();
    void resendRecipients_data();
    void resendRecipients();
    void resendToTheAddressAsTheAppShowsIt();
    void orderGoesToTheEstimatingDesk();
    void resendAndOrderRefusals_data();
    void resendAndOrderRefusals();
    void resendAndOrderCountAgainstTheHourlyLimit();

private:
    ServerProcess m_server;
};

void QuoteListingE2e::initTestCase()
{
    // When a check in initTestCase() fails, Qt Test skips the test functions, so none of them runs
    // without the service and its two brokers.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    QVERIFY(registerBroker(m_server, ann));
    QVERIFY(registerBroker(m_server, bob));
}

void QuoteListingE2e::eachBrokerListsHisOwnQuotes()
{
    // No quotes yet: one empty string, which the app reads as no entries.
    const Reply none = listing(m_server, ann);
    QCOMPARE(none.status, 200);
    QCOMPARE(none.body, "[\"\"]");
    QVERIFY(QString::fromStdString(none.contentType).startsWith(QStringLiteral("application/json")));
    // Splitting an empty text still yields one piece, so the size is 1 and not 0.
    QCOMPARE(appRecords(none.body).size(), 1);

    const long long first = writeQuote(m_server, ann, flatSheet(ann, "cust@client.example"));
    const long long bobs = writeQuote(m_server, bob, flatSheet(bob, "bobs.customer@client.example"));
    Record booklet = flatSheet(ann, "second@client.example");
    booklet[0] = "Booklet";
    booklet[9] = "16";
    const long long second = writeQuote(m_server, ann, booklet);
    // Numbers run across brokers: Bob's quote, written between Ann's two, takes the number in
    // between, so if Ann's first is 1000 her second is 1002. Nothing else may write quotes during
    // these three calls.
    QVERIFY(first >= 1000 && bobs == first + 1 && second == first + 2);

    // Ann's two, oldest first, each ending in "~~~": the app drops the empty piece after the last.
    const QList<QStringList> anns = appRecords(listing(m_server, ann).body);
    // Two entries plus the empty piece after the last "~~~".
    QCOMPARE(anns.size(), 3);
    QCOMPARE(anns[2], QStringList{QString()});
    // 18 is the quote number plus the 17 fields of the record.
    for (const QStringList& fields : anns.mid(0, 2))
        QCOMPARE(fields.size(), 18);
    QCOMPARE(anns[0][0], QString::number(first));
    QCOMPARE(anns[0][17], "cust@client.example");
    QCOMPARE(anns[1][0], QString::number(second));
    QCOMPARE(anns[1][1], "Booklet");
    // Set above as booklet[9]; the number in front shifts it to position 10.
    QCOMPARE(anns[1][10], "16");
    QCOMPARE(anns[1][17], "second@client.example");
    // Positions the app does not read carry the rest of the record.
    QCOMPARE(anns[1][5], "No");
    QCOMPARE(anns[1][8], "N/A");
    QCOMPARE(anns[1][16], QString::fromStdString(ann));
    QCOMPARE(anns[1][13], "217");
    QCOMPARE(anns[1][14], "180");

    // Bob's one, and none of Ann's.
    const QList<QStringList> bobsList = appRecords(listing(m_server, bob).body);
    QCOMPARE(bobsList.size(), 2);
    QCOMPARE(bobsList[0][0], QString::number(bobs));
    QCOMPARE(bobsList[0][17], "bobs.customer@client.example");
}

void QuoteListingE2e::listingNeedsThePassword_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("pass");
    // Tells a password field that is missing from one that is present but empty; both have to be
    // refused.
    QTest::addColumn<bool>("withPassword");

    QTest::newRow("wrong password") << QString::fromStdString(ann) << "not the password" << true;
    QTest::newRow("no password, as the request once was") << QString::fromStdString(ann) << "" << false;
    QTest::newRow("empty password") << QString::fromStdString(ann) << "" << true;
    QTest::newRow("the password of another address") << QString::fromStdString(ann)
                                                     << QString::fromStdString(password + "x") << true;
    QTest::newRow("unknown address") << "nobody@else.example" << QString::fromStdString(password) << true;
}

void QuoteListingE2e::listingNeedsThePassword()
{
    QFETCH(QString, email);
    QFETCH(QString, pass);
    QFETCH(bool, withPassword);
    // With a quote in store there is something to withhold, so the refusal cannot be mistaken for
    // an empty listing.
    QVERIFY(writeQuote(m_server, ann, flatSheet(ann, "cust@client.example")) > 0);
    httplib::Params form{{"emailToCheck", email.toStdString()}};
    if (withPassword)
        form.emplace("passToCheck", pass.toStdString());
    const Reply refused = post(m_server, "/returnCustomersQuoteDatabase.php", form);
    QCOMPARE(refused.status, 401);
    QCOMPARE(refused.body, "Error");
    // Not a form: nothing listed either.
    httplib::Client client(m_server.baseUrl().host().toStdString(), m_server.port());
    // Sent without post(), which can only send forms. The body is judged before any login here:
    // the answer is 400, not the 401 of a wrong password.
    const auto json = client.Post("/returnCustomersQuoteDatabase.php" + cacheBust, "{}", "application/json");
    QVERIFY(json);
    QCOMPARE(json->status, 400);
}

// Records of values that hold "-" and "~" at every place, the separators themselves, quotes,
// slashes, backslashes and letters past ASCII: the service stores them, and the app's reading
// finds 18 fields in every record, each value as stored.
void QuoteListingE2e::awkwardValuesReadBackAsStored()
{
    const std::string awkward = "awkward@broker.example";
    QVERIFY(registerBroker(m_server, awkward));
    // If values were joined as they are, "-" between two "---" would give seven dashes in a row
    // with no way to tell where the value lies. The broker field names another address than the
    // login, yet the entry is expected in the login's listing.
    const Record tricky = {"-", "Front: 4/Color -", "~100# C2S~", "3.5 x 2-", "--", "-Fold-, ~Score~", "\"-Gloss-\"",
                           "N/A-", "~~", "-\\", "21-", "-48", "217~", "~180", "-20-", "a-b@broker.example",
                           "x-y@client.example"};
    Record separators = flatSheet(awkward, "jo---doe@example.com");
    separators[2] = "A---B";
    separators[5] = "Fold ~~~ Score---";
    Record letters = flatSheet(awkward, "Plain-Customer@client.example");
    letters[2] = "Opake Weiß 100g 12×18";
    letters[5] = "Kraft – brown, café \\u002d 😀";
    const std::vector<Record> stored{tricky, separators, letters};
    std::vector<long long> numbers;
    for (const Record& record : stored) {
        numbers.push_back(writeQuote(m_server, awkward, record));
        QVERIFY(numbers.back() > 0);
    }

    const QList<QStringList> records = appRecords(listing(m_server, awkward).body);
    // Three records plus the empty last piece; the broker registered for this test alone keeps
    // other quotes out of the count.
    QCOMPARE(records.size(), 4);
    for (std::size_t r = 0; r < stored.size(); ++r) {
        const QStringList& fields = records[qsizetype(r)];
        QCOMPARE(fields.size(), 18);
        // The entries are matched by index, so this also checks that they are listed in the order
        // they were written.
        QCOMPARE(fields[0], QString::number(numbers[r]));
        for (std::size_t i = 0; i < stored[r].size(); ++i)
            QCOMPARE(fields[qsizetype(i) + 1], QString::fromStdString(stored[r][i]));
    }
}

void QuoteListingE2e::resendRecipients_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("status");

    QTest::newRow("the customer of a stored quote") << "cust@client.example" << 200;
    // Customers are matched without regard to case, while the To header is later expected in the
    // spelling that was sent.
    QTest::newRow("in another case") << "CUST@Client.EXAMPLE" << 200;
    QTest::newRow("the broker himself") << QString::fromStdString(ann) << 200;
    QTest::newRow("another broker's customer") << "bobs.customer@client.example" << 403;
    QTest::newRow("another broker") << QString::fromStdString(bob) << 403;
    // The address that takes the orders is still no valid recipient for a re-send.
    QTest::newRow("the estimating desk") << "estimating@shop.invalid" << 403;
    QTest::newRow("no one stored") << "stranger@else.example" << 403;
}

void QuoteListingE2e::resendRecipients()
{
    QFETCH(QString, to);
    QFETCH(int, status);
    // Both quotes are written for each row, so a row also holds when it is run alone. The repeats
    // do no harm, since no entries are counted here.
    QVERIFY(writeQuote(m_server, ann, flatSheet(ann, "cust@client.example")) > 0);
    QVERIFY(writeQuote(m_server, bob, flatSheet(bob, "bobs.customer@client.example")) > 0);
    const QStringList before = outboxFiles(m_server);
    const Reply reply = post(m_server, "/emailer/newemailer2.php", resend(to.toStdString()));
    QCOMPARE(reply.status, status);
    if (status != 200) {
        QCOMPARE(reply.body, "Error");
        // A refusal must leave the outbox as it was; the status alone would not show a message
        // sent anyway.
        QCOMPARE(outboxFiles(m_server), before);
        return;
    }
    QCOMPARE(reply.body, "Success");
    const MailFile mail = addedMessage(m_server, before);
    QVERIFY2(mail.error.isEmpty(), qPrintable(mail.error));
    QCOMPARE(mail.header("to"), to.toUtf8());
    QCOMPARE(mail.header("from"), QByteArray::fromStdString(ann));
    QVERIFY(!mail.headers.contains("cc"));
    QVERIFY(!mail.headers.contains("reply-to"));
    QCOMPARE(mail.header("subject"), "Your print quote");
    QCOMPARE(mail.parts.value("text/html"), QString::fromLatin1(invoiceDocument));
}

// An address stored with a slash is shown by the app as stored, and a re-send to it is taken; the
// address without its slash (as the app once showed it) is no customer's.
void QuoteListingE2e::resendToTheAddressAsTheAppShowsIt()
{
    const std::string carol = "carol@broker.example";
    QVERIFY(registerBroker(m_server, carol));
    Record record = flatSheet(carol, "dept/sales@client.example");
    record[1] = "Front: Black";  // so that the address holds the reply's first slash
    // This field and the next default to "N/A", whose slash would also come before the address.
    record[7] = "None";
    record[9] = "None";
    QVERIFY(writeQuote(m_server, carol, record) > 0);
    const QList<QStringList> records = appRecords(listing(m_server, carol).body);
    QCOMPARE(records.size(), 2);
    const QString shown = records[0][17];
    QCOMPARE(shown, "dept/sales@client.example");
    // Uses the address as read from the listing, not the literal, which closes the loop from
    // storing through display to sending.
    QCOMPARE(post(m_server, "/emailer/newemailer2.php", resend(shown.toStdString(), carol)).status, 200);
    QCOMPARE(post(m_server, "/emailer/newemailer2.php", resend("deptsales@client.example", carol)).status, 403);
}

void QuoteListingE2e::orderGoesToTheEstimatingDesk()
{
    // The second address is a customer's, yet the order is accepted and still goes to the desk:
    // myEmail does not choose the recipient.
    for (const std::string& to : {std::string("estimating@shop.invalid"), std::string("cust@client.example")}) {
        const QStringList before = outboxFiles(m_server);
        const Reply reply = post(m_server, "/emailer/orderEmailer.php", order(to));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.body, "Success");
        const MailFile mail = addedMessage(m_server, before);
        QVERIFY2(mail.error.isEmpty(), qPrintable(mail.error));
        QCOMPARE(mail.header("to"), "estimating@shop.invalid");
        QCOMPARE(mail.header("from"), QByteArray::fromStdString(ann));
        QVERIFY(!mail.headers.contains("cc"));
        QCOMPARE(mail.header("subject"), "Print order");
        QCOMPARE(mail.parts.value("text/html"), QString::fromLatin1(orderDocument));
    }
}

void QuoteListingE2e::resendAndOrderRefusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    const QString pw = QString::fromStdString(password);
    for (const char* path : {"/emailer/newemailer2.php", "/emailer/orderEmailer.php"}) {
        const QString p = QString::fromLatin1(path);
        QTest::addRow("%s wrong password", path) << p << "cust@client.example" << "wrong" << 401 << "Error";
        QTest::addRow("%s no password", path) << p << "cust@client.example" << "" << 401 << "Error";
        // A line break inside an address would begin a new mail header. It is refused for orders
        // too, although their recipient does not come from this field.
        QTest::addRow("%s CR/LF in myEmail", path) << p << "cust@client.example\r\nBcc: x@y.example" << pw << 400
                                                  << "Invalid";
        // A comma separates mailboxes in a To header, so this value would name two recipients
        // where one is allowed.
        QTest::addRow("%s two mailboxes", path) << p << "cust@client.example, x@y.example" << pw << 400 << "Invalid";
    }
}

void QuoteListingE2e::resendAndOrderRefusals()
{
    QFETCH(QString, path);
    QFETCH(QString, to);
    QFETCH(QString, pass);
    QVERIFY(writeQuote(m_server, ann, flatSheet(ann, "cust@client.example")) > 0);
    const QStringList before = outboxFiles(m_server);
    // Only the order path contains "order" in lower case; a new path in the data has to keep to
    // this, or it gets the wrong form.
    const httplib::Params form = path.contains(QStringLiteral("order")) ? order(to.toStdString(), ann, pass.toStdString())
                                                                         : resend(to.toStdString(), ann, pass.toStdString());
    const Reply reply = post(m_server, path.toStdString(), form);
    // QTEST compares with the named column of the current row, so status and text need no QFETCH.
    QTEST(reply.status, "status");
    QTEST(QString::fromStdString(reply.body), "text");
    QCOMPARE(outboxFiles(m_server), before);
}

void QuoteListingE2e::resendAndOrderCountAgainstTheHourlyLimit()
{
    // Needs a service of its own: the option is set before the start, and a limit of 2 would make
    // the other tests fail on the shared one. Ann is unknown to it and has to register again.
    ServerProcess limited;
    limited.setOption(QStringLiteral("messages-per-hour"), QStringLiteral("2"));
    QVERIFY2(limited.start(), qPrintable(limited.errorString()));
    QVERIFY(registerBroker(limited, ann));
    QVERIFY(writeQuote(limited, ann, flatSheet(ann, "cust@client.example")) > 0);
    // One re-send and one order use up the limit of 2. Both pass, so the mail that proved Ann's
    // address must not have been counted.
    QCOMPARE(post(limited, "/emailer/newemailer2.php", resend("cust@client.example")).status, 200);
    QCOMPARE(post(limited, "/emailer/orderEmailer.php", order()).status, 200);
    const httplib::Params quote = withCredentials(
        {{"myText", invoiceDocument}, {"myEmail", "cust@client.example"}, {"myFromEmail", ann}, {"myCCEmail", ann}},
        ann);
    // The third message is refused on each of the three paths, which shows that they share one
    // count; with a count for each path, all three would still pass.
    QCOMPARE(post(limited, "/emailer/newemailer.php", quote).status, 429);
    QCOMPARE(post(limited, "/emailer/newemailer2.php", resend("cust@client.example")).status, 429);
    QCOMPARE(post(limited, "/emailer/orderEmailer.php", order()).status, 429);
    // Just the two accepted messages. This relies on the registration mail no longer lying in the
    // outbox as an .eml file.
    QCOMPARE(outboxFiles(limited).size(), 2);
}

// Runs with a QCoreApplication, so no display is needed. The include of the .moc file has to
// follow, because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(QuoteListingE2e)
#include "tst_quotelistinge2e.moc"
