// The quote mailer's rules as code: which addresses it takes, whom a message goes to and comes
// from, the hourly limit, and the message it composes as a mail client reads it.
#include "mailmessage.h"
#include "mailrules.h"
#include "support/mailfile.h"

#include <sodium.h>

#include <QtTest>

using namespace brellow::server;
using brellow::test::readMailFile;

// Lets a whole request be a data column, so a row can state its input in one value.
Q_DECLARE_METATYPE(brellow::server::MailRequest)

namespace {

Account broker()
{
    Account account;
    account.id = 7;
    account.email = "Ann@Broker.example";
    account.verified = true;
    return account;
}

// The same broker before the link mailed to the address was opened.
Account unverifiedBroker()
{
    Account account = broker();
    account.verified = false;
    return account;
}

// The fields are, in order, the HTML, To, From and CC. From and CC both name the broker here, the
// plain case that the tests then alter one field at a time.
MailRequest customersCopy(const std::string& to = "cust@client.example")
{
    return {"<body>Hi</body></html>", to, "Ann@Broker.example", "Ann@Broker.example"};
}

// What marks a request as the broker's copy is its From, the support address; To names the broker
// and CC is empty.
MailRequest brokersCopy()
{
    return {"<body>Cost</body></html>", "Ann@Broker.example", "support@shop.invalid", ""};
}

QString q(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : QStringLiteral("<none>");
}

}  // namespace

// The rules are called directly, with settings, accounts and times passed in, so nothing is sent
// and nothing waits. Envelopes settle who a message is from and to, the quotas whether it may go
// now, and composeMessage turns the result into text that readMailFile parses again.
class Mailer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void addresses_data();
    void addresses();
    void envelopes_data();
    void envelopes();
    void refusals_data();
    void refusals();
    void shopSenderKeepsTheBrokerAsReplyTo();
    void unverifiedBrokersSendFromTheShop_data();
    void unverifiedBrokersSendFromTheShop();
    void serviceAddresses_data();
    void serviceAddresses();
    void resendRecipients_data();
    void resendRecipients();
    void orderGoesToEstimatingOnly_data();
    void orderGoesToEstimatingOnly();
    void hourlyLimitPerBroker();
    void dailyBytesPerBroker();
    void plainTextAlternative_data();
    void plainTextAlternative();
    void composedMessageReadsBack();
    void headersCannotBeForgedThroughTheBody();
};

void Mailer::addresses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("address");  // empty: refused
    // A line break is told apart from other faults of an address, so each refused row says which
    // of the two it expects.
    QTest::addColumn<bool>("lineBreak");
    QTest::newRow("plain") << QByteArray("ann@broker.example") << "ann@broker.example" << false;
    QTest::newRow("padded") << QByteArray("  ann@broker.example\t") << "ann@broker.example" << false;
    QTest::newRow("plus and dots") << QByteArray("a.b+quotes@mail.broker.example") << "a.b+quotes@mail.broker.example"
                                   << false;
    QTest::newRow("line feed") << QByteArray("ann@broker.example\nBcc: x@y.example") << "" << true;
    // Outer spaces and tabs are trimmed, but a carriage return at the very end must still refuse
    // the address instead of being trimmed with them.
    QTest::newRow("carriage return") << QByteArray("ann@broker.example\r") << "" << true;
    QTest::newRow("two, comma") << QByteArray("a@b.example, c@d.example") << "" << false;
    QTest::newRow("two, semicolon") << QByteArray("a@b.example;c@d.example") << "" << false;
    QTest::newRow("two, space") << QByteArray("a@b.example c@d.example") << "" << false;
    QTest::newRow("display name") << QByteArray("Ann <ann@broker.example>") << "" << false;
    QTest::newRow("two at signs") << QByteArray("a@b@c.example") << "" << false;
    QTest::newRow("quoted local") << QByteArray("\"a b\"@c.example") << "" << false;
    QTest::newRow("no domain dot") << QByteArray("ann@localhost") << "" << false;
    QTest::newRow("domain dot missed") << QByteArray("ann@gmailcom") << "" << false;
    QTest::newRow("empty local") << QByteArray("@broker.example") << "" << false;
    QTest::newRow("double dot") << QByteArray("a..b@broker.example") << "" << false;
    QTest::newRow("address literal") << QByteArray("a@[127.0.0.1]") << "" << false;
    QTest::newRow("empty") << QByteArray("") << "" << false;
    QTest::newRow("non-ASCII") << QByteArray("jö@broker.example") << "" << false;
    // 250 letters and the 10 characters of "@b.example" make 260, with a local part far beyond the
    // 64 characters that mail allows.
    QTest::newRow("too long") << QByteArray(std::string(250, 'a').append("@b.example").c_str()) << "" << false;
    // Here each piece fits by itself, a local part of 60 and labels of at most 63, but the whole
    // comes to 60 + 1 + 63 + 1 + 63 + 1 + 63 + 1 + 3 = 256 characters, over the limit of 254.
    QTest::newRow("too long overall") << QByteArray((std::string(60, 'a') + "@" + std::string(63, 'b') + "." + std::string(63, 'c') + "."
                                                     + std::string(63, 'd') + "." + std::string(3, 'e')).c_str())
                                      << "" << false;
    // The length is given because the text would otherwise end at the NUL and leave a valid
    // address: 11 characters, the NUL and the x make 13.
    QTest::newRow("NUL") << QByteArray("a@b.example\0x", 13) << "" << false;
}

void Mailer::addresses()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, address);
    QFETCH(bool, lineBreak);
    // The view takes its size from the array, so a NUL inside the text reaches the parser.
    const ParsedAddress parsed = parseMailbox(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    QCOMPARE(q(parsed.address), address.isEmpty() ? QStringLiteral("<none>") : address);
    // The kind of problem has a meaning only when there is no address.
    if (!parsed.address)
        QCOMPARE(parsed.problem == AddressProblem::LineBreak, lineBreak);
}

void Mailer::envelopes_data()
{
    QTest::addColumn<MailRequest>("request");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("cc");
    QTest::addColumn<QString>("replyTo");
    QTest::addColumn<bool>("brokers");

    QTest::newRow("customer's copy") << customersCopy() << "Ann@Broker.example" << "cust@client.example"
                                     << "Ann@Broker.example" << "<none>" << false;
    QTest::newRow("broker's copy") << brokersCopy() << "support@shop.invalid" << "Ann@Broker.example" << "<none>"
                                   << "<none>" << true;
    // The broker's copy goes to the account's address whatever the request's To says, so naming
    // another recipient changes nothing.
    MailRequest elsewhere = brokersCopy();
    elsewhere.to = "someone@else.example";
    QTest::newRow("broker's copy names another To") << elsewhere << "support@shop.invalid" << "Ann@Broker.example"
                                                   << "<none>" << "<none>" << true;
    MailRequest upper = brokersCopy();
    // The support address is recognised without regard to case and outer spaces, and the envelope
    // carries the spelling from the settings.
    upper.from = " SUPPORT@Shop.Invalid ";
    QTest::newRow("support address in another case") << upper << "support@shop.invalid" << "Ann@Broker.example"
                                                     << "<none>" << "<none>" << true;
    MailRequest typed = customersCopy();
    typed.from = "sales@broker-two.example";
    // A CC equal to the typed From is accepted as the broker's own, yet the copy goes to the
    // account's address. The typed address ends up only as Reply-To.
    typed.cc = "sales@broker-two.example";
    QTest::newRow("typed From is not the account's") << typed << "Ann@Broker.example" << "cust@client.example"
                                                     << "Ann@Broker.example" << "sales@broker-two.example" << false;
    MailRequest sameInCase = customersCopy();
    // The same address in another case is not a different sender, so no Reply-To is added and the
    // account's spelling is used.
    sameInCase.from = "ann@broker.EXAMPLE";
    QTest::newRow("account's address in another case") << sameInCase << "Ann@Broker.example" << "cust@client.example"
                                                       << "Ann@Broker.example" << "<none>" << false;
    MailRequest noCc = customersCopy();
    // The copy to the broker does not depend on the request: with an empty CC the account's
    // address is still set.
    noCc.cc = "";
    QTest::newRow("no CC asked: the broker still gets one") << noCc << "Ann@Broker.example" << "cust@client.example"
                                                            << "Ann@Broker.example" << "<none>" << false;
    MailRequest noFrom = customersCopy();
    noFrom.from = "";
    QTest::newRow("no From: the account's") << noFrom << "Ann@Broker.example" << "cust@client.example"
                                            << "Ann@Broker.example" << "<none>" << false;
}

void Mailer::envelopes()
{
    QFETCH(MailRequest, request);
    const MailEnvelope envelope = mailEnvelope(request, broker(), MailSettings{});
    QVERIFY2(envelope.allowed(), envelope.refusal.c_str());
    QTEST(QString::fromStdString(envelope.from), "from");
    QTEST(QString::fromStdString(envelope.to), "to");
    QTEST(q(envelope.cc), "cc");
    QTEST(q(envelope.replyTo), "replyTo");
    QTEST(envelope.brokersCopy, "brokers");
}

void Mailer::refusals_data()
{
    QTest::addColumn<MailRequest>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");

    // Takes the request by value and sets the one field named by the member pointer, so each row
    // differs from a valid request in a single place.
    const auto with = [](MailRequest r, std::string MailRequest::*field, const char* value) {
        r.*field = value;
        return r;
    };
    // The two statuses mean different things: 400 for text that is not exactly one mailbox, 403
    // for a proper address this broker may not send to.
    QTest::newRow("CR/LF in To") << with(customersCopy(), &MailRequest::to, "c@d.example\r\nBcc: e@f.example") << 400
                                 << "Invalid";
    QTest::newRow("LF in From") << with(customersCopy(), &MailRequest::from, "Ann@Broker.example\nX: y") << 400
                                << "Invalid";
    QTest::newRow("LF in CC") << with(customersCopy(), &MailRequest::cc, "Ann@Broker.example\n") << 400 << "Invalid";
    // To is checked even where the envelope would not use it, so a line break is refused on the
    // broker's copy as well.
    QTest::newRow("LF in the unused To of the broker's copy")
        << with(brokersCopy(), &MailRequest::to, "a@b.example\nBcc: c@d.example") << 400 << "Invalid";
    QTest::newRow("two mailboxes in To") << with(customersCopy(), &MailRequest::to, "a@b.example, c@d.example") << 400
                                         << "Invalid";
    QTest::newRow("empty To") << with(customersCopy(), &MailRequest::to, "") << 400 << "Invalid";
    QTest::newRow("CC to someone else") << with(customersCopy(), &MailRequest::cc, "other@x.example") << 403 << "Error";
    QTest::newRow("CC to someone else on the broker's copy")
        << with(brokersCopy(), &MailRequest::cc, "other@x.example") << 403 << "Error";
}

void Mailer::refusals()
{
    QFETCH(MailRequest, request);
    const MailEnvelope envelope = mailEnvelope(request, broker(), MailSettings{});
    // A refusal carries both a status and a text, and both are compared with the row.
    QVERIFY(!envelope.allowed());
    QTEST(envelope.status, "status");
    QTEST(QString::fromStdString(envelope.refusal), "text");
}

void Mailer::shopSenderKeepsTheBrokerAsReplyTo()
{
    MailSettings settings;
    settings.shopSender = "quotes@shop.example";
    const MailEnvelope own = mailEnvelope(customersCopy(), broker(), settings);
    QCOMPARE(own.from, "quotes@shop.example");
    // Since the shop is the sender, the broker has to be named as Reply-To even though the
    // request's From is simply the account's address; without a shop sender that case has none.
    QCOMPARE(q(own.replyTo), "Ann@Broker.example");
    QCOMPARE(q(own.cc), "Ann@Broker.example");

    MailRequest typed = customersCopy();
    typed.from = "sales@broker-two.example";
    const MailEnvelope other = mailEnvelope(typed, broker(), settings);
    QCOMPARE(other.from, "quotes@shop.example");
    // A typed From that is not the account's takes the Reply-To place from the account's address.
    QCOMPARE(q(other.replyTo), "sales@broker-two.example");

    // The broker's copy keeps coming from the support address.
    QCOMPARE(mailEnvelope(brokersCopy(), broker(), settings).from, "support@shop.invalid");

    // A support address set on the server decides which copy is the broker's.
    settings.supportAddress = "help@shop.example";
    // With the support address changed, a request From the former one is no longer the broker's
    // copy; the same request From the new one is.
    QVERIFY(!mailEnvelope(brokersCopy(), broker(), settings).brokersCopy);
    MailRequest moved = brokersCopy();
    moved.from = "help@shop.example";
    QVERIFY(mailEnvelope(moved, broker(), settings).brokersCopy);
}

// A stored quote goes again only to a customer of the broker's quotes or to the broker.
void Mailer::unverifiedBrokersSendFromTheShop_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shopSender");  // empty: none set, the support address sends
    // Three kinds of message with and without a shop sender, six rows in all. The kind picks the
    // envelope function in the test.
    for (const char* kind : {"quote", "resend", "order"}) {
        QTest::addRow("%s, no shop sender", kind) << kind << "";
        QTest::addRow("%s, shop sender", kind) << kind << "quotes@shop.example";
    }
}

// An address nobody proved is never a sender: the customer's copy, a re-send and an order of an
// unverified account go From the shop, the broker as Reply-To; verified, From the broker.
void Mailer::unverifiedBrokersSendFromTheShop()
{
    QFETCH(QString, kind);
    QFETCH(QString, shopSender);
    MailSettings settings;
    // An empty column leaves the setting unset, so the fallback to the support address is what
    // gets tested.
    if (!shopSender.isEmpty())
        settings.shopSender = shopSender.toStdString();
    // Builds the same customer's request for either account, so any difference between the two
    // envelopes comes from the verified mark.
    const auto envelope = [&](const Account& account) {
        MailRequest request = customersCopy();
        if (kind == "quote")
            return mailEnvelope(request, account, settings);
        // The copy asked for is cleared for a re-send and an order, so these two rest on To and
        // From alone.
        request.cc.clear();
        // The customer has to be in this list, or the re-send would be refused with 403 before its
        // sender could be compared.
        if (kind == "resend")
            return resendEnvelope(request, account, settings, {"cust@client.example"});
        return orderEnvelope(request, account, settings);
    };
    const MailEnvelope unverified = envelope(unverifiedBroker());
    QVERIFY(unverified.allowed());
    QCOMPARE(QString::fromStdString(unverified.from), shopSender.isEmpty() ? QString("support@shop.invalid") : shopSender);
    QCOMPARE(q(unverified.replyTo), "Ann@Broker.example");
    const MailEnvelope verified = envelope(broker());
    QCOMPARE(QString::fromStdString(verified.from), shopSender.isEmpty() ? QString("Ann@Broker.example") : shopSender);
    // Verification decides the sender, not the recipient.
    QCOMPARE(unverified.to, verified.to);
    // The broker's copy is From the support address either way, to the account only.
    if (kind == "quote") {
        const MailEnvelope copy = mailEnvelope(brokersCopy(), unverifiedBroker(), settings);
        QCOMPARE(copy.from, "support@shop.invalid");
        QCOMPARE(copy.to, "Ann@Broker.example");
    }
}

void Mailer::serviceAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("own");
    QTest::newRow("support") << "support@shop.invalid" << true;
    QTest::newRow("support, cased and padded") << " Support@Shop.Invalid\t" << true;
    // A tag after a plus sign is disregarded, so SUPPORT+x counts as the support mailbox.
    QTest::newRow("support with a tag") << "SUPPORT+x@shop.invalid" << true;
    QTest::newRow("estimating") << "Estimating@SHOP.invalid" << true;
    QTest::newRow("shop sender") << "Quotes@Shop.Example " << true;
    // Single mailboxes are matched, not the shop's whole domain, so another address there is not
    // the service's own.
    QTest::newRow("another mailbox of the shop's domain") << "ann@shop.invalid" << false;
    QTest::newRow("a broker") << "ann@broker.example" << false;
    QTest::newRow("support at another domain") << "support@broker.example" << false;
}

void Mailer::serviceAddresses()
{
    QFETCH(QString, address);
    MailSettings settings;
    // The shop sender counts as the service's only once it is set; the support and estimating
    // addresses come from the default settings.
    settings.shopSender = "quotes@shop.example";
    QTEST(isServiceAddress(address.toStdString(), settings), "own");
}

void Mailer::resendRecipients_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("status");

    QTest::newRow("a stored customer") << "cust@client.example" << 200;
    QTest::newRow("a stored customer in another case and padding") << "  CUST@Client.Example " << 200;
    QTest::newRow("the customer of a later quote") << "second@client.example" << 200;
    QTest::newRow("the broker's own address") << "ann@broker.EXAMPLE" << 200;
    QTest::newRow("an address of no stored quote") << "stranger@else.example" << 403;
    // The whole address has to match a stored one; beginning like it is not enough.
    QTest::newRow("a stored address with something added") << "cust@client.example.evil" << 403;
    // The form is checked before the list of customers, so this is a 400 although a stored address
    // comes first in the text.
    QTest::newRow("CR/LF after a stored customer") << "cust@client.example\r\nBcc: x@y.example" << 400;
    QTest::newRow("two mailboxes, one stored") << "cust@client.example, x@y.example" << 400;
    QTest::newRow("empty") << "" << 400;
}

void Mailer::resendRecipients()
{
    QFETCH(QString, to);
    const std::vector<std::string> customers{"cust@client.example", "second@client.example"};
    MailRequest request{"<body>Invoice</body></html>", to.toStdString(), "Ann@Broker.example", ""};
    const MailEnvelope envelope = resendEnvelope(request, broker(), MailSettings{}, customers);
    QTEST(envelope.status, "status");
    if (!envelope.allowed())
        return;
    QCOMPARE(QString::fromStdString(envelope.to), to.trimmed());
    QCOMPARE(envelope.from, "Ann@Broker.example");
    // Unlike the customer's copy of a new quote, a re-send with an empty CC gives the broker no
    // copy.
    QCOMPARE(q(envelope.cc), "<none>");
    QCOMPARE(q(envelope.replyTo), "<none>");
    QVERIFY(!envelope.brokersCopy);

    // Behind a shop sender the broker answers; a typed From that is not the account's is the
    // Reply-To, never the sender.
    MailSettings shop;
    shop.shopSender = "quotes@shop.example";
    const MailEnvelope behind = resendEnvelope(request, broker(), shop, customers);
    QCOMPARE(behind.from, "quotes@shop.example");
    QCOMPARE(q(behind.replyTo), "Ann@Broker.example");
    // In a re-send the support address as From does not turn the message into a broker's copy; it
    // is treated like any other typed From.
    request.from = "support@shop.invalid";
    const MailEnvelope typed = resendEnvelope(request, broker(), MailSettings{}, customers);
    QCOMPARE(typed.from, "Ann@Broker.example");
    QCOMPARE(q(typed.replyTo), "support@shop.invalid");
    QVERIFY(!typed.brokersCopy);
}

void Mailer::orderGoesToEstimatingOnly_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("replyTo");
    QTest::addColumn<QString>("cc");       // myCCEmail
    QTest::addColumn<QString>("copyTo");   // the Cc of the message

    // Rows with status 200 give the Reply-To and Cc to expect. In the refused rows these columns
    // stay empty and are not compared, because the test returns after the status.
    QTest::newRow("as the app sends it") << "estimating@shop.invalid" << "Ann@Broker.example" << 200 << "<none>"
                                         << "Ann@Broker.example" << "Ann@Broker.example";
    QTest::newRow("the broker's copy, by any case") << "estimating@shop.invalid" << "Ann@Broker.example" << 200
                                                    << "<none>" << " ann@broker.EXAMPLE" << "Ann@Broker.example";
    QTest::newRow("no copy") << "estimating@shop.invalid" << "Ann@Broker.example" << 200 << "<none>" << ""
                             << "<none>";
    // A valid To that names a customer is accepted but not used: the order still goes to the
    // estimating address.
    QTest::newRow("myEmail names someone else") << "cust@client.example" << "Ann@Broker.example" << 200 << "<none>"
                                                << "" << "<none>";
    QTest::newRow("a typed From") << "estimating@shop.invalid" << "sales@broker-two.example" << 200
                                  << "sales@broker-two.example" << "" << "<none>";
    QTest::newRow("no From") << "estimating@shop.invalid" << "" << 200 << "<none>" << "" << "<none>";
    // To has no say in where the order goes, but it must still be one proper mailbox.
    QTest::newRow("CR/LF in myEmail") << "a@b.example\r\nBcc: c@d.example" << "Ann@Broker.example" << 400 << ""
                                      << "" << "";
    QTest::newRow("LF in From") << "estimating@shop.invalid" << "Ann@Broker.example\nX: y" << 400 << "" << "" << "";
    QTest::newRow("a copy to someone else") << "estimating@shop.invalid" << "Ann@Broker.example" << 403 << ""
                                            << "many@else.example" << "";
    QTest::newRow("CR/LF in the copy") << "estimating@shop.invalid" << "Ann@Broker.example" << 400 << ""
                                       << "Ann@Broker.example\r\nBcc: c@d.example" << "";
}

void Mailer::orderGoesToEstimatingOnly()
{
    QFETCH(QString, to);
    QFETCH(QString, from);
    MailSettings settings;
    // Differs from the address the requests name, so the recipient can only have come from the
    // settings.
    settings.estimatingAddress = "desk@shop.example";
    QFETCH(QString, cc);
    const MailRequest request{"<body>Order</body></html>", to.toStdString(), from.toStdString(), cc.toStdString()};
    const MailEnvelope envelope = orderEnvelope(request, broker(), settings);
    QTEST(envelope.status, "status");
    if (!envelope.allowed())
        return;
    QCOMPARE(envelope.to, "desk@shop.example");
    QCOMPARE(envelope.from, "Ann@Broker.example");
    QTEST(q(envelope.cc), "copyTo");
    QTEST(q(envelope.replyTo), "replyTo");
}

void Mailer::hourlyLimitPerBroker()
{
    using namespace std::chrono;
    // take returns nothing when the message may go and otherwise the time left to wait. The limit
    // here is three messages in a sliding hour.
    MailQuota quota(3);
    const auto start = MailQuota::Clock::time_point() + hours(100);
    QVERIFY(!quota.take(1, start));
    QVERIFY(!quota.take(1, start + minutes(10)));
    QVERIFY(!quota.take(1, start + minutes(20)));
    // Messages went at minutes 0, 10 and 20. At minute 30 the limit is full until the first leaves
    // at 60, which makes the wait 30 minutes.
    const auto wait = quota.take(1, start + minutes(30));
    QVERIFY(wait);
    QCOMPARE(duration_cast<minutes>(*wait).count(), 30);  // the first message leaves the hour then
    QVERIFY2(!quota.take(2, start + minutes(30)), "another broker has an hour of his own");
    // At exactly 60 minutes the first message no longer counts. The refused attempt at minute 30
    // was not counted either, or minutes 10, 20 and 30 would still fill the limit.
    QVERIFY(!quota.take(1, start + minutes(60)));
    // Minutes 10, 20 and 60 now fill the hour. Giving one back frees a place, so the same moment
    // then succeeds.
    QVERIFY(quota.take(1, start + minutes(61)));
    quota.giveBack(1);
    QVERIFY(!quota.take(1, start + minutes(61)));

    // A limit of zero refuses even the first message, with nothing in the hour to wait for.
    MailQuota none(0);
    QVERIFY(none.take(1, start));
}

void Mailer::dailyBytesPerBroker()
{
    using namespace std::chrono;
    // The same sliding scheme as the hourly limit, but counting bytes over a day: 1000 for each
    // broker.
    MailBytesQuota quota(1000);
    const auto start = MailBytesQuota::Clock::time_point() + hours(100);
    QVERIFY(!quota.take(1, 400, start));
    QVERIFY(!quota.take(1, 400, start + hours(6)));
    // 200 more fit; 300 more only once the first 400 have left the day, 800 once both have.
    QVERIFY(!quota.take(1, 200, start + hours(7)));
    // Takes back the 200 of hour 7 and leaves the two 400s counted. Had one of those gone instead,
    // the 300 below would fit at once.
    quota.giveBack(1);
    // 800 + 300 is over 1000. When the first 400 leave at hour 24, 400 + 300 fit, so at hour 8 the
    // wait is 16 hours.
    const auto first = quota.take(1, 300, start + hours(8));
    QVERIFY(first);
    QCOMPARE(duration_cast<hours>(*first).count(), 16);
    // 400 + 800 are still too many after the first has left, so this has to wait for the second,
    // at hour 30: 22 hours from hour 8.
    const auto both = quota.take(1, 800, start + hours(8));
    QVERIFY(both);
    QCOMPARE(duration_cast<hours>(*both).count(), 22);
    // Exactly the whole allowance is accepted; the limit is passed only above it.
    QVERIFY2(!quota.take(2, 1000, start + hours(8)), "another broker has a day of his own");
    // The first 400 stop counting at exactly 24 hours, and the refused attempts in between took up
    // nothing.
    QVERIFY(!quota.take(1, 300, start + hours(24)));
    // A message larger than the whole day's allowance never goes.
    QCOMPARE(quota.take(3, 1001, start), std::optional<MailBytesQuota::Clock::duration>(hours(24)));
}

void Mailer::plainTextAlternative_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // Each form of br ends a line, and the space after the last one is dropped, so "follows"
    // starts its line without an indent.
    QTest::newRow("breaks") << "<body>Hi there,<br><br/>your quote<br /> follows</body></html>"
                            << "Hi there,\n\nyour quote\nfollows";
    // Named, decimal and hexadecimal references are decoded; an unknown one and a bare ampersand
    // stay as they were written.
    QTest::newRow("references") << "Tom &amp; Jerry &lt;b&gt; &quot;x&quot; &#39;y&#39; &#x2F; &#233; &bogus; & done"
                                << "Tom & Jerry <b> \"x\" 'y' / é &bogus; & done";
    // References have to be decoded after the tags are taken out, or the decoded "<script>" would
    // itself be removed as markup.
    QTest::newRow("escaped markup stays text") << "&lt;script&gt;alert(1)&lt;/script&gt;" << "<script>alert(1)</script>";
    // The content goes with the element, including a "<br>" inside the script's string, and the
    // tag's name is matched in any case.
    QTest::newRow("script and style dropped")
        << "a<script>var x = '<br>';</script>b<STYLE>p{}</STYLE>c" << "abc";
    // Runs of spaces, tabs and source line breaks shrink to one space or vanish at a line's edge;
    // the end of a div is what starts a new line.
    QTest::newRow("spaces and source lines") << "<div>  Quote   #1000 \n  </div><div>\t$217</div>"
                                             << "Quote #1000\n$217";
    // Five breaks would leave four empty lines; they are cut to one.
    QTest::newRow("no more than one empty line") << "a<br><br><br><br><br>b" << "a\n\nb";
    QTest::newRow("table rows") << "<table><tr><td>a</td></tr><tr><td>b</td></tr></table>" << "a\nb";
    // A tag that never closes is dropped up to the end of the input.
    QTest::newRow("unfinished tag") << "a<b" << "a";
}

void Mailer::plainTextAlternative()
{
    QFETCH(QString, html);
    QTEST(QString::fromStdString(htmlToText(html.toStdString())), "text");
}

void Mailer::composedMessageReadsBack()
{
    MailMessage message;
    message.from = "support@shop.invalid";
    message.to = "ann@broker.example";
    message.cc = "ann@broker.example";
    message.replyTo = "sales@broker-two.example";
    message.subject = quoteSubject;
    // The umlauts need the UTF-8 charset to survive, and the run of 300 letters is longer than a
    // line may be, so the body has to be encoded and folded.
    message.html = "<body>Grüße &amp; more<br>Quote #1000 " + std::string(300, 'x') + "</body></html>";
    message.date = std::chrono::system_clock::from_time_t(1767225600);  // 2026-01-01 00:00:00 UTC
    // Given without angle brackets; composeMessage adds them, as the header check below shows.
    message.messageId = "abc123@shop.invalid";
    const QByteArray composed = QByteArray::fromStdString(composeMessage(message));

    const auto mail = readMailFile(composed);
    QVERIFY2(mail.error.isEmpty(), qPrintable(mail.error));
    QCOMPARE(mail.header("date"), "Thu, 01 Jan 2026 00:00:00 +0000");
    QCOMPARE(mail.header("from"), "support@shop.invalid");
    QCOMPARE(mail.header("to"), "ann@broker.example");
    QCOMPARE(mail.header("cc"), "ann@broker.example");
    QCOMPARE(mail.header("reply-to"), "sales@broker-two.example");
    QCOMPARE(mail.header("subject"), "Your print quote");
    QCOMPARE(mail.header("message-id"), "<abc123@shop.invalid>");
    QCOMPARE(mail.header("mime-version"), "1.0");
    QCOMPARE(mail.parts.value("text/html"), QString::fromStdString(message.html));
    // The plain part is made from the same HTML by htmlToText, so the two parts cannot differ in
    // content except by what that conversion drops.
    QCOMPARE(mail.parts.value("text/plain"), QString::fromStdString(htmlToText(message.html)));
    QCOMPARE(mail.partCharsets.value("text/html"), "utf-8");
    QCOMPARE(mail.partCharsets.value("text/plain"), "utf-8");
    // Every line fits the 998-character limit and ends with CRLF.
    for (const QByteArray& line : composed.split('\n').mid(0, composed.count('\n'))) {
        // Splitting at the line feed leaves the carriage return as the last byte. The piece after
        // the final line feed is left out above, since it is empty and has none.
        QVERIFY(line.endsWith('\r'));
        // Much stricter than the limit just named, and the carriage return is counted in the 78.
        QVERIFY(line.size() <= 78);
    }
    QVERIFY(composed.endsWith("\r\n"));

    // Without a value the header is left out altogether, not written with an empty one.
    message.cc.reset();
    message.replyTo.reset();
    const auto bare = readMailFile(QByteArray::fromStdString(composeMessage(message)));
    QVERIFY(!bare.headers.contains("cc"));
    QVERIFY(!bare.headers.contains("reply-to"));
}

void Mailer::headersCannotBeForgedThroughTheBody()
{
    MailMessage message;
    message.from = "ann@broker.example";
    message.to = "cust@client.example";
    message.subject = quoteSubject;
    // The body tries to end the headers with an empty line, to add a Bcc and to close the
    // multipart early with the boundary the composer itself uses.
    message.html = "x\r\n\r\nBcc: victim@else.example\r\n--=_brellow_alternative--\r\nmore";
    message.messageId = "m@broker.example";
    const QByteArray composed = QByteArray::fromStdString(composeMessage(message));
    // The body is encoded in the message, so its text does not appear there as written and cannot
    // be read as a header or a boundary.
    QVERIFY(!composed.contains("victim"));
    // The one closing boundary is the composer's own; a second would mean the body's had come
    // through as it stood.
    QCOMPARE(composed.count("--=_brellow_alternative--"), 1);
    const auto mail = readMailFile(composed);
    QVERIFY2(mail.error.isEmpty(), qPrintable(mail.error));
    // Nothing is stripped to reach this: once decoded, the HTML is the same as what was put in,
    // line breaks included.
    QCOMPARE(mail.parts.value("text/html"), QString::fromStdString(message.html));
    QCOMPARE(mail.headers.count("bcc"), 0);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(Mailer)
#include "tst_mailer.moc"
