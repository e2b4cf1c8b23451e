// The quote details screen as a finger uses it, on the manual clock: the texts of a stored quote
// found in the listed records (the last match wins, a number that is no number finds nothing),
// the re-send and the order with the account's credentials, their documents and recipients, the
// loading animation, the confirmations' fades and the failure panel.
#include "account/accountrecord.h"
#include "history/quotedetails.h"
#include "service/messagepanel.h"
#include "store/storenames.h"
#include "support/formfields.h"
#include "support/testcontext.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QString broker = QStringLiteral("ann@print.example");
const QString password = QStringLiteral("Zq7-unique-Pa55word");
const QString uid = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
const QString logoId = QStringLiteral("FFEEDDCC-BBAA-9988-7766-554433221100");

// Builds one stored quote of 18 places; those not set here stay empty. The default figures fit
// together: a cost of 155 with a mark-up of 40% is 155 + 62 = 217, the quoted price. Place 10, the
// pages, is filled for flat sheets as well, so a test can tell that the type decides whether they
// are shown.
QStringList record(const QString& number, const QString& type, const QString& customer, const QString& quoted = "217",
                   const QString& cost = "155")
{
    QStringList r(18);
    r[0] = number;
    r[1] = type;
    r[2] = QStringLiteral("Front: Full Color, Back: Black");
    r[3] = QStringLiteral("100# C2S Cover 12x18");
    r[4] = QStringLiteral("3.5 x 2");
    r[6] = QStringLiteral("Folding");
    r[7] = QStringLiteral("Gloss Coating");
    r[9] = QStringLiteral("1000");
    r[10] = QStringLiteral("24");
    r[11] = QStringLiteral("21");
    r[12] = QStringLiteral("48");
    r[13] = quoted;
    r[14] = cost;
    r[15] = QStringLiteral("40");
    r[17] = customer;
    return r;
}

// Gives the panels of that name that are on screen now. The pointers are borrowed from the
// overlays, so after moving the clock past a panel's removal, call this again instead of using an
// earlier list.
QList<MessagePanel*> panelsNamed(TestContext& t, const QString& name)
{
    QList<MessagePanel*> out;
    for (QObject* o : t->screens().overlays())
        if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
            out << p;
    return out;
}

// A signed-in broker with three listed quotes, on a transport and clock of its own. The
// constructor fills the stores, the credentials and the quotes but opens no screen, so a test can
// still change them before it calls open.
struct Fixture
{
    Fixture()
    {
        Store email = t->stores().open(emailSettingsStore);
        email.set(yourEmailKey, broker);
        email.set(yourCompanyKey, QStringLiteral("Print & Co"));
        email.set(customLogoSwitchKey, QStringLiteral("false"));
        email.set(userIdKey, uid);
        email.set(currentLogoIdKey, logoId);
        email.commit();
        t.credentials.write(accountPasswordKey, password);
        // Two records share the number 587 and differ only in the customer's address, which is
        // what tells the first match from the last.
        t->quoteHistory().quotesArray = {record("587", "Flat Sheet", "first@customer.example"),
                                         record("588", "Booklet", "book@customer.example", "110.7", "100"),
                                         record("587", "Flat Sheet", "bob@customer.example")};
    }
    // The number is a double, as the screen takes it, so a test can also pass NaN. Call this
    // before text or loading, which read through the screen pointer it sets.
    quoteDetails* open(double number)
    {
        screen = t->screens().open<quoteDetails>(t.context(), number);
        return screen;
    }
    QString text(const char* name) const { return screen->at(QString::fromLatin1(name)).text(); }
    // Decodes the form body of a sent request. The index counts this fixture's requests from 0 in
    // the order they were sent.
    QHash<QString, QString> fields(std::size_t i) const { return test::formMapOf(t.transport.request(i).body); }
    bool loading() const { return screen->at(QStringLiteral("loadingAnim")).isVisible(); }

    TestContext t;
    quoteDetails* screen = nullptr;
};

}  // namespace

// Each test builds its own Fixture, so requests, panels and time start afresh. Nothing happens by
// itself: a request stays open until the test completes or fails it, and time passes only through
// clock.advance, which is what lets the tests check delays to the millisecond.
class QuoteDetailsTest : public QObject
{
    Q_OBJECT
private slots:
    void showsTheLastMatch();
    void bookletShowsPages();
    void numberThatIsNoNumber();
    void unlistedNumber();
    void sends_data();
    void sends();
    void customLogoInTheDocuments();
    void confirmations_data();
    void confirmations();
    void failureShowsItsPanel_data();
    void failureShowsItsPanel();
    void busyShopIsAskedOnceMore();
    void eachPressSendsItsOwn();
    void backRemovesTheScreen();
};

void QuoteDetailsTest::showsTheLastMatch()
{
    Fixture f;
    f.open(587);
    QVERIFY(f.screen->found());
    QCOMPARE(f.text("quoteNum"), QStringLiteral("Quote# 587"));
    QCOMPARE(f.text("custEmail"), QStringLiteral("bob@customer.example"));
    QCOMPARE(f.text("trimSize"), QStringLiteral("Trim Size: 3.5 x 2"));
    QCOMPARE(f.text("paperStock"), QStringLiteral("Paper: 100# C2S Cover 12x18"));
    QCOMPARE(f.text("numberUp"), QStringLiteral("Number Up: 21"));
    QCOMPARE(f.text("sheetsRequired"), QStringLiteral("Sheets Required: 48"));
    QCOMPARE(f.text("frontColors"), QStringLiteral("Colors: Front: Full Color, Back: Black"));
    QCOMPARE(f.text("coating"), QStringLiteral("Coating: Gloss Coating"));
    QCOMPARE(f.text("quantity"), QStringLiteral("Quantity: 1000"));
    // The record does hold 24 pages, but a flat sheet leaves the whole line empty, label included.
    QCOMPARE(f.text("pages"), QString());
    QCOMPARE(f.text("additionalOperations1"), QStringLiteral("Folding"));
    QCOMPARE(f.text("cost"), QStringLiteral("Cost: 155"));
    QCOMPARE(f.text("markup"), QStringLiteral("Mark Up: 40%"));
    // The record has no profit of its own: it is the quoted price less the cost, 217 - 155 = 62.
    QCOMPARE(f.text("profit"), QStringLiteral("Profit: 62"));
    QCOMPARE(f.text("quotedPrice"), QStringLiteral("$217"));
}

void QuoteDetailsTest::bookletShowsPages()
{
    Fixture f;
    f.open(588);
    QCOMPARE(f.text("pages"), QStringLiteral("Pages: 24"));
    // The difference 110.7 - 100 is shown as the double gives it, without rounding to cents.
    // Rounding it would change this text.
    QCOMPARE(f.text("profit"), QStringLiteral("Profit: 10.700000000000003"));
}

void QuoteDetailsTest::numberThatIsNoNumber()
{
    Fixture f;
    // The text "abc" would itself turn into NaN if read as a number. The record is there to show
    // that NaN still finds nothing, as NaN is not equal even to itself.
    f.t->quoteHistory().quotesArray.append(record("abc", "Flat Sheet", "nan@customer.example"));
    f.open(std::numeric_limits<double>::quiet_NaN());
    QVERIFY(!f.screen->found());
    // The heading shows the number the screen was opened with, so it is filled in even when no
    // record is found.
    QCOMPARE(f.text("quoteNum"), QStringLiteral("Quote# NaN"));
    QCOMPARE(f.text("custEmail"), QString());
    QCOMPARE(f.text("trimSize"), QStringLiteral("Trim Size: "));
}

void QuoteDetailsTest::unlistedNumber()
{
    Fixture f;
    f.open(9999);
    QVERIFY(!f.screen->found());
    QCOMPARE(f.text("quoteNum"), QStringLiteral("Quote# 9999"));
    // Without a record the labels stay and their values are empty. The profit too is left blank,
    // not worked out as 0 or NaN from missing prices.
    QCOMPARE(f.text("quotedPrice"), QStringLiteral("$"));
    QCOMPARE(f.text("profit"), QStringLiteral("Profit: "));
    QCOMPARE(f.text("pages"), QString());
}

void QuoteDetailsTest::sends_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("pagesLine");
    QTest::addColumn<QString>("cc");  // empty: no myCCEmail at all

    // The two buttons send different prices for the same quote: the customer gets the quoted 217,
    // the shop gets the cost of 155. The quote numbers are written as 587.0 because Qt Test
    // requires a row's values to have the column's type, and a plain 587 would be an int.
    QTest::newRow("re-send") << "invoiceBtn" << 587.0 << "/emailer/newemailer2.php" << "bob@customer.example"
                             << "Invoice # 587" << "Price: $217" << "<br> Coating: Gloss Coating<br> <br>" << "";
    QTest::newRow("order") << "orderBtn" << 587.0 << "/emailer/orderEmailer.php" << "estimating@shop.invalid"
                           << "Order # 587" << "Price: $155" << "<br> Coating: Gloss Coating<br> <br>" << broker;
    // In a booklet the pages line takes the place that is left blank between two breaks in a flat
    // sheet's document, which is why the flat rows look for "<br> <br>" after the coating.
    QTest::newRow("booklet re-send") << "invoiceBtn" << 588.0 << "/emailer/newemailer2.php" << "book@customer.example"
                                     << "Invoice # 588" << "Price: $110.7" << "<br> Pages: 24<br>" << "";
    QTest::newRow("booklet order") << "orderBtn" << 588.0 << "/emailer/orderEmailer.php" << "estimating@shop.invalid"
                                   << "Order # 588" << "Price: $100" << "<br> Pages: 24<br>" << broker;
}

void QuoteDetailsTest::sends()
{
    QFETCH(QString, control);
    QFETCH(double, number);
    QFETCH(QString, path);
    QFETCH(QString, to);
    QFETCH(QString, heading);
    QFETCH(QString, price);
    QFETCH(QString, pagesLine);
    QFETCH(QString, cc);
    Fixture f;
    f.open(number);
    // The animation is checked before and after the tap, so one that was visible from the start
    // would not pass.
    QVERIFY(!f.loading());
    QVERIFY(f.screen->tap(control));
    QVERIFY(f.loading());
    // The request goes out within the tap itself, with no wait or clock step in between.
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    QCOMPARE(f.t.transport.request(0).url.path(), path);
    const QHash<QString, QString> sent = f.fields(0);
    QCOMPARE(sent.value(QStringLiteral("myEmail")), to);
    QCOMPARE(sent.value(QStringLiteral("myFromEmail")), broker);
    // An order's copy goes to the broker; a re-send has none.
    QCOMPARE(sent.contains(QStringLiteral("myCCEmail")), !cc.isEmpty());
    // value gives an empty string for a missing field too, so this line alone could not tell an
    // empty copy address from none. The contains check before it does that.
    QCOMPARE(sent.value(QStringLiteral("myCCEmail")), cc);
    QCOMPARE(sent.value(QStringLiteral("emailToCheck")), broker);
    QCOMPARE(sent.value(QStringLiteral("passToCheck")), password);
    const QString html = sent.value(QStringLiteral("myText"));
    QVERIFY2(html.contains(heading), qPrintable(html));
    QVERIFY(html.contains(price));
    QVERIFY(html.contains(pagesLine));
    QVERIFY(html.contains(QStringLiteral("Paper: 100# C2S Cover 12x18")));
    // The company is stored as "Print & Co" and has to be escaped in the HTML.
    QVERIFY(html.contains(QStringLiteral("<b>Print &amp; Co</b>")));
    QVERIFY(html.contains(QStringLiteral("src=\"http://127.0.0.1:8710/logo/brellow.png\"")));
    // The cost must not appear under this label, least of all in the re-send, which goes to the
    // customer.
    QVERIFY(!html.contains(QStringLiteral("Your Cost")));
    // Checks that the document arrives whole, up to its closing tags.
    QVERIFY(html.endsWith(QStringLiteral("</body></html>")));
}

void QuoteDetailsTest::customLogoInTheDocuments()
{
    Fixture f;
    Store email = f.t->stores().open(emailSettingsStore);
    email.set(customLogoSwitchKey, QStringLiteral("true"));
    email.commit();
    f.open(587);
    f.screen->tap(QStringLiteral("orderBtn"));
    // The address is built from two stored identifiers: the user's gives the folder, the current
    // logo's gives the file name.
    QVERIFY(f.fields(0).value(QStringLiteral("myText"))
                .contains(QStringLiteral("src=\"http://127.0.0.1:8710/%1/LOGO-%2.jpg\"").arg(uid, logoId)));
    // After the reset the brand logo again.
    email.set(customLogoSwitchKey, QStringLiteral("false"));
    email.commit();
    // The same screen is used again without reopening it, so the logo switch has to be read at
    // each press and not once when the screen opens.
    f.screen->tap(QStringLiteral("orderBtn"));
    QVERIFY(f.fields(1).value(QStringLiteral("myText")).contains(QStringLiteral("/logo/brellow.png\"")));
}

void QuoteDetailsTest::confirmations_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("panel");
    // Milliseconds from the reply, when the panel appears, to its removal.
    QTest::addColumn<qint64>("removedAt");
    QTest::addColumn<QString>("wording");

    QTest::newRow("re-sent: short fade") << "invoiceBtn" << quoteDetails::resentPanel << qint64(1700)
                                         << "Quote 587 sent again to bob@customer.example";
    QTest::newRow("ordered: long fade") << "orderBtn" << quoteDetails::orderedPanel << qint64(4000)
                                        << "The order for quote 587 was sent to the shop, with a copy to you.";
}

void QuoteDetailsTest::confirmations()
{
    QFETCH(QString, control);
    QFETCH(QString, panel);
    QFETCH(qint64, removedAt);
    Fixture f;
    f.open(587);
    f.screen->tap(control);
    // The reply is not read: any completed answer confirms.
    f.t.transport.complete(0, "anything");
    QVERIFY(!f.loading());
    QList<MessagePanel*> shown = panelsNamed(f.t, panel);
    QCOMPARE(shown.size(), 1);
    QTEST(shown.first()->text(), "wording");
    // The panel starts fully transparent and has to be opaque 600 ms later.
    QCOMPARE(shown.first()->opacity(), 0.0);
    f.t.clock.advance(600);
    QCOMPARE(shown.first()->opacity(), 1.0);
    // Stops one millisecond short of the removal. For 1700 that is 600 + 1099 = 1699, with the
    // panel still there; the next step of 1 reaches 1700 and it is gone.
    f.t.clock.advance(removedAt - 601);
    QCOMPARE(panelsNamed(f.t, panel).size(), 1);
    f.t.clock.advance(1);
    // The panels are looked up again by name here, because the pointer in shown may no longer be
    // valid once the panel is removed.
    QCOMPARE(panelsNamed(f.t, panel).size(), 0);
    QVERIFY(panelsNamed(f.t, quoteDetails::failedPanel).isEmpty());
}

void QuoteDetailsTest::failureShowsItsPanel_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("retryAfter");
    QTest::addColumn<QString>("wording");
    // Status 0 stands for a request that got no HTTP answer at all.
    QTest::newRow("no answer") << "invoiceBtn" << 0 << 0
                               << "The shop could not be reached. Please check the connection.";
    // Status 400 is worded by the button pressed: after a re-send it names the customer's address,
    // after an order it points the broker to their own.
    QTest::newRow("address refused") << "invoiceBtn" << 400 << 0
                                     << "The shop refused the address bob@customer.example. Check the customer's "
                                        "address.";
    // The 60 seconds given as the wait are told to the broker as "a minute".
    QTest::newRow("hourly limit") << "invoiceBtn" << 429 << 60
                                  << "You have sent the most messages allowed this hour. Please try again in a minute.";
    QTest::newRow("relay did not take it")
        << "orderBtn" << 502 << 0
        << "The shop took the e-mail, but it could not be delivered yet. Please try again later.";
    QTest::newRow("order's addresses refused")
        << "orderBtn" << 400 << 0
        << "The shop refused the order's addresses. Check your e-mail address in the account details.";
}

void QuoteDetailsTest::failureShowsItsPanel()
{
    QFETCH(QString, control);
    QFETCH(int, status);
    QFETCH(int, retryAfter);
    Fixture f;
    f.open(587);
    f.screen->tap(control);
    // The error text is "refused" in every row, so the differing wordings have to come from the
    // status, the wait and the button.
    f.t.transport.fail(0, QStringLiteral("refused"), status, retryAfter);
    QVERIFY(!f.loading());
    QList<MessagePanel*> shown = panelsNamed(f.t, quoteDetails::failedPanel);
    QCOMPARE(shown.size(), 1);
    QTEST(shown.first()->text(), "wording");
    QCOMPARE(shown.first()->timing(), MessagePanel::Timing::Plain);
    QVERIFY(panelsNamed(f.t, quoteDetails::resentPanel).isEmpty());
    // The panel lasts exactly failedMs: still there one millisecond before, gone on the last one.
    f.t.clock.advance(quoteDetails::failedMs - 1);
    QCOMPARE(panelsNamed(f.t, quoteDetails::failedPanel).size(), 1);
    f.t.clock.advance(1);
    QCOMPARE(panelsNamed(f.t, quoteDetails::failedPanel).size(), 0);
    // Nothing is retried; the broker can press again.
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    // The clock has already run past the panel's whole life with one request counted, so the
    // second one counted below comes from this press.
    f.screen->tap(control);
    QCOMPARE(f.t.transport.count(), std::size_t(2));
}

// A busy shop is asked once more after the wait it names; a second busy answer is told.
void QuoteDetailsTest::busyShopIsAskedOnceMore()
{
    Fixture f;
    f.open(587);
    f.screen->tap(QStringLiteral("orderBtn"));
    // The last argument is the wait in seconds: nothing new is sent after 1999 ms, and the repeat
    // goes out at 2000. The animation stays on during the wait because the order is still under
    // way.
    f.t.transport.fail(0, QStringLiteral("busy"), 503, 2);
    QVERIFY(f.loading());
    f.t.clock.advance(1999);
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    f.t.clock.advance(1);
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    // The repeat carries the same fields as the first attempt, so the shop gets the same order and
    // not a newly built one.
    QCOMPARE(f.fields(1), f.fields(0));
    f.t.transport.fail(1, QStringLiteral("busy"), 503, 2);
    QVERIFY(!f.loading());
    QList<MessagePanel*> shown = panelsNamed(f.t, quoteDetails::failedPanel);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->text(), QStringLiteral("The shop is busy. Please try again in a moment."));
    // Five times the wait that was named, to show that the second busy answer does not start
    // another round.
    f.t.clock.advance(10000);
    QCOMPARE(f.t.transport.count(), std::size_t(2));
}

// A second press before the first reply is not swallowed: both orders are sent, and each reply
// brings its own confirmation. The animation belongs to both and goes off only when the last open
// request has ended.
void QuoteDetailsTest::eachPressSendsItsOwn()
{
    Fixture f;
    f.open(587);
    f.screen->tap(QStringLiteral("orderBtn"));
    f.screen->tap(QStringLiteral("orderBtn"));
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    f.t.transport.complete(0, "Success");
    // The other still runs.
    QVERIFY(f.loading());
    f.t.transport.complete(1, "Success");
    QVERIFY(!f.loading());
    // Both panels have the same name and are on screen together, as the clock has not moved since
    // the replies.
    QCOMPARE(panelsNamed(f.t, quoteDetails::orderedPanel).size(), 2);
}

void QuoteDetailsTest::backRemovesTheScreen()
{
    Fixture f;
    f.open(587);
    // The spy has to be in place before the tap, as it records only the signals sent after it is
    // attached.
    QSignalSpy closing(f.screen, &Screen::closeRequested);
    QVERIFY(f.screen->tap(QStringLiteral("backBtn")));
    QCOMPARE(closing.size(), 1);
    // The screen object can still be reached here, but its send button no longer has a handler, so
    // a late press cannot send a quote from a closed screen.
    QVERIFY(!f.screen->hasHandler(QStringLiteral("invoiceBtn"), Screen::Event::Release));
}

QTEST_MAIN(QuoteDetailsTest)
#include "tst_quotedetails.moc"
