// The quote e-mail from the flat-sheet quote screen as a finger uses it, on the manual clock: the
// sign-in dialog for a broker never signed in, the pop-up's defaults, first-release clearing and
// Send guards, the send in its order with the account's credentials on every request, the two
// documents of the worked example against their fixtures, documents taken at Send, the quote
// number's replies and the failure panels.
#include "account/accountrecord.h"
#include "account/regwindow.h"
#include "quoting/email/emailpopup.h"
#include "quoting/flat/flatsheetspecs2.h"
#include "service/messagepanel.h"
#include "support/formfields.h"
#include "support/quotesupport.h"

#include <QFile>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QString broker = QStringLiteral("ann@print.example");
const QString password = QStringLiteral("Zq7-unique-Pa55word");
const QString customer = QStringLiteral("bob@customer.example");
const QString uid = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
const QString logoId = QStringLiteral("FFEEDDCC-BBAA-9988-7766-554433221100");

QString fixture(const QString& name)
{
    QFile file(QStringLiteral(FIXTURE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    QString text = QString::fromUtf8(file.readAll());
    // The files end with a line break of their own; the document does not.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QList<MessagePanel*> panelsNamed(TestContext& t, const QString& name)
{
    QList<MessagePanel*> out;
    for (QObject* o : t->screens().overlays())
        if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
            out << p;
    return out;
}

Store emailSettings(TestContext& t) { return t->stores().open(emailSettingsStore); }

// A primed installation with the broker's details, the business cards of the worked example
// calculated on the quote screen ($217), and the broker signed in unless asked otherwise.
struct Fixture
{
    explicit Fixture(bool signedIn = true)
    {
        test::primeSettings(t);
        test::saveMarkUp(t, 40);
        test::enterBusinessCards(t);
        Store email = emailSettings(t);
        email.set(yourEmailKey, broker);
        email.set(yourCompanyKey, QStringLiteral("Print Co"));
        email.set(yourAddressKey, QStringLiteral("1 Main St"));
        email.set(townKey, QStringLiteral("Springfield"));
        email.set(stateBoxKey, QStringLiteral("IL"));
        email.set(zipKey, QStringLiteral("62701"));
        email.set(yourPhoneKey, QStringLiteral("555-0100"));
        email.set(countryKey, QStringLiteral("USA"));
        email.set(yourMessageKey, QStringLiteral("Dear customer,\nhere is your quote."));
        email.set(customLogoSwitchKey, QStringLiteral("false"));
        email.set(userIdKey, uid);
        email.commit();
        if (signedIn)
            t.credentials.write(accountPasswordKey, password);
        screen = t->screens().open<FlatSheetSpecs2>(t.context());
        screen->typeText("FSQuantity", "1000");
        screen->tap("glossCoatingBtn");
        screen->tap("FSCalculate");
        t.transport.clear();
    }

    emailPopUp* openEmail()
    {
        screen->tap("FSEmail");
        return screen->emailPopup();
    }
    // The pop-up opened, the customer's address typed and Send tapped.
    void send(const QString& to = customer)
    {
        emailPopUp* popup = openEmail();
        QVERIFY(popup);
        popup->tap("toAddress");
        popup->typeText("toAddress", to);
        popup->tap("sendBtn");
    }
    QString path(std::size_t i) const { return t.transport.request(i).url.path(); }
    QHash<QString, QString> fields(std::size_t i) const { return test::formMapOf(t.transport.request(i).body); }
    // Requests sent to that path, by their indexes.
    QList<std::size_t> sentTo(const QString& p) const
    {
        QList<std::size_t> out;
        for (std::size_t i = 0; i < t.transport.count(); ++i)
            if (path(i) == p)
                out << i;
        return out;
    }

    TestContext t;
    FlatSheetSpecs2* screen = nullptr;
};

}  // namespace

class QuoteEmailTest : public QObject
{
    Q_OBJECT
private slots:
    void neverSignedInGetsTheSignInDialog();
    void popUpShowsTheStoredDefaults_data();
    void popUpShowsTheStoredDefaults();
    void sendGuards_data();
    void sendGuards();
    void cancelSendsAndStoresNothing();
    void sendInItsOrder();
    void workedExampleDocuments();
    void customLogoInTheDocuments();
    void documentsTakeTheValuesAtSend();
    void replyWithoutAQuoteNumber_data();
    void replyWithoutAQuoteNumber();
    void quoteNumberEndingInALineBreak();
    void failedMailShowsItsPanel_data();
    void failedMailShowsItsPanel();
    void refusedCredentialsSignOut();
    void sendOutlivesTheScreen();
    void storedPresetsAreNoDetails();
};

void QuoteEmailTest::neverSignedInGetsTheSignInDialog()
{
    Fixture f(false);
    QVERIFY(f.screen->tap("FSEmail"));
    QVERIFY(!f.screen->emailPopup());
    QCOMPARE(f.screen->popups().size(), std::size_t(1));
    QVERIFY(qobject_cast<regWindow*>(f.screen->popups().front()));
    QCOMPARE(f.t.transport.count(), std::size_t(0));

    // Signed in, E-mail again opens the pop-up.
    f.screen->popups().front()->leave();
    f.screen->removePopup(f.screen->popups().front());
    f.t.credentials.write(accountPasswordKey, password);
    QVERIFY(f.openEmail());
}

void QuoteEmailTest::popUpShowsTheStoredDefaults_data()
{
    QTest::addColumn<bool>("emailStored");
    QTest::addColumn<bool>("messageStored");
    QTest::newRow("both stored") << true << true;
    QTest::newRow("no address") << false << true;
    QTest::newRow("no message") << true << false;
}

void QuoteEmailTest::popUpShowsTheStoredDefaults()
{
    QFETCH(bool, emailStored);
    QFETCH(bool, messageStored);
    Fixture f;
    Store email = emailSettings(f.t);
    if (!emailStored)
        email.remove(yourEmailKey);
    if (!messageStored)
        email.remove(yourMessageKey);
    email.commit();

    emailPopUp* p = f.openEmail();
    QVERIFY(p);
    const QString from = emailStored ? broker : emailPopUp::fromPreset;
    const QString message = messageStored ? QStringLiteral("Dear customer,\nhere is your quote.") : emailPopUp::messagePreset;
    // A missing default is stored as the field first shows it.
    QCOMPARE(toText(email.get(yourEmailKey)), from);
    QCOMPARE(toText(email.get(yourMessageKey)), message);
    QCOMPARE(p->at("fromAddress").text(), from);
    QCOMPARE(p->at("yourMessage").text(), message);
    QCOMPARE(p->at("toAddress").text(), emailPopUp::toPreset);
    QVERIFY(!p->at("contactBtn").takesTouches());
    QCOMPARE(p->at("contactBtn").opacity(), 0.0);

    // The To field empties at the first release on it, and only then.
    p->tap("toAddress");
    QCOMPARE(p->at("toAddress").text(), QString());
    p->typeText("toAddress", customer);
    p->tap("toAddress");
    QCOMPARE(p->at("toAddress").text(), customer);
    // The From field empties at its first release only when it showed the preset.
    p->tap("fromAddress");
    QCOMPARE(p->at("fromAddress").text(), emailStored ? broker : QString());
    p->typeText("fromAddress", broker);
    p->tap("fromAddress");
    QCOMPARE(p->at("fromAddress").text(), broker);
}

void QuoteEmailTest::sendGuards_data()
{
    QTest::addColumn<bool>("touchTo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::newRow("To still the preset") << false << "" << false;
    QTest::newRow("To emptied") << true << "" << false;
    QTest::newRow("preset typed back") << true << "To Email Address" << false;
    QTest::newRow("an address") << true << "bob@customer.example" << true;
}

void QuoteEmailTest::sendGuards()
{
    QFETCH(bool, touchTo);
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    Fixture f;
    emailPopUp* p = f.openEmail();
    if (touchTo)
        p->tap("toAddress");
    if (!typed.isEmpty())
        p->typeText("toAddress", typed);
    QVERIFY(p->tap("sendBtn"));
    QCOMPARE(bool(f.screen->emailPopup()), !sent);
    QCOMPARE(f.t.transport.count(), std::size_t(sent ? 2 : 0));
}

void QuoteEmailTest::cancelSendsAndStoresNothing()
{
    Fixture f;
    emailPopUp* p = f.openEmail();
    p->tap("toAddress");
    p->typeText("toAddress", customer);
    p->typeText("fromAddress", "other@print.example");
    p->typeText("yourMessage", "Another message");
    QVERIFY(p->tap("cancelBtn"));
    QVERIFY(!f.screen->emailPopup());
    QCOMPARE(f.t.transport.count(), std::size_t(0));
    QCOMPARE(toText(emailSettings(f.t).get(yourEmailKey)), broker);
    QCOMPARE(toText(emailSettings(f.t).get(yourMessageKey)), QString("Dear customer,\nhere is your quote."));
    // The next pop-up starts from the stored defaults again.
    QCOMPARE(f.openEmail()->at("fromAddress").text(), broker);
}

void QuoteEmailTest::sendInItsOrder()
{
    Fixture f;
    f.send();
    QVERIFY(!f.screen->emailPopup());
    // The company details and the record go at once; the mails wait for the quote number.
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    QCOMPARE(f.path(0), QString("/writeCompany.php"));
    QCOMPARE(f.path(1), QString("/writeQuote.php"));
    for (std::size_t i : {0, 1})
        QVERIFY(f.t.transport.request(i).url.query().toLongLong() > 0);  // the cache-busting time

    const FormFields company = test::formFieldsOf(f.t.transport.request(0).body);
    const FormFields expectedCompany{{"Company", "Print Co"}, {"Address", "1 Main St"}, {"City", "Springfield"},
                                     {"State", "IL"},         {"Zip", "62701"},         {"Phone", "555-0100"},
                                     {"Email", broker},       {"Country", "USA"},       {"emailToCheck", broker},
                                     {"passToCheck", password}};
    QCOMPARE(company, expectedCompany);
    QVERIFY(!f.fields(0).contains("Password"));

    const FormFields record = test::formFieldsOf(f.t.transport.request(1).body);
    const FormFields expectedRecord{{"ProjectType", "Flat Sheet"},
                                    {"Colors", "Front: Full Color, Back: Black"},
                                    {"PaperStock", "50# Offset 12x18"},
                                    {"FinishedSize", "3.5 x 2"},
                                    {"TrimAndBleedNeeded", "No"},
                                    {"AdditionalOperations", ""},
                                    {"Coating", "Gloss Coating"},
                                    {"ApplyToAll", "N/A"},
                                    {"NumberUp", "21"},
                                    {"NumberOfSheets", "48"},
                                    {"Pages", "N/A"},
                                    {"Quantity", "1000"},
                                    {"QuotedPrice", "217"},
                                    {"PriceToBill", "155"},
                                    {"MarkUp", "40"},
                                    {"BrokerEmail", broker},
                                    {"BrokersCustomerEmail", customer},
                                    {"emailToCheck", broker},
                                    {"passToCheck", password}};
    QCOMPARE(record, expectedRecord);

    // The company request's answer is not awaited, nor read.
    f.t.transport.fail(0, "down", 503);
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    QVERIFY(panelsNamed(f.t, "errorMC2").isEmpty());

    f.t.transport.complete(1, "1000");
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    QCOMPARE(f.path(2), QString("/emailer/newemailer.php"));
    QCOMPARE(f.path(3), QString("/emailer/newemailer.php"));
    const auto toCustomer = f.fields(2);
    QCOMPARE(toCustomer.value("myEmail"), customer);
    QCOMPARE(toCustomer.value("myFromEmail"), broker);
    QCOMPARE(toCustomer.value("myCCEmail"), broker);
    QVERIFY(toCustomer.value("myText").contains("Price: $217"));
    QVERIFY(!toCustomer.value("myText").contains("Your Cost"));
    const auto toBroker = f.fields(3);
    QCOMPARE(toBroker.value("myEmail"), broker);
    QCOMPARE(toBroker.value("myFromEmail"), QString("support@shop.invalid"));
    QVERIFY(toBroker.contains("myCCEmail"));
    QCOMPARE(toBroker.value("myCCEmail"), QString());
    QVERIFY(toBroker.value("myText").contains("Your Cost: $155"));
    for (const auto& sent : {toCustomer, toBroker}) {
        QCOMPARE(sent.value("emailToCheck"), broker);
        QCOMPARE(sent.value("passToCheck"), password);
    }

    // Success is not announced.
    f.t.transport.complete(2);
    f.t.transport.complete(3);
    QVERIFY(f.t->screens().overlays().empty());
}

void QuoteEmailTest::workedExampleDocuments()
{
    Fixture f;
    f.send();
    f.t.transport.complete(1, "\"1000\"");
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    QCOMPARE(f.fields(2).value("myText"), fixture("businesscards-customer.html"));
    QCOMPARE(f.fields(3).value("myText"), fixture("businesscards-broker.html"));
}

void QuoteEmailTest::customLogoInTheDocuments()
{
    Fixture f;
    Store email = emailSettings(f.t);
    email.set(customLogoSwitchKey, QStringLiteral("true"));
    email.set(currentLogoIdKey, logoId);
    email.commit();
    f.send();
    f.t.transport.complete(1, "1000");
    const QString logo = "<img src=\"http://127.0.0.1:8710/" + uid + "/LOGO-" + logoId + ".jpg\" width=\"300\"";
    for (std::size_t i : {2, 3}) {
        QVERIFY(f.fields(i).value("myText").contains(logo));
        QVERIFY(!f.fields(i).value("myText").contains("brellow.png"));
    }
}

void QuoteEmailTest::documentsTakeTheValuesAtSend()
{
    Fixture f;
    f.send();
    // Before the quote number comes back, the broker prices another quantity and edits the
    // company details.
    f.screen->typeText("FSQuantity", "2000");
    f.screen->tap("FSCalculate");
    QCOMPARE(f.screen->at("FinalQuote").text(), QString("$267"));
    Store email = emailSettings(f.t);
    email.set(yourCompanyKey, QStringLiteral("Other Co"));
    email.commit();

    f.t.transport.complete(1, "1000");
    for (std::size_t i : {2, 3}) {
        const QString html = f.fields(i).value("myText");
        QVERIFY(html.contains("<br> Quantity: 1000<br>"));
        QVERIFY(html.contains("<b>Print Co</b>"));
        QVERIFY(!html.contains("$267"));
    }
    QVERIFY(f.fields(2).value("myText").contains("Price: $217"));
}

void QuoteEmailTest::replyWithoutAQuoteNumber_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::newRow("Error") << true << QByteArray("Error") << 0;
    QTest::newRow("Error as a JSON string") << true << QByteArray("\"Error\"") << 0;
    QTest::newRow("empty") << true << QByteArray() << 0;
    QTest::newRow("no answer") << false << QByteArray() << 0;
    QTest::newRow("server error") << false << QByteArray() << 500;
    QTest::newRow("refused") << false << QByteArray() << 403;
}

void QuoteEmailTest::replyWithoutAQuoteNumber()
{
    QFETCH(bool, answered);
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    Fixture f;
    f.send();
    if (answered)
        f.t.transport.complete(1, reply);
    else
        f.t.transport.fail(1, "no", status);
    // No e-mail goes out, and the broker hears that none did.
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    const QList<MessagePanel*> panels = panelsNamed(f.t, "errorMC2");
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels.front()->timing(), MessagePanel::Timing::Plain);
    QCOMPARE(panels.front()->opacity(), 1.0);
    f.t.clock.advance(1999);
    QCOMPARE(panelsNamed(f.t, "errorMC2").size(), 1);
    f.t.clock.advance(1);
    QVERIFY(panelsNamed(f.t, "errorMC2").isEmpty());
}

void QuoteEmailTest::quoteNumberEndingInALineBreak()
{
    Fixture f;
    f.send();
    f.t.transport.complete(1, "1000\n");
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    for (std::size_t i : {2, 3})
        QVERIFY(f.fields(i).value("myText").contains(">Quote #1000n</td>"));
}

void QuoteEmailTest::failedMailShowsItsPanel_data()
{
    QTest::addColumn<bool>("customerFails");
    QTest::addColumn<bool>("brokerFails");
    QTest::newRow("customer's copy") << true << false;
    QTest::newRow("broker's copy") << false << true;
    QTest::newRow("both") << true << true;
}

void QuoteEmailTest::failedMailShowsItsPanel()
{
    QFETCH(bool, customerFails);
    QFETCH(bool, brokerFails);
    Fixture f;
    f.send();
    f.t.transport.complete(0);
    f.t.transport.complete(1, "1000");
    int failures = 0;
    for (auto [i, fails] : {std::pair{std::size_t(2), customerFails}, std::pair{std::size_t(3), brokerFails}}) {
        if (fails) {
            f.t.transport.fail(i, "down", i == 2 ? 0 : 502);
            ++failures;
        } else {
            f.t.transport.complete(i);
        }
    }
    // Each failing request shows its own panel, at once, for 2 s.
    QCOMPARE(panelsNamed(f.t, "errorMC2").size(), failures);
    for (MessagePanel* p : panelsNamed(f.t, "errorMC2")) {
        QCOMPARE(p->timing(), MessagePanel::Timing::Plain);
        QVERIFY(p->isShown());
        QCOMPARE(p->opacity(), 1.0);
    }
    f.t.clock.advance(1999);
    QCOMPARE(panelsNamed(f.t, "errorMC2").size(), failures);
    f.t.clock.advance(1);
    QVERIFY(panelsNamed(f.t, "errorMC2").isEmpty());
}

void QuoteEmailTest::refusedCredentialsSignOut()
{
    Fixture f;
    f.send();
    f.t.transport.fail(1, "Error", 401);
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    QVERIFY(!f.t.credentials.contains(accountPasswordKey));
    QCOMPARE(panelsNamed(f.t, "errorMC2").size(), 1);
    // The sign-in dialog says why, over the quote screen.
    bool dialog = false;
    for (Screen* p : f.screen->popups())
        dialog = dialog || qobject_cast<regWindow*>(p);
    QVERIFY(dialog);
}

void QuoteEmailTest::sendOutlivesTheScreen()
{
    Fixture f;
    f.send();
    // The broker leaves the quote screen before the quote number comes back.
    f.t->screens().remove(f.screen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.t.transport.complete(1, "1000");
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    QVERIFY(f.fields(2).value("myText").contains("Price: $217"));
    // A failure still shows its panel, over what shows now.
    f.t.transport.fail(3);
    QCOMPARE(panelsNamed(f.t, "errorMC2").size(), 1);
    f.t.clock.advance(2000);
    QVERIFY(panelsNamed(f.t, "errorMC2").isEmpty());
}

// A registration that left its fields untouched once stored their presets as the broker's
// details: they go to the shop and into the e-mails' footer as empty.
void QuoteEmailTest::storedPresetsAreNoDetails()
{
    Fixture f;
    Store email = emailSettings(f.t);
    email.set(yourCompanyKey, QStringLiteral("company"));
    email.set(townKey, QStringLiteral("city"));
    email.set(zipKey, QStringLiteral("postal code"));
    email.set(yourPhoneKey, QStringLiteral("Phone Number"));
    email.commit();
    f.send();
    const QHash<QString, QString> company = f.fields(0);
    for (const char* name : {"Company", "City", "Zip", "Phone"})
        QVERIFY2(company.value(name).isEmpty(), name);
    QCOMPARE(company.value("Address"), QString("1 Main St"));
    f.t.transport.complete(1, "1000");
    for (std::size_t i : {2, 3}) {
        const QString html = f.fields(i).value("myText");
        QVERIFY(html.contains("1 Main St"));
        for (const char* preset : {"<b>company</b>", "city", "postal code", "Phone Number"})
            QVERIFY2(!html.contains(preset), preset);
    }
}

QTEST_GUILESS_MAIN(QuoteEmailTest)
#include "tst_quoteemail.moc"
