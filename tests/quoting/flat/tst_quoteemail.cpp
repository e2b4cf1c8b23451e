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

#include "core/identifier.h"

#include <QFile>
#include <QtTest>
#include <cstdlib>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// The broker's address does double duty: it is the stored From address and also the account name
// that the send passes as emailToCheck, beside this password as passToCheck.
const QString broker = QStringLiteral("ann@print.example");
const QString password = QStringLiteral("Zq7-unique-Pa55word");
const QString customer = QStringLiteral("bob@customer.example");
// Both identifiers end up in the address of a custom logo, as uid/LOGO-logoId.jpg. The fixture
// stores uid for each test, while logoId is stored just by the custom logo test.
const QString uid = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
const QString logoId = QStringLiteral("FFEEDDCC-BBAA-9988-7766-554433221100");

// Reads an expected document as UTF-8. FIXTURE_DIR has to be a string literal given by the build,
// since it is joined to the slash at compile time. A missing file ends the whole run through
// qFatal, so it cannot pass for an empty document.
QString fixture(const QString& name)
{
    // Opened without the Text flag, so line ends are not translated and the comparison covers them
    // as they are in the file.
    QFile file(QStringLiteral(FIXTURE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    // One line break at most is taken off below; a document that really ended in a blank line
    // would keep it.
    QString text = QString::fromUtf8(file.readAll());
    // The files end with a line break of their own; the document does not.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Picks the message panels of one name out of the overlays, in the overlays' order. The pointers
// are borrowed: a panel can go once the clock moves, so the tests call this again after each
// advance instead of keeping an earlier list.
QList<MessagePanel*> panelsNamed(TestContext& t, const QString& name)
{
    QList<MessagePanel*> out;
    // Overlays of another type come out of qobject_cast as null, and the check on p skips them
    // before the name is read.
    for (QObject* o : t->screens().overlays())
        if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
            out << p;
    return out;
}

// Gives a handle on the e-mail settings. The tests that change values through it commit before
// they go on to the step that should see them.
Store emailSettings(TestContext& t) { return t->stores().open(emailSettingsStore); }

// A primed installation with the broker's details, the business cards of the worked example
// calculated on the quote screen ($217), and the broker signed in unless asked otherwise.
struct Fixture
{
    // The order matters: settings, mark-up, project and account are stored first, the screen is
    // opened on them next, and the transport is emptied last.
    explicit Fixture(bool signedIn = true)
    {
        test::primeSettings(t);
        // The mark-up gives the prices the tests look for: a cost of 155 with 40 percent added is
        // 155 x 1.4 = 217.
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
        // The switch is stored as the text "false" or "true", not as a bool; the custom logo test
        // overwrites it with "true".
        email.set(customLogoSwitchKey, QStringLiteral("false"));
        email.set(userIdKey, uid);
        email.commit();
        // A stored password is what makes the broker count as signed in. Without it the E-mail
        // button leads to the sign-in dialog, and a refused send takes it away again.
        if (signedIn)
            t.credentials.write(accountPasswordKey, password);
        screen = t->screens().open<FlatSheetSpecs2>(t.context());
        screen->typeText("FSQuantity", "1000");
        screen->tap("glossCoatingBtn");
        screen->tap("FSCalculate");
        // Emptying the transport here makes request indexes count from the send: 0 is the company
        // details, 1 the quote record, 2 the customer's copy and 3 the broker's copy. The tests
        // rely on these numbers, and a repeated request shifts the later ones by one.
        t.transport.clear();
    }

    // Returns null when the tap opened something else, such as the sign-in dialog, so callers that
    // are not sure of the pop-up check the result.
    emailPopUp* openEmail()
    {
        screen->tap("FSEmail");
        return screen->emailPopup();
    }
    // The pop-up opened, the customer's address typed and Send tapped.
    void send(const QString& to = customer)
    {
        // A failed QVERIFY leaves just this helper, not the test that called it; the test is
        // marked as failed but its next lines still run.
        emailPopUp* popup = openEmail();
        QVERIFY(popup);
        // The tap comes before the typing because the first release on the To field clears its
        // preset.
        popup->tap("toAddress");
        popup->typeText("toAddress", to);
        popup->tap("sendBtn");
    }
    // The quote number comes back and the service takes the customer's copy, so the broker's goes.
    void numberAndCustomersCopy(const QByteArray& number = "1000")
    {
        // The two answers cannot change places: request 2 does not exist until request 1 has been
        // answered with a number. Request 0 is left open, since nothing in the send waits for it.
        t.transport.complete(1, number);
        t.transport.complete(2);
    }
    // Leaves out the query, which holds a time and so differs from one send to the next.
    QString path(std::size_t i) const { return t.transport.request(i).url.path(); }
    // A hash keeps no order, so comparing two of these says that names and values agree, not that
    // they were sent in the same order.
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

    // Each test builds its own context, so stores, credentials, clock and requests are not carried
    // over from one test or data row to the next.
    TestContext t;
    // Borrowed from the context's screens and not deleted here. Once a test removes the screen,
    // this pointer must not be used again.
    FlatSheetSpecs2* screen = nullptr;
};

}  // namespace

// Qt Test calls the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Nothing here waits for real time or a real
// server: a request stays open until the test completes or fails it by index, and delays pass when
// the test advances the clock.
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
    void busyShopIsAskedOnceMore_data();
    void busyShopIsAskedOnceMore();
    void busyRecordIsAskedOnceMoreUnderItsRequestId();
    void missingSenderKeysAreEmpty_data();
    void missingSenderKeysAreEmpty();
    void refusedCredentialsSignOut();
    void sendOutlivesTheScreen();
    void storedPresetsAreNoDetails();
};

// Without a stored password, tapping E-mail puts one sign-in dialog over the screen in place of
// the pop-up, and nothing is sent.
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
    // The dialog is taken off before the second tap, and the password is written straight to the
    // credentials, which stands in for filling in the dialog.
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
    // The defaults are removed after the screen was opened but before the pop-up is, so the test
    // also shows that they are read when the pop-up opens.
    Store email = emailSettings(f.t);
    if (!emailStored)
        email.remove(yourEmailKey);
    if (!messageStored)
        email.remove(yourMessageKey);
    email.commit();

    emailPopUp* p = f.openEmail();
    QVERIFY(p);
    // With nothing stored, the same preset is expected in two places: in the field, and in the
    // store, where opening the pop-up has written it.
    const QString from = emailStored ? broker : emailPopUp::fromPreset;
    const QString message = messageStored ? QStringLiteral("Dear customer,\nhere is your quote.") : emailPopUp::messagePreset;
    // A missing default is stored as the field first shows it.
    QCOMPARE(toText(email.get(yourEmailKey)), from);
    QCOMPARE(toText(email.get(yourMessageKey)), message);
    QCOMPARE(p->at("fromAddress").text(), from);
    QCOMPARE(p->at("yourMessage").text(), message);
    QCOMPARE(p->at("toAddress").text(), emailPopUp::toPreset);
    // The contact button exists but is out of use: fully transparent and deaf to touches. Both are
    // checked, because an invisible button could still take a tap.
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

// Each row says whether the To field is tapped first, what is typed into To and From, whether the
// send goes out, and which warning shows. An empty warning on a row that is not sent means the tap
// on Send is ignored without a word.
void QuoteEmailTest::sendGuards_data()
{
    QTest::addColumn<bool>("touchTo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("from");  // empty: the stored address left as it is
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("warning");
    const QString noWarning;
    QTest::newRow("To still the preset") << false << "" << "" << false << noWarning;
    QTest::newRow("To emptied") << true << "" << "" << false << noWarning;
    // Typing the preset's own words counts as having no address, even though the field had been
    // emptied: the text decides, not whether the field was touched.
    QTest::newRow("preset typed back") << true << "To Email Address" << "" << false << noWarning;
    QTest::newRow("an address") << true << "bob@customer.example" << "" << true << noWarning;
    // The part after the @ needs more than one label, so "client" without a dot is refused.
    QTest::newRow("domain of one label") << true << "pat.customer@client" << "" << false
                                         << emailPopUp::customerAddressWarning;
    // Send takes one customer address; a list separated by a comma is refused as a whole, not cut
    // down to its first entry.
    QTest::newRow("two addresses") << true << "a@client.example, b@client.example" << "" << false
                                   << emailPopUp::customerAddressWarning;
    // A line break inside the address would begin another mail header, here a Bcc, so the text is
    // refused rather than shortened.
    QTest::newRow("a header in the address") << true << "a@client.example\nBcc: c@d.example" << "" << false
                                             << emailPopUp::customerAddressWarning;
    // A good customer address is not enough: the From address is held to the same form, and it has
    // a warning of its own.
    QTest::newRow("From mistyped") << true << "bob@customer.example" << "ann@print" << false
                                   << emailPopUp::fromAddressWarning;
    QTest::newRow("From typed") << true << "bob@customer.example" << "sales@print.example" << true << noWarning;
}

void QuoteEmailTest::sendGuards()
{
    QFETCH(bool, touchTo);
    QFETCH(QString, typed);
    QFETCH(QString, from);
    QFETCH(bool, sent);
    QFETCH(QString, warning);
    Fixture f;
    emailPopUp* p = f.openEmail();
    if (touchTo)
        p->tap("toAddress");
    if (!typed.isEmpty())
        p->typeText("toAddress", typed);
    if (!from.isEmpty())
        p->typeText("fromAddress", from);
    QVERIFY(p->tap("sendBtn"));
    // The pop-up closes exactly when the send goes out. The count below is 2 then, the company
    // details and the quote record, as the mails still wait for the quote number.
    QCOMPARE(bool(f.screen->emailPopup()), !sent);
    // Nothing at all is sent for an address the service would refuse: no quote number is used.
    QCOMPARE(f.t.transport.count(), std::size_t(sent ? 2 : 0));
    // The pop-up may be touched through p just when nothing was sent, since a send closes it. The
    // rows with a warning are all rows that are not sent, so the last check keeps to this too.
    if (!sent) {
        QCOMPARE(p->at(emailPopUp::warningLine).isVisible(), !warning.isEmpty());
        QCOMPARE(p->at(emailPopUp::warningLine).text(), warning);
    }
    // What was typed stays to be corrected.
    if (!warning.isEmpty())
        QCOMPARE(p->at("toAddress").text(), typed);
}

// Edits the three fields and cancels: the pop-up closes, no request leaves, and the stored address
// and message are unchanged, so the typed values lived in the pop-up alone.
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

// Follows one send from the tap to the last answer, checking after each answer which requests
// exist, so that a request sent too early or too late shows up in the count.
void QuoteEmailTest::sendInItsOrder()
{
    Fixture f;
    f.send();
    QVERIFY(!f.screen->emailPopup());
    // The company details and the record go at once; the mails wait for the quote number.
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    QCOMPARE(f.path(0), QString("/writeCompany.php"));
    QCOMPARE(f.path(1), QString("/writeQuote.php"));
    // The whole query has to be the number: toLongLong gives 0 for text that is not one, and the
    // check would fail.
    for (std::size_t i : {0, 1})
        QVERIFY(f.t.transport.request(i).url.query().toLongLong() > 0);  // the cache-busting time

    // Compared as a full set of fields, so an added or lost field fails as well as a wrong value.
    // The account's credentials travel under their own two names, beside the broker's Email.
    const FormFields company = test::formFieldsOf(f.t.transport.request(0).body);
    const FormFields expectedCompany{{"Company", "Print Co"}, {"Address", "1 Main St"}, {"City", "Springfield"},
                                     {"State", "IL"},         {"Zip", "62701"},         {"Phone", "555-0100"},
                                     {"Email", broker},       {"Country", "USA"},       {"emailToCheck", broker},
                                     {"passToCheck", password}};
    QCOMPARE(company, expectedCompany);
    QVERIFY(!f.fields(0).contains("Password"));

    // A copy that can be changed: the request id is new for each send, so it is checked for its
    // form and then taken out before the rest is compared with fixed values.
    FormFields record = test::formFieldsOf(f.t.transport.request(1).body);
    // One new identifier per send names the request, so that the shop stores the record once.
    const auto requestId = std::find_if(record.begin(), record.end(),
                                        [](const auto& field) { return field.first == quoteRequestIdField; });
    QVERIFY(requestId != record.end());
    QVERIFY(isIdentifier(requestId->second));
    record.erase(requestId);
    // The figures belong together: 1000 cards at 21 to a sheet is 47.6, so 48 sheets, and 155 with
    // a mark-up of 40 gives 217. Fields that do not apply to a flat sheet hold "N/A", while a
    // project without additional operations sends an empty value.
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
    // Even a failed company request adds no request at this point and shows no panel; the quote
    // record goes its own way.
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    QVERIFY(panelsNamed(f.t, "errorMC2").isEmpty());

    // The customer's copy first, alone; the broker's only once the service has taken it.
    f.t.transport.complete(1, "1000");
    QCOMPARE(f.t.transport.count(), std::size_t(3));
    QCOMPARE(f.path(2), QString("/emailer/newemailer.php"));
    f.t.transport.complete(2);
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    QCOMPARE(f.path(3), QString("/emailer/newemailer.php"));
    // The customer's copy is sent in the broker's name with the broker on copy. It shows the
    // marked-up price, and the broker's own cost must not be in it.
    const auto toCustomer = f.fields(2);
    QCOMPARE(toCustomer.value("myEmail"), customer);
    QCOMPARE(toCustomer.value("myFromEmail"), broker);
    QCOMPARE(toCustomer.value("myCCEmail"), broker);
    QVERIFY(toCustomer.value("myText").contains("Price: $217"));
    QVERIFY(!toCustomer.value("myText").contains("Your Cost"));
    const auto toBroker = f.fields(3);
    QCOMPARE(toBroker.value("myEmail"), broker);
    QCOMPARE(toBroker.value("myFromEmail"), QString("support@shop.invalid"));
    // The presence of the field is checked apart from its value, because value() returns an empty
    // string for a missing name too. The broker's copy has to carry an empty copy address, not
    // leave it out.
    QVERIFY(toBroker.contains("myCCEmail"));
    QCOMPARE(toBroker.value("myCCEmail"), QString());
    QVERIFY(toBroker.value("myText").contains("Your Cost: $155"));
    // Both mails carry the account's credentials themselves; having sent them with the quote
    // record is not enough.
    for (const auto& sent : {toCustomer, toBroker}) {
        QCOMPARE(sent.value("emailToCheck"), broker);
        QCOMPARE(sent.value("passToCheck"), password);
    }

    // The customer's copy taken is announced, with the number and the address.
    const QList<MessagePanel*> sent = panelsNamed(f.t, quoteSentPanel);
    // The announcement is already there while the broker's copy is still open: it depends on the
    // customer's copy alone.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.front()->text(), QString("Quote 1000 sent to bob@customer.example"));
    QCOMPARE(sent.front()->timing(), MessagePanel::Timing::LongFade);
    // The answer to the broker's copy adds no second panel, so one overlay is left in all.
    f.t.transport.complete(3);
    QCOMPARE(f.t->screens().overlays().size(), std::size_t(1));
}

void QuoteEmailTest::workedExampleDocuments()
{
    Fixture f;
    f.send();
    // Here the number comes as a JSON string, with its quotation marks; the other tests answer
    // with the bare digits. The marks must be gone before the number reaches the documents, which
    // are compared character for character.
    f.numberAndCustomersCopy("\"1000\"");
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    QCOMPARE(f.fields(2).value("myText"), fixture("businesscards-customer.html"));
    QCOMPARE(f.fields(3).value("myText"), fixture("businesscards-broker.html"));
}

void QuoteEmailTest::customLogoInTheDocuments()
{
    Fixture f;
    Store email = emailSettings(f.t);
    // The switch and the logo's identifier are both set, and committed before the send, since the
    // documents are made from what is stored at that moment.
    email.set(customLogoSwitchKey, QStringLiteral("true"));
    email.set(currentLogoIdKey, logoId);
    email.commit();
    f.send();
    f.numberAndCustomersCopy();
    // The picture's address is put together from the account's uid as the folder and the logo's
    // identifier in the file name. The standard picture must be gone from both documents, not
    // merely joined by this one.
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
    // Changes the price on the screen while the send is still waiting for request 1, which is the
    // moment when a document built late would pick up the wrong values.
    f.screen->tap("FSCalculate");
    // Makes sure the new price really is on the screen; without this the checks below could pass
    // because nothing had changed.
    QCOMPARE(f.screen->at("FinalQuote").text(), QString("$267"));
    Store email = emailSettings(f.t);
    email.set(yourCompanyKey, QStringLiteral("Other Co"));
    email.commit();

    f.numberAndCustomersCopy();
    for (std::size_t i : {2, 3}) {
        const QString html = f.fields(i).value("myText");
        QVERIFY(html.contains("<br> Quantity: 1000<br>"));
        QVERIFY(html.contains("<b>Print Co</b>"));
        QVERIFY(!html.contains("$267"));
    }
    // The price line is looked for in the customer's copy; the loop above covers what the two
    // documents share.
    QVERIFY(f.fields(2).value("myText").contains("Price: $217"));
}

// A row with answered set gets a normal answer whose text is not a quote number, and its status is
// not used. The other rows fail the request with the status given, where 0 stands for no answer at
// all.
void QuoteEmailTest::replyWithoutAQuoteNumber_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("wording");
    const QString notSent = QStringLiteral("The shop could not send the e-mail. Please try again later.");
    QTest::newRow("Error") << true << QByteArray("Error") << 0 << notSent;
    QTest::newRow("Error as a JSON string") << true << QByteArray("\"Error\"") << 0 << notSent;
    QTest::newRow("empty") << true << QByteArray() << 0 << notSent;
    QTest::newRow("no answer") << false << QByteArray() << 0
                               << "The shop could not be reached. Please check the connection.";
    QTest::newRow("server error") << false << QByteArray() << 500 << notSent;
    QTest::newRow("refused") << false << QByteArray() << 403 << notSent;
    // A 400 has wording of its own, because trying again later would not help: a value in the
    // quote has to change first.
    QTest::newRow("record refused") << false << QByteArray() << 400
                                    << "The shop did not take the quote, so no e-mail was sent. One of its values "
                                       "cannot be stored.";
}

void QuoteEmailTest::replyWithoutAQuoteNumber()
{
    QFETCH(bool, answered);
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    Fixture f;
    f.send();
    // Both ways of failing concern request 1, the quote record. As the mails wait for its number,
    // the request count has to stay at 2.
    if (answered)
        f.t.transport.complete(1, reply);
    else
        f.t.transport.fail(1, "no", status);
    // No e-mail goes out, and the broker hears that none did, and why.
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    const QList<MessagePanel*> panels = panelsNamed(f.t, "errorMC2");
    QCOMPARE(panels.size(), 1);
    // QTEST compares with the "wording" column of the current row, so that column needs no QFETCH.
    QTEST(panels.front()->text(), "wording");
    QCOMPARE(panels.front()->timing(), MessagePanel::Timing::Plain);
    QCOMPARE(panels.front()->opacity(), 1.0);
    // One millisecond short of the limit the panel is still there, and the next millisecond takes
    // it away, which fixes the time exactly.
    f.t.clock.advance(quoteNotSentMs - 1);
    QCOMPARE(panelsNamed(f.t, "errorMC2").size(), 1);
    f.t.clock.advance(1);
    QVERIFY(panelsNamed(f.t, "errorMC2").isEmpty());
}

// A reply of 1000 followed by a line break still counts as a quote number, not as a failure: both
// mails go out, and their heading prints it as 1000n.
void QuoteEmailTest::quoteNumberEndingInALineBreak()
{
    Fixture f;
    f.send();
    f.numberAndCustomersCopy("1000\n");
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    for (std::size_t i : {2, 3})
        QVERIFY(f.fields(i).value("myText").contains(">Quote #1000n</td>"));
}

void QuoteEmailTest::failedMailShowsItsPanel_data()
{
    QTest::addColumn<bool>("customersCopyFails");  // else the broker's copy fails
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("retryAfter");
    QTest::addColumn<QString>("wording");
    // Most wordings are built from three parts: the number the quote was saved under, the reason,
    // and where to send it again. The quote is already stored when a mail fails, so the broker
    // need not enter it anew.
    const QString saved = QStringLiteral("The quote was saved as number 1000. ");
    const QString again = QStringLiteral(" You can send it again from Your Quotes.");
    QTest::newRow("no answer") << true << 0 << 0
                               << saved + "The shop could not be reached. Please check the connection." + again;
    QTest::newRow("address refused") << true << 400 << 0
                                     << saved + "The shop refused the address bob@customer.example. Check the "
                                                "customer's address." + again;
    // The wait arrives in seconds and is shown in minutes, rounded up: 1790 / 60 is 29.8, so 30
    // minutes. Rounding down would send the broker back too early.
    QTest::newRow("hourly limit") << true << 429 << 1790
                                  << saved + "You have sent the most messages allowed this hour. Please try again in "
                                             "30 minutes." + again;
    QTest::newRow("relay did not take it")
        << true << 502 << 0
        << "The quote was saved as number 1000; the e-mail could not be delivered yet. You can send it again from "
           "Your Quotes.";
    // 429 too, told apart from the hourly limit by the shop's text.
    QTest::newRow("too many tries") << true << -429 << 900
                                    << saved + "Too many tries with this password: wait 15 minutes, then try again."
                                           + again;
    QTest::newRow("too large") << true << 413 << 0
                               << saved + "The shop could not send the e-mail. Please try again later." + again;
    // The customer already has the quote in this row, so the wording says so and does not offer to
    // send it again.
    QTest::newRow("broker's copy, no answer")
        << false << 0 << 0
        << "Quote 1000 went to bob@customer.example, but your own copy could not be sent. The shop could not be "
           "reached. Please check the connection.";
}

// Each failure says which it was and what to do, for 5 s; a refused customer's copy sends no
// broker's copy.
void QuoteEmailTest::failedMailShowsItsPanel()
{
    QFETCH(bool, customersCopyFails);
    QFETCH(int, status);
    QFETCH(int, retryAfter);
    Fixture f;
    f.send();
    f.t.transport.complete(0);
    f.t.transport.complete(1, "1000");
    // A negative status: that status, with the text of the wait after failed password checks.
    const QByteArray answer = status < 0 ? QByteArray("Too many tries; try again later") : QByteArray();
    // Turned positive once the answer's text has been chosen, so that the transport is given a
    // real status.
    status = std::abs(status);
    // When the customer's copy fails, the count stays at 3 and nothing is announced. When the
    // broker's copy fails, the announcement for the customer is already up and the error panel
    // appears beside it.
    if (customersCopyFails) {
        f.t.transport.fail(2, "down", status, retryAfter, answer);
        QCOMPARE(f.t.transport.count(), std::size_t(3));
        QVERIFY(panelsNamed(f.t, quoteSentPanel).isEmpty());
    } else {
        f.t.transport.complete(2);
        QCOMPARE(panelsNamed(f.t, quoteSentPanel).size(), 1);
        f.t.transport.fail(3, "down", status, retryAfter, answer);
    }
    const QList<MessagePanel*> panels = panelsNamed(f.t, "errorMC2");
    QCOMPARE(panels.size(), 1);
    QTEST(panels.front()->text(), "wording");
    QCOMPARE(panels.front()->timing(), MessagePanel::Timing::Plain);
    QVERIFY(panels.front()->isShown());
    f.t.clock.advance(quoteNotSentMs - 1);
    QCOMPARE(panelsNamed(f.t, "errorMC2").size(), 1);
    f.t.clock.advance(1);
    QVERIFY(panelsNamed(f.t, "errorMC2").isEmpty());
}

void QuoteEmailTest::busyShopIsAskedOnceMore_data()
{
    QTest::addColumn<int>("retryAfter");
    QTest::addColumn<bool>("busyAgain");
    QTest::newRow("taken the second time") << 3 << false;
    QTest::newRow("busy again") << 3 << true;
    QTest::newRow("no wait named") << 0 << false;
}

// A busy service (503) is asked once more after the wait it names, on the clock; busy again, the
// broker hears so.
// A busy shop is asked for the record once more with the same request id, so that the shop
// answers the quote it may have made; a new send has a new id.
void QuoteEmailTest::busyRecordIsAskedOnceMoreUnderItsRequestId()
{
    // The record is asked for again after the 2 s named by the 503: nothing at 1999 ms, the third
    // request at 2000 ms. It takes index 2, so the customer's copy is request 3 in this test.
    Fixture f;
    f.send();
    const QString id = f.fields(1).value(quoteRequestIdField);
    QVERIFY(isIdentifier(id));
    f.t.transport.fail(1, "busy", 503, 2);
    f.t.clock.advance(1999);
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    f.t.clock.advance(1);
    QCOMPARE(f.t.transport.count(), std::size_t(3));
    QCOMPARE(f.t.transport.request(2).url.path(), QStringLiteral("/writeQuote.php"));
    // All fields are the same as the first time, the request id among them, which lets the shop
    // recognise the record.
    QCOMPARE(f.fields(2), f.fields(1));
    f.t.transport.complete(2, "1000");
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    QVERIFY(f.t.transport.request(3).url.path().endsWith(QStringLiteral("newemailer.php")));
    f.t.transport.complete(3);

    f.send();
    // A send adds the company details and then the record, so the record is the last request,
    // whatever number the first send has brought the count to.
    const std::size_t record = f.t.transport.count() - 1;
    QCOMPARE(f.t.transport.request(record).url.path(), QStringLiteral("/writeQuote.php"));
    QVERIFY(isIdentifier(f.fields(record).value(quoteRequestIdField)));
    QVERIFY(f.fields(record).value(quoteRequestIdField) != id);
}

void QuoteEmailTest::busyShopIsAskedOnceMore()
{
    QFETCH(int, retryAfter);
    QFETCH(bool, busyAgain);
    // The wait is the named seconds in milliseconds, but at least one second: 3 gives 3000 ms, and
    // 0, where no wait is named, gives 1000 ms.
    const qint64 waitMs = 1000 * std::max(retryAfter, 1);
    Fixture f;
    f.send();
    f.t.transport.complete(1, "1000");
    // Request 2 is the customer's copy, so here it is the mail that meets a busy service, after
    // the quote has been saved.
    f.t.transport.fail(2, "busy", 503, retryAfter);
    f.t.clock.advance(waitMs - 1);
    QCOMPARE(f.t.transport.count(), std::size_t(3));
    // While the wait runs the broker sees nothing, neither an error nor an announcement, because
    // the outcome is still open.
    QVERIFY(f.t->screens().overlays().empty());
    f.t.clock.advance(1);
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    QCOMPARE(f.fields(3), f.fields(2));
    if (busyAgain) {
        f.t.transport.fail(3, "busy", 503, retryAfter);
        const QList<MessagePanel*> panels = panelsNamed(f.t, "errorMC2");
        QCOMPARE(panels.size(), 1);
        QCOMPARE(panels.front()->text(), QString("The quote was saved as number 1000. The shop is busy. Please try "
                                                 "again in a moment. You can send it again from Your Quotes."));
        // Asked once more only.
        f.t.clock.advance(60000);
        // A minute is twenty times the 3 s wait of this row, so a third attempt would have shown
        // up by now.
        QCOMPARE(f.t.transport.count(), std::size_t(4));
        return;
    }
    f.t.transport.complete(3);
    // Once the repeated customer's copy is taken, the send goes on as usual: the broker's copy
    // follows, at index 4 because of the repeat.
    QCOMPARE(f.t.transport.count(), std::size_t(5));
    QCOMPARE(f.fields(4).value("myFromEmail"), QString("support@shop.invalid"));
    QCOMPARE(panelsNamed(f.t, quoteSentPanel).size(), 1);
}

void QuoteEmailTest::missingSenderKeysAreEmpty_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("senderBlock");
    // Builds the sender's lines as the documents print them. The commas, spaces and dash are fixed
    // parts of the pattern and stay when a value is empty: without the city the line reads ",IL
    // 62701 - USA".
    const auto block = [](const char* company, const char* address, const char* town, const char* state,
                          const char* zip, const char* country, const char* phone) {
        return QStringLiteral("<b>%1</b> <br>%2<br>%3,%4 %5 - %6<br>%7<br><br>.")
            .arg(company, address, town, state, zip, country, phone);
    };
    const char* co = "Print Co";
    const char* st = "1 Main St";
    const char* sp = "Springfield";
    QTest::newRow("company") << yourCompanyKey << block("", st, sp, "IL", "62701", "USA", "555-0100");
    QTest::newRow("street address") << yourAddressKey << block(co, "", sp, "IL", "62701", "USA", "555-0100");
    QTest::newRow("city") << townKey << block(co, st, "", "IL", "62701", "USA", "555-0100");
    QTest::newRow("state") << stateBoxKey << block(co, st, sp, "", "62701", "USA", "555-0100");
    QTest::newRow("postal code") << zipKey << block(co, st, sp, "IL", "", "USA", "555-0100");
    QTest::newRow("phone") << yourPhoneKey << block(co, st, sp, "IL", "62701", "USA", "");
    QTest::newRow("country") << countryKey << block(co, st, sp, "IL", "62701", "", "555-0100");
}

// A sender detail never stored is left empty in both documents, never written as a placeholder.
void QuoteEmailTest::missingSenderKeysAreEmpty()
{
    QFETCH(QString, key);
    QFETCH(QString, senderBlock);
    Fixture f;
    // The key is removed altogether, not set to an empty text, so the documents are made with a
    // detail that has no entry in the store.
    Store email = emailSettings(f.t);
    email.remove(key);
    email.commit();
    f.send();
    f.numberAndCustomersCopy();
    QCOMPARE(f.t.transport.count(), std::size_t(4));
    for (std::size_t i : {2, 3}) {
        const QString html = f.fields(i).value("myText");
        QVERIFY(!html.contains("undefined"));
        // On failure the last 300 characters of the document are printed, to show what stands
        // there in place of the expected lines.
        QVERIFY2(html.contains(senderBlock), qPrintable(html.right(300)));
    }
}

void QuoteEmailTest::refusedCredentialsSignOut()
{
    Fixture f;
    f.send();
    // A 401 means that the account was refused, unlike the 403 of an earlier test, which shows a
    // panel and has no sign-in check. The stored password is removed, so the next tap on E-mail
    // would ask for it again.
    f.t.transport.fail(1, "Error", 401);
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    QVERIFY(!f.t.credentials.contains(accountPasswordKey));
    // No connection panel: the sign-in dialog says what happened.
    QVERIFY(panelsNamed(f.t, "errorMC2").isEmpty());
    // The sign-in dialog says why, over the quote screen.
    bool dialog = false;
    // Looks through all pop-ups instead of taking the first, so the test does not depend on the
    // dialog's place among them.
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
    // Objects handed to deleteLater() go when their DeferredDelete event is delivered, and this
    // test runs no event loop. Delivering the events here lets pending deletions happen before the
    // answer arrives, so the send has to manage without the screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.t.transport.complete(1, "1000");
    QCOMPARE(f.t.transport.count(), std::size_t(3));
    // The price still reaches the document although the screen that showed it has been removed, so
    // the send must hold its own values.
    QVERIFY(f.fields(2).value("myText").contains("Price: $217"));
    // A failure still shows its panel, over what shows now.
    f.t.transport.fail(2);
    QCOMPARE(panelsNamed(f.t, "errorMC2").size(), 1);
    f.t.clock.advance(quoteNotSentMs);
    QVERIFY(panelsNamed(f.t, "errorMC2").isEmpty());
}

// A registration that left its fields untouched once stored their presets as the broker's
// details: they go to the shop and into the e-mails' footer as empty.
void QuoteEmailTest::storedPresetsAreNoDetails()
{
    Fixture f;
    Store email = emailSettings(f.t);
    // These are the words the registration fields show before anything is typed. They differ from
    // the fixture's details, and the street address is left real to show that the other details
    // still go through.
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
    // The customer's copy, then (once it was taken) the broker's.
    for (std::size_t i : {2, 3}) {
        // Checked before the request is read: request 3 exists just because the first pass of this
        // loop completed request 2.
        QVERIFY(f.t.transport.count() > i);
        const QString html = f.fields(i).value("myText");
        QVERIFY(html.contains("1 Main St"));
        // The company's preset is looked for inside the bold tags that the sender's lines put
        // round the name, so the word "company" elsewhere in the document does not fail the test.
        for (const char* preset : {"<b>company</b>", "city", "postal code", "Phone Number"})
            QVERIFY2(!html.contains(preset), preset);
        f.t.transport.complete(i, "Success");
    }
}

// Runs the tests on a QCoreApplication, without a window system. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(QuoteEmailTest)
#include "tst_quoteemail.moc"
