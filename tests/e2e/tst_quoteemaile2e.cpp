// A quote e-mailed from the app's flat-sheet quote screen, on the real network stack against the
// stand-in service: the business cards of the worked example go out as two messages (the
// customer's copy and the broker's copy with cost and profit), into the outbox or through an SMTP
// relay this test starts; the images they reference are served; a typed From that is not the
// broker's only becomes the Reply-To; a booklet's own lines. Then the quote history: each broker
// lists only their own quotes, and a listed quote is sent again to its customer and ordered from
// the shop's estimating address.
#include "account/accountrecord.h"
#include "branding/emallogosettings.h"
#include "branding/howtogetlogo.h"
#include "history/quotedetails.h"
#include "history/quotelistmodel.h"
#include "history/yourquotes.h"
#include "quoting/booklet/bookletspecs2.h"
#include "quoting/email/emailpopup.h"
#include "quoting/flat/flatsheetspecs2.h"
#include "service/messagepanel.h"
#include "service/serviceclient.h"
#include "service/replycleaning.h"
#include "store/storenames.h"
#include "support/awaitreply.h"
#include "support/bookletsupport.h"
#include "support/liveapp.h"
#include "support/mailfile.h"
#include "support/quotesupport.h"
#include "support/addressproof.h"
#include "support/serverprocess.h"
#include "support/smtpsink.h"
#include "ui/appcontext.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>

using namespace brellow;
using brellow::test::await;
using brellow::test::LiveApp;
using brellow::test::MailFile;
using brellow::test::readMailFile;
using brellow::test::ServerProcess;
using brellow::test::SmtpSink;
using brellow::test::waitFor;

namespace {

const QString broker = QStringLiteral("ann@broker.example");
const QString password = QStringLiteral("p+a&s=s%25 wö");
const QString customer = QStringLiteral("bob@customer.example");

QStringList mailFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The messages of the folder, customer's copy first (the broker's comes from the support address).
QList<MailFile> messagesIn(const QString& folder)
{
    QList<MailFile> mails;
    for (const QString& name : mailFiles(folder))
        mails.append(readMailFile(readFile(QDir(folder).filePath(name))));
    std::sort(mails.begin(), mails.end(), [](const MailFile& a, const MailFile& b) {
        return a.header("from") != "support@shop.invalid" && b.header("from") == "support@shop.invalid";
    });
    return mails;
}

// The bytes at the address, fetched as a mail client fetches an image.
QByteArray fetch(const QUrl& url, int* status)
{
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    waitFor([reply] { return reply->isFinished(); });
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

QStringList imageAddresses(const QString& html)
{
    QStringList found;
    static const QRegularExpression src(QStringLiteral("<img src=\"([^\"]+)\""));
    for (auto it = src.globalMatch(html); it.hasNext();)
        found.append(it.next().captured(1));
    return found;
}

// A signed-in broker's installation against the server, with the company block stored and the
// business cards entered and priced on the quote screen.
struct Broker
{
    explicit Broker(ServerProcess& server, const QString& broker = ::broker, const QString& proofs = QString())
        : app(server.baseUrl(), QStringLiteral("admin"), QStringLiteral("unused"))
    {
        AppContext& context = app.context();
        test::primeSettings(context);
        test::saveMarkUp(context, 40);
        test::enterBusinessCards(context);
        const FormFields registration{{"Name", "Ann Example"}, {"Password", password}, {"Company", "Print & Co"},
                                      {"Address", "1 Main St"},   {"City", "Springfield"},  {"State", "IL"},
                                      {"Zip", "62701"},           {"Phone", "555-0100"},    {"Email", broker},
                                      {"Country", "USA"}};
        const auto out = await(context.service().formRequest(QStringLiteral("writeCompany.php"), registration));
        // The address proved from the link the service mailed (through the relay, if there is one).
        // A relay delivers the link a moment later; one that is down leaves it in the queue.
        const auto proved = [&] {
            if (!proofs.isEmpty() && QTest::qWaitFor([&] { return test::confirmAddressIn(proofs, broker); }, 5000))
                return true;
            return test::confirmAddress(server, broker);
        };
        registered = out.completed && isSuccessReply(standardChain(replyText(out.body))) && proved();
        AccountDetails account;
        account.email = broker;
        account.password = password;
        account.name = QStringLiteral("Ann Example");
        account.company = QStringLiteral("Print & Co");
        account.address = QStringLiteral("1 Main St");
        account.city = QStringLiteral("Springfield");
        account.state = QStringLiteral("IL");
        account.zip = QStringLiteral("62701");
        account.phone = QStringLiteral("555-0100");
        account.country = QStringLiteral("USA");
        keepAccount(context.stores(), app.credentials, account);
        Store email = context.stores().open(emailSettingsStore);
        email.set(yourMessageKey, QStringLiteral("Dear Bob,\nyour quote <as asked> & more."));
        email.commit();

        screen = context.screens().open<FlatSheetSpecs2>(context);
        screen->typeText("FSQuantity", "1000");
        screen->tap("glossCoatingBtn");
        screen->tap("FSCalculate");
    }

    // E-mail, the customer's address typed (and the From, when given), Send.
    bool send(const QString& from = QString(), const QString& customer = ::customer)
    {
        if (!screen->tap("FSEmail"))
            return false;
        emailPopUp* popup = screen->emailPopup();
        if (!popup)
            return false;
        popup->tap("toAddress");
        popup->typeText("toAddress", customer);
        if (!from.isEmpty()) {
            popup->tap("fromAddress");
            popup->typeText("fromAddress", from);
        }
        return popup->tap("sendBtn");
    }

    // The wording of the panel of that name that shows, or "<none>".
    QString panelText(const QString& name)
    {
        for (QObject* o : app.context().screens().overlays())
            if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
                return p->text();
        return QStringLiteral("<none>");
    }

    bool panelShown(const QString& name)
    {
        for (QObject* o : app.context().screens().overlays())
            if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
                return true;
        return false;
    }

    LiveApp app;
    bool registered = false;
    FlatSheetSpecs2* screen = nullptr;
};

QString outbox(const ServerProcess& server)
{
    return QDir(server.dataDir()).filePath(QStringLiteral("outbox"));
}

}  // namespace

class QuoteEmailE2E : public QObject
{
    Q_OBJECT

private slots:
    void aQuoteLandsAsTwoMessagesInTheOutbox();
    void theEmailsShowTheBrokersOwnLogo();
    void throughAnSmtpRelay();
    void aMistypedCustomerCostsNoQuoteNumber();
    void aRelayThatIsDownQueuesTheQuote();
    void aTypedFromIsOnlyTheReplyTo();
    void aBookletQuoteLandsWithItsOwnLines();
    void eachBrokerListsOnlyTheirOwnQuotes();
    void aListedQuoteIsSentAgainAndOrdered();
};

void QuoteEmailE2E::aQuoteLandsAsTwoMessagesInTheOutbox()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Broker ann(server);
    QVERIFY(ann.registered);
    QCOMPARE(ann.screen->at("FinalQuote").text(), QString("$217"));
    QVERIFY(ann.send());
    QVERIFY(waitFor([&] { return mailFiles(outbox(server)).size() >= 2 || ann.panelShown("errorMC2"); }));
    QVERIFY(!ann.panelShown("errorMC2"));
    QCOMPARE(mailFiles(outbox(server)).size(), qsizetype(2));

    const QList<MailFile> mails = messagesIn(outbox(server));
    const MailFile& toCustomer = mails[0];
    const MailFile& toBroker = mails[1];
    QVERIFY2(toCustomer.error.isEmpty(), qPrintable(toCustomer.error));
    QVERIFY2(toBroker.error.isEmpty(), qPrintable(toBroker.error));
    QCOMPARE(toCustomer.header("from"), broker.toUtf8());
    QCOMPARE(toCustomer.header("to"), customer.toUtf8());
    QCOMPARE(toCustomer.header("cc"), broker.toUtf8());
    QCOMPARE(toBroker.header("from"), QByteArray("support@shop.invalid"));
    QCOMPARE(toBroker.header("to"), broker.toUtf8());

    const QString customerHtml = toCustomer.parts.value("text/html");
    const QString brokerHtml = toBroker.parts.value("text/html");
    for (const QString& html : {customerHtml, brokerHtml}) {
        QVERIFY(html.contains(QStringLiteral("Quote #1000")));
        QVERIFY(html.contains(QStringLiteral(" Finished Size: 3.5 x 2")));
        QVERIFY(html.contains(QStringLiteral(" Paper Stock: 50lb. Offset 12x18")));
        QVERIFY(html.contains(QStringLiteral(" Coating: Gloss Coating")));
        QVERIFY(html.contains(QStringLiteral("Dear Bob,<br>your quote &lt;as asked&gt; &amp; more.")));
        QVERIFY(html.contains(QStringLiteral("<b>Print &amp; Co</b>")));
    }
    QVERIFY(customerHtml.contains(QStringLiteral("Price: $217")));
    QVERIFY(!customerHtml.contains(QStringLiteral("Your Cost")));
    QVERIFY(!customerHtml.contains(QStringLiteral("Profit")));
    QVERIFY(brokerHtml.contains(QStringLiteral("Quoted Price: $217")));
    QVERIFY(brokerHtml.contains(QStringLiteral("Your Cost: $155")));
    QVERIFY(brokerHtml.contains(QStringLiteral("Profit: $62")));
    QVERIFY(toCustomer.parts.value("text/plain").contains(QStringLiteral("Price: $217")));

    // Every image the e-mail shows is served where it points: the brand logo and the divider.
    const QStringList images = imageAddresses(customerHtml);
    QVERIFY(images.contains(server.baseUrl().resolved(QUrl("logo/brellow.png")).toString()));
    QVERIFY(images.contains(server.baseUrl().resolved(QUrl("images/divider.gif")).toString()));
    for (const QString& address : images) {
        int status = 0;
        const QByteArray bytes = fetch(QUrl(address), &status);
        QCOMPARE(status, 200);
        QVERIFY2(!QImage::fromData(bytes).isNull(), qPrintable(address));
    }
    QVERIFY(!server.log().contains(password.toUtf8()));
}

void QuoteEmailE2E::theEmailsShowTheBrokersOwnLogo()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Broker ann(server);
    QVERIFY(ann.registered);
    // The broker's logo, picked on the e-mail and logo settings and uploaded from there.
    AppContext& context = ann.app.context();
    QImage logo(120, 70, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(logo.save(&buffer, "JPG"));
    auto* settings = context.screens().open<emalLogoSettings>(context);
    ann.app.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, jpeg};
    QVERIFY(settings->tap("uploadLogo"));
    QVERIFY(settings->instructions()->tap("NextBtn"));
    QVERIFY(waitFor([&] { return server.log().count("POST /upload.php") > 0; }));
    settings->tap("generalBack");
    context.screens().remove(settings);
    const Store email = context.stores().open(emailSettingsStore);
    QCOMPARE(toText(email.get(customLogoSwitchKey)), QString("true"));
    const QString userId = toText(email.get(userIdKey));
    const QString logoId = toText(email.get(currentLogoIdKey));

    QVERIFY(ann.send());
    QVERIFY(waitFor([&] { return mailFiles(outbox(server)).size() >= 2 || ann.panelShown("errorMC2"); }));
    const QString expected = server.baseUrl().toString() + userId + QStringLiteral("/LOGO-") + logoId + QStringLiteral(".jpg");
    for (const MailFile& mail : messagesIn(outbox(server))) {
        QVERIFY(imageAddresses(mail.parts.value("text/html")).contains(expected));
        QVERIFY(!mail.parts.value("text/html").contains(QStringLiteral("logo/brellow.png")));
    }
    int status = 0;
    QCOMPARE(fetch(QUrl(expected), &status), jpeg);
    QCOMPARE(status, 200);
}

void QuoteEmailE2E::throughAnSmtpRelay()
{
    SmtpSink sink;
    QVERIFY(sink.start(QFINDTESTDATA("smtpsink.py")));
    ServerProcess server;
    server.setOption(QStringLiteral("smtp"), sink.url());
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Broker ann(server, ::broker, sink.folder());
    QVERIFY(ann.registered);
    QVERIFY(ann.send());
    QVERIFY(waitFor([&] { return mailFiles(sink.folder()).size() >= 2 || ann.panelShown("errorMC2"); }));
    QCOMPARE(mailFiles(sink.folder()).size(), qsizetype(2));
    const QList<MailFile> mails = messagesIn(sink.folder());
    QCOMPARE(mails[0].header("to"), customer.toUtf8());
    QVERIFY(mails[1].parts.value("text/html").contains(QStringLiteral("Your Cost: $155")));
    // A delivered message leaves the queue's pending folder once the relay has taken it (the sink
    // keeps it first).
    QVERIFY(waitFor([&] { return mailFiles(outbox(server) + "/pending").isEmpty(); }));
    // The registration's link went the same way before the two copies.
    QCOMPARE(mailFiles(outbox(server) + "/sent").size(), qsizetype(3));
}

// The address the broker mistyped is caught before anything is sent: no quote number is used, and
// once corrected the quote goes out as the first one.
void QuoteEmailE2E::aMistypedCustomerCostsNoQuoteNumber()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Broker ann(server);
    QVERIFY(ann.registered);
    QVERIFY(ann.send(QString(), QStringLiteral("pat.customer@client")));
    emailPopUp* popup = ann.screen->emailPopup();
    QVERIFY(popup);
    QCOMPARE(popup->at(emailPopUp::warningLine).text(), emailPopUp::customerAddressWarning);
    popup->typeText("toAddress", customer);
    QVERIFY(popup->tap("sendBtn"));
    QVERIFY(waitFor([&] { return ann.panelShown(quoteSentPanel) || ann.panelShown("errorMC2"); }));
    QCOMPARE(ann.panelText(quoteSentPanel), "Quote 1000 sent to " + customer);
    QCOMPARE(server.log().count("POST /writeQuote.php"), 1);
}

// The shop's relay is down: the shop queues both copies, so the broker hears the quote was sent,
// and both wait in the shop's queue for the relay. (Where a shop still answers that a message was
// not delivered, the quote e-mail's own test shows the broker is told it was saved.)
void QuoteEmailE2E::aRelayThatIsDownQueuesTheQuote()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    ServerProcess server;
    server.setOption(QStringLiteral("smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(port));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Broker ann(server);
    QVERIFY(ann.registered);
    QVERIFY(ann.send());
    QVERIFY(waitFor([&] { return ann.panelShown("errorMC2") || ann.panelShown(quoteSentPanel); }));
    QCOMPARE(ann.panelText(quoteSentPanel), "Quote 1000 sent to " + customer);
    QVERIFY(waitFor([&] { return server.log().count("POST /emailer/newemailer.php 202") == 2; }));
    QVERIFY(!ann.panelShown("errorMC2"));
    QCOMPARE(mailFiles(outbox(server) + "/pending").size(), qsizetype(2));
}

void QuoteEmailE2E::aTypedFromIsOnlyTheReplyTo()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Broker ann(server);
    QVERIFY(ann.registered);
    const QString typed = QStringLiteral("someone@elsewhere.example");
    QVERIFY(ann.send(typed));
    QVERIFY(waitFor([&] { return mailFiles(outbox(server)).size() >= 2 || ann.panelShown("errorMC2"); }));
    QCOMPARE(mailFiles(outbox(server)).size(), qsizetype(2));
    const QList<MailFile> mails = messagesIn(outbox(server));
    QCOMPARE(mails[0].header("from"), broker.toUtf8());
    QCOMPARE(mails[0].header("reply-to"), typed.toUtf8());
    QCOMPARE(mails[0].header("cc"), broker.toUtf8());
    QCOMPARE(mails[0].header("to"), customer.toUtf8());
    QCOMPARE(mails[1].header("to"), broker.toUtf8());
}

void QuoteEmailE2E::aBookletQuoteLandsWithItsOwnLines()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Broker ann(server);
    QVERIFY(ann.registered);
    AppContext& context = ann.app.context();
    test::primeBookletSettings(context);
    test::enterBooklet(context, 5.5, 8.5);
    auto& booklet = *context.screens().open<BookletSpecs2>(context);
    booklet.typeText("BookletQuantity", "1000");
    booklet.typeText("NumberOfPages", "16");
    QVERIFY(booklet.tap("BookCalculate"));
    const QString shown = booklet.at("FinalQuote").text();
    QVERIFY(shown.startsWith('$'));
    QVERIFY(booklet.tap("BookEmail"));
    emailPopUp* popup = booklet.emailPopup();
    QVERIFY(popup);
    popup->tap("toAddress");
    popup->typeText("toAddress", customer);
    QVERIFY(popup->tap("sendBtn"));

    QVERIFY(waitFor([&] { return mailFiles(outbox(server)).size() >= 2 || ann.panelShown("errorMC2"); }));
    QCOMPARE(mailFiles(outbox(server)).size(), qsizetype(2));
    const QList<MailFile> mails = messagesIn(outbox(server));
    for (const MailFile& mail : mails) {
        const QString html = mail.parts.value("text/html");
        QVERIFY(html.contains(QStringLiteral(" Number of Pages: 16")));
        QVERIFY(html.contains(QStringLiteral(" Cover Stock: 50lb. Offset 12x18")));
        QVERIFY(html.contains(QStringLiteral(" Inside Pages Color: Black")));
        QVERIFY(!html.contains(QStringLiteral("Paper Stock:")));
    }
    QVERIFY(mails[0].parts.value("text/html").contains(QStringLiteral("Price: ") + shown));
    QVERIFY(mails[1].parts.value("text/html").contains(QStringLiteral("Quoted Price: ") + shown));
    QVERIFY(mails[1].parts.value("text/html").contains(QStringLiteral("Your Cost: $")));
}

namespace {

// The broker's quote list as the start screen's button opens it, once its listing has arrived.
yourQuotes* openHistory(Broker& b, int expected)
{
    AppContext& context = b.app.context();
    auto* list = context.screens().open<yourQuotes>(context);
    if (!waitFor([&] { return list->entries()->rowCount() >= expected || b.panelShown("errorMC2"); }))
        return nullptr;
    return list;
}

// The quote e-mails of one send: two more messages in the outbox.
bool sendAndWait(Broker& b, ServerProcess& server, const QString& customer)
{
    const qsizetype before = mailFiles(outbox(server)).size();
    return b.send(QString(), customer)
           && waitFor([&] { return mailFiles(outbox(server)).size() >= before + 2 || b.panelShown("errorMC2"); })
           && mailFiles(outbox(server)).size() == before + 2;
}

// The message that arrived in the outbox since `before`.
MailFile newMessage(ServerProcess& server, const QStringList& before)
{
    for (const QString& name : mailFiles(outbox(server)))
        if (!before.contains(name))
            return readMailFile(readFile(QDir(outbox(server)).filePath(name)));
    return MailFile{};
}

}  // namespace

void QuoteEmailE2E::eachBrokerListsOnlyTheirOwnQuotes()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Broker ann(server);
    QVERIFY(ann.registered);
    Broker carl(server, QStringLiteral("carl@other-broker.example"));
    QVERIFY(carl.registered);
    QVERIFY(sendAndWait(ann, server, QStringLiteral("first@customer.example")));
    QVERIFY(sendAndWait(carl, server, QStringLiteral("carls@customer.example")));
    QVERIFY(sendAndWait(ann, server, QStringLiteral("second@customer.example")));

    yourQuotes* annsList = openHistory(ann, 2);
    QVERIFY(annsList);
    QCOMPARE(annsList->entries()->rowCount(), 2);
    // Newest first; the quote numbers rise across the shop.
    QCOMPARE(annsList->entries()->quoteNum(0), QString("1002"));
    QCOMPARE(annsList->entries()->custEmail(0), QString("second@customer.example"));
    QCOMPARE(annsList->entries()->quoteNum(1), QString("1000"));
    QCOMPARE(annsList->entries()->custEmail(1), QString("first@customer.example"));

    yourQuotes* carlsList = openHistory(carl, 1);
    QVERIFY(carlsList);
    QCOMPARE(carlsList->entries()->rowCount(), 1);
    QCOMPARE(carlsList->entries()->quoteNum(0), QString("1001"));
    QCOMPARE(carlsList->entries()->custEmail(0), QString("carls@customer.example"));
}

void QuoteEmailE2E::aListedQuoteIsSentAgainAndOrdered()
{
    ServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Broker ann(server);
    QVERIFY(ann.registered);
    QVERIFY(sendAndWait(ann, server, customer));
    yourQuotes* list = openHistory(ann, 1);
    QVERIFY(list);
    list->touchDown(400);
    list->touchUp(400, 0);
    quoteDetails* details = list->details();
    QVERIFY(details);

    // Sent again: to the customer the quote went to, as an invoice.
    QStringList before = mailFiles(outbox(server));
    QVERIFY(details->tap("invoiceBtn"));
    QVERIFY(waitFor([&] { return ann.panelShown("invoiceConfirm") || ann.panelShown("errorMC2"); }));
    QVERIFY(ann.panelShown("invoiceConfirm"));
    const MailFile again = newMessage(server, before);
    QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
    QCOMPARE(again.header("to"), customer.toUtf8());
    QCOMPARE(again.header("from"), broker.toUtf8());
    QVERIFY(again.parts.value("text/html").contains(QStringLiteral("Invoice # 1000")));
    QVERIFY(again.parts.value("text/html").contains(QStringLiteral("$217")));
    ann.app.clock.advance(2000);

    // Ordered: to the shop's estimating address, with a copy to the broker.
    before = mailFiles(outbox(server));
    QVERIFY(details->tap("orderBtn"));
    QVERIFY(waitFor([&] { return ann.panelShown("orderConfirm") || ann.panelShown("errorMC2"); }));
    QVERIFY(ann.panelShown("orderConfirm"));
    const MailFile order = newMessage(server, before);
    QVERIFY2(order.error.isEmpty(), qPrintable(order.error));
    QCOMPARE(order.header("to"), QByteArray("estimating@shop.invalid"));
    QCOMPARE(order.header("cc"), broker.toUtf8());
    QCOMPARE(order.header("subject"), QByteArray("Print order"));
    QVERIFY(order.parts.value("text/html").contains(QStringLiteral("Order # 1000")));
}

QTEST_MAIN(QuoteEmailE2E)
#include "tst_quoteemaile2e.moc"
