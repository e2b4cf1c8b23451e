// The quote history list as a finger uses it, on the manual clock: opened from the start
// screen's quotes button, one listing request per opening with the account's credentials, the
// entries in their order, the swipe hint once per installation, the failure panel, tap versus
// drag, the list following the finger, its limits, flicks and the limit test after a release.
#include "account/accountrecord.h"
#include "account/logininfo.h"
#include "account/reginitial.h"
#include "account/regwindow.h"
#include "app/startscreen/startscreen.h"
#include "history/listscrolling.h"
#include "history/quotedetails.h"
#include "history/yourquotes.h"
#include "service/messagepanel.h"
#include "store/storenames.h"
#include "support/formfields.h"
#include "support/testcontext.h"

#include <QtTest>
#include <cmath>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QString broker = QStringLiteral("ann@print.example");
const QString password = QStringLiteral("Zq7-unique-Pa55word");
constexpr double top = listscroll::topLimit;

void dropDeleted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The listing of quotes 1000 to 1000 + count - 1 as the shop sends it: one JSON string, each
// record of 18 fields followed by "~~~".
QByteArray listing(int count)
{
    QByteArray text = "[\"";
    for (int i = 0; i < count; ++i) {
        QByteArrayList fields(18);
        fields[0] = QByteArray::number(1000 + i);
        fields[1] = "Flat Sheet";
        fields[17] = "c" + QByteArray::number(i) + "@customer.example";
        text += fields.join("---") + "~~~";
    }
    return text + "\"]";
}

QList<MessagePanel*> panelsNamed(TestContext& t, const QString& name)
{
    QList<MessagePanel*> out;
    for (QObject* o : t->screens().overlays())
        if (auto* p = qobject_cast<MessagePanel*>(o); p && p->name() == name)
            out << p;
    return out;
}

struct Fixture
{
    explicit Fixture(bool signedIn = true)
    {
        Store email = t->stores().open(emailSettingsStore);
        email.set(yourEmailKey, broker);
        email.commit();
        if (signedIn)
            t.credentials.write(accountPasswordKey, password);
    }
    yourQuotes* open()
    {
        t.transport.clear();
        screen = t->screens().open<yourQuotes>(t.context());
        return screen;
    }
    // The screen opened and its listing answered.
    yourQuotes* openWith(const QByteArray& reply)
    {
        open();
        t.transport.complete(0, reply);
        return screen;
    }
    void close()
    {
        screen->click(QStringLiteral("backBtn"));
        t->screens().remove(screen);
        dropDeleted();
        screen = nullptr;
    }
    QString hintState() { return panelsNamed(t, yourQuotes::hintPanel).isEmpty() ? "none" : "shown"; }
    // What shows in the list's place: "entries", "empty" (the empty-list text), "failed" (what
    // failed and the control to ask again), or "nothing" while the listing is asked for.
    QString shown() const
    {
        const bool failed = screen->at(yourQuotes::loadFailedText).isVisible();
        if (failed != screen->at(yourQuotes::retryBtn).isVisible()
            || failed != screen->at(yourQuotes::failureReasonText).isVisible())
            return "inconsistent";
        const bool empty = screen->at(yourQuotes::noQuotesText).isVisible();
        const bool entries = screen->at(QStringLiteral("firstBox")).isVisible();
        if (int(failed) + int(empty) + int(entries) > 1)
            return "mixed";
        return failed ? "failed" : empty ? "empty" : entries ? "entries" : "nothing";
    }
    regWindow* signInDialog() const
    {
        for (Screen* p : screen->popups())
            if (auto* dialog = qobject_cast<regWindow*>(p))
                return dialog;
        return nullptr;
    }
    // Signs in on the dialog over the list as a finger does, the service taking the password.
    void signIn()
    {
        regWindow* dialog = signInDialog();
        QVERIFY(dialog);
        dialog->welcome()->tap(QStringLiteral("contBtn"));
        logInInfo& logIn = *dialog->logIn();
        logIn.tap(QStringLiteral("emailText"));
        logIn.typeText(QStringLiteral("emailText"), broker);
        logIn.tap(QStringLiteral("passwordText"));
        logIn.typeText(QStringLiteral("passwordText"), password);
        logIn.tap(QStringLiteral("logInBtn"));
        QCOMPARE(t.transport.request(t.transport.count() - 1).url.path(), QStringLiteral("/customerAuth.php"));
        t.transport.complete(t.transport.count() - 1,
                             R"(["0---Print Co---1 Main St---Springfield---IL---USA---62701---555 0100---x---Ann Example"])");
        // The dialog closes once its confirmation has faded.
        t.clock.advance(3000);
        dropDeleted();
        QVERIFY(!signInDialog());
    }

    TestContext t;
    yourQuotes* screen = nullptr;
};

}  // namespace

class YourQuotesTest : public QObject
{
    Q_OBJECT
private slots:
    void quotesButtonOpensTheList();
    void quotesButtonWithoutPasswordOpensSignIn();
    void backRemovesTheList();
    void oneRequestPerOpening();
    void entries_data();
    void entries();
    void replyAfterLeavingFillsTheRecords();
    void swipeHintOncePerInstallation();
    void fiveQuotesShowNoHint();
    void failedListingShowsItsPanel();
    void failedListingSaysWhyAndAsksAgain_data();
    void failedListingSaysWhyAndAsksAgain();
    void busyShopIsAskedOnceMoreAfterItsWait();
    void signInFromTheListAsksAgain_data();
    void signInFromTheListAsksAgain();
    void tapVersusDrag_data();
    void tapVersusDrag();
    void releaseOffTheEntriesOpensNothing();
    void touchOnAListPastALimit_data();
    void touchOnAListPastALimit();
    void followsTheFingerAtMost25AMove();
    void pulledPastTheTopEndsTheDrag();
    void flicks_data();
    void flicks();
    void limitTestAfterARelease();
    void flickPastTheEndStaysUntilTheNextTouch();
    void newTouchStopsTheGlide();
};

void YourQuotesTest::quotesButtonOpensTheList()
{
    Fixture f;
    auto* start = f.t->screens().open<StartScreen>(f.t.context());
    f.t.transport.clear();
    QVERIFY(start->tap(QStringLiteral("quotesBtn")));
    auto* list = qobject_cast<yourQuotes*>(f.t->screens().top());
    QVERIFY(list);
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    QCOMPARE(f.t.transport.request(0).url.path(), QStringLiteral("/") + yourQuotes::listingPath);
}

void YourQuotesTest::quotesButtonWithoutPasswordOpensSignIn()
{
    Fixture f(false);
    auto* start = f.t->screens().open<StartScreen>(f.t.context());
    f.t.transport.clear();
    start->tap(QStringLiteral("quotesBtn"));
    QCOMPARE(f.t->screens().top(), start);
    QVERIFY(f.t->screens().find<yourQuotes>() == nullptr);
    bool dialog = false;
    for (Screen* p : start->popups())
        dialog = dialog || qobject_cast<regWindow*>(p);
    QVERIFY(dialog);
    QCOMPARE(f.t.transport.count(), std::size_t(0));
}

void YourQuotesTest::backRemovesTheList()
{
    Fixture f;
    auto* start = f.t->screens().open<StartScreen>(f.t.context());
    start->tap(QStringLiteral("quotesBtn"));
    auto* list = f.t->screens().find<yourQuotes>();
    QVERIFY(list);
    QVERIFY(list->click(QStringLiteral("backBtn")));
    dropDeleted();
    QVERIFY(f.t->screens().find<yourQuotes>() == nullptr);
    QCOMPARE(f.t->screens().top(), start);
}

void YourQuotesTest::oneRequestPerOpening()
{
    Fixture f;
    f.openWith(listing(3));
    QCOMPARE(f.t->quoteHistory().quotesArray.size(), 3);
    f.close();
    f.open();
    // Nothing is kept between visits: the records go when the list is built again.
    QVERIFY(f.t->quoteHistory().quotesArray.isEmpty());
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    const auto fields = test::formMapOf(f.t.transport.request(0).body);
    QCOMPARE(fields.value(QStringLiteral("emailToCheck")), broker);
    QCOMPARE(fields.value(QStringLiteral("passToCheck")), password);
    QVERIFY(f.t.transport.request(0).method == Request::Method::Post);
    QVERIFY(f.t.transport.request(0).url.query().toLongLong() > 0);
}

void YourQuotesTest::entries_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("shown");  // quote numbers, first entry first

    QTest::newRow("one stored quote") << listing(1) << QStringList{"1000"};
    QTest::newRow("three, reversed") << listing(3) << QStringList{"1002", "1001", "1000"};
    QTest::newRow("empty array") << QByteArray("[]") << QStringList{};
    QTest::newRow("empty text") << QByteArray() << QStringList{};
    QTest::newRow("no separator") << QByteArray(R"(["1000---x"])") << QStringList{};
}

void YourQuotesTest::entries()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, shown);
    Fixture f;
    f.open();
    QVERIFY(!f.screen->at(QStringLiteral("firstBox")).isVisible());
    f.t.transport.complete(0, reply);
    QuoteListModel* model = f.screen->entries();
    QCOMPARE(model->rowCount(), int(shown.size()));
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(model->quoteNum(i), shown.at(i));
        QCOMPARE(model->custEmail(i), QStringLiteral("c%1@customer.example").arg(shown.at(i).toInt() - 1000));
    }
    QCOMPARE(f.screen->at(QStringLiteral("firstBox")).isVisible(), !shown.isEmpty());
    if (!shown.isEmpty()) {
        QCOMPARE(f.screen->at(QStringLiteral("block")).height(), 100.0 * double(shown.size() - 1));
        QCOMPARE(f.screen->listHeight(), 100.0 * double(shown.size()));
    }
    QVERIFY(panelsNamed(f.t, yourQuotes::failedPanel).isEmpty());
}

void YourQuotesTest::replyAfterLeavingFillsTheRecords()
{
    Fixture f;
    f.open();
    f.t->screens().remove(f.screen);
    dropDeleted();
    f.t.transport.complete(0, listing(2));
    QCOMPARE(f.t->quoteHistory().quotesArray.size(), 2);
    QCOMPARE(f.t->quoteHistory().quotesArray.first().value(0), QStringLiteral("1001"));
}

void YourQuotesTest::swipeHintOncePerInstallation()
{
    Fixture f;
    f.openWith(listing(6));
    const QList<MessagePanel*> hints = panelsNamed(f.t, yourQuotes::hintPanel);
    QCOMPARE(hints.size(), 1);
    QCOMPARE(hints.first()->timing(), MessagePanel::Timing::ShortFade);
    QVERIFY(isText(f.t->stores().open(installLogStore).get(yourQuotes::hintShownKey), u"Yes"));
    f.t.clock.advance(1699);
    QCOMPARE(f.hintState(), QStringLiteral("shown"));
    f.t.clock.advance(1);
    QCOMPARE(f.hintState(), QStringLiteral("none"));

    f.close();
    f.openWith(listing(7));
    QCOMPARE(f.hintState(), QStringLiteral("none"));
    // The next start of the app remembers it too.
    f.close();
    f.t.reopen();
    f.openWith(listing(8));
    QCOMPARE(f.hintState(), QStringLiteral("none"));
}

void YourQuotesTest::fiveQuotesShowNoHint()
{
    Fixture f;
    f.openWith(listing(5));
    QCOMPARE(f.hintState(), QStringLiteral("none"));
    QVERIFY(!f.t->stores().open(installLogStore).contains(yourQuotes::hintShownKey));
}

void YourQuotesTest::failedListingShowsItsPanel()
{
    Fixture f;
    f.open();
    f.t.transport.fail(0);
    QList<MessagePanel*> panels = panelsNamed(f.t, yourQuotes::failedPanel);
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels.first()->timing(), MessagePanel::Timing::Plain);
    QCOMPARE(f.screen->entries()->rowCount(), 0);
    QVERIFY(!f.screen->at(QStringLiteral("firstBox")).isVisible());
    f.t.clock.advance(2999);
    QCOMPARE(panelsNamed(f.t, yourQuotes::failedPanel).size(), 1);
    f.t.clock.advance(1);
    QCOMPARE(panelsNamed(f.t, yourQuotes::failedPanel).size(), 0);
    // No retry.
    f.t.clock.advance(10000);
    QCOMPARE(f.t.transport.count(), std::size_t(1));
}

void YourQuotesTest::failedListingSaysWhyAndAsksAgain_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");  // a part of what the screen says failed
    QTest::addColumn<QByteArray>("again");  // the reply to the second asking

    QTest::newRow("no answer") << 0 << "could not be reached" << listing(43);
    QTest::newRow("server error") << 500 << "could not be reached" << listing(43);
    QTest::newRow("busy, and busy again when asked once more") << 503 << "busy" << listing(43);
    QTest::newRow("too many tries") << 429 << "too many tries" << listing(43);
    QTest::newRow("refused") << 404 << "refused the request (status 404)" << listing(43);
    QTest::newRow("asked again, and no quotes") << 0 << "could not be reached" << QByteArray("[]");
}

// A listing that did not come back never reads as an empty list: the screen says it could not be
// loaded and why, and its control asks again.
void YourQuotesTest::failedListingSaysWhyAndAsksAgain()
{
    QFETCH(int, status);
    QFETCH(QString, reason);
    QFETCH(QByteArray, again);
    Fixture f;
    f.open();
    QCOMPARE(f.shown(), QStringLiteral("nothing"));
    f.t.transport.fail(0, QStringLiteral("failed"), status);
    // A busy shop is asked once more a second later, and answers busy again.
    std::size_t asked = 1;
    if (status == 503) {
        QCOMPARE(f.shown(), QStringLiteral("nothing"));
        f.t.clock.advance(1000);
        QCOMPARE(f.t.transport.count(), std::size_t(2));
        f.t.transport.fail(asked++, QStringLiteral("failed"), status);
    }
    QCOMPARE(f.shown(), QStringLiteral("failed"));
    QCOMPARE(f.screen->at(yourQuotes::loadFailedText).text(), QStringLiteral("Your quotes could not be loaded"));
    const QString said = f.screen->at(yourQuotes::failureReasonText).text();
    QVERIFY2(said.contains(reason, Qt::CaseInsensitive), qPrintable(said));
    QCOMPARE(f.screen->at(yourQuotes::retryBtn).text(), QStringLiteral("Try Again"));
    // Still so after the panel has gone.
    f.t.clock.advance(yourQuotes::failedMs + 1000);
    QCOMPARE(f.shown(), QStringLiteral("failed"));

    QVERIFY(f.screen->tap(yourQuotes::retryBtn));
    QCOMPARE(f.t.transport.count(), asked + 1);
    QCOMPARE(f.t.transport.request(asked).url.path(), QStringLiteral("/") + yourQuotes::listingPath);
    QCOMPARE(f.shown(), QStringLiteral("nothing"));
    f.t.transport.complete(asked, again);
    const bool entries = again != "[]";
    QCOMPARE(f.shown(), entries ? QStringLiteral("entries") : QStringLiteral("empty"));
    QCOMPARE(f.screen->entries()->rowCount(), entries ? 43 : 0);
    QVERIFY(!f.screen->tap(yourQuotes::retryBtn));
}

// A busy shop (503) is asked once more after the wait its answer names, on the clock, and the
// second answer is the listing: no failure is shown.
void YourQuotesTest::busyShopIsAskedOnceMoreAfterItsWait()
{
    Fixture f;
    f.open();
    f.t.transport.fail(0, QStringLiteral("busy"), 503, 3);
    f.t.clock.advance(2999);
    QCOMPARE(f.t.transport.count(), std::size_t(1));
    QCOMPARE(f.shown(), QStringLiteral("nothing"));
    f.t.clock.advance(1);
    QCOMPARE(f.t.transport.count(), std::size_t(2));
    QCOMPARE(f.t.transport.request(1).url.path(), QStringLiteral("/") + yourQuotes::listingPath);
    QCOMPARE(f.t.transport.request(1).body, f.t.transport.request(0).body);
    f.t.transport.complete(1, listing(3));
    QCOMPARE(f.shown(), QStringLiteral("entries"));
    QCOMPARE(f.screen->entries()->rowCount(), 3);
    QVERIFY(panelsNamed(f.t, yourQuotes::failedPanel).isEmpty());
}

void YourQuotesTest::signInFromTheListAsksAgain_data()
{
    QTest::addColumn<bool>("heldAtOpening");  // else no password is held when the list opens

    QTest::newRow("signed out by a refused password") << true;
    QTest::newRow("no password held") << false;
}

// The broker signs in from the list's dialog: the listing is asked again and shows the quotes. A
// cancelled dialog leaves the screen saying why, and its control opens the dialog again.
void YourQuotesTest::signInFromTheListAsksAgain()
{
    QFETCH(bool, heldAtOpening);
    Fixture f(heldAtOpening);
    f.open();
    if (heldAtOpening) {
        f.t.transport.fail(0, QStringLiteral("refused"), 401);
        QVERIFY(!f.t.credentials.contains(accountPasswordKey));
    } else {
        QCOMPARE(f.t.transport.count(), std::size_t(0));
    }
    QVERIFY(f.signInDialog());
    QCOMPARE(f.shown(), QStringLiteral("failed"));
    QCOMPARE(f.screen->at(yourQuotes::retryBtn).text(), QStringLiteral("Sign In"));
    QVERIFY(panelsNamed(f.t, yourQuotes::failedPanel).isEmpty());

    // Cancelled: nothing is asked, the screen still says why.
    const std::size_t before = f.t.transport.count();
    f.signInDialog()->welcome()->tap(QStringLiteral("cancelBtn"));
    dropDeleted();
    QVERIFY(!f.signInDialog());
    QCOMPARE(f.t.transport.count(), before);
    QCOMPARE(f.shown(), QStringLiteral("failed"));
    QVERIFY(f.screen->tap(yourQuotes::retryBtn));
    QCOMPARE(f.t.transport.count(), before);

    f.signIn();
    if (QTest::currentTestFailed())
        return;
    const auto& last = f.t.transport.request(f.t.transport.count() - 1);
    QCOMPARE(last.url.path(), QStringLiteral("/") + yourQuotes::listingPath);
    QCOMPARE(test::formMapOf(last.body).value(QStringLiteral("passToCheck")), password);
    f.t.transport.complete(f.t.transport.count() - 1, listing(43));
    QCOMPARE(f.shown(), QStringLiteral("entries"));
    QCOMPARE(f.screen->entries()->rowCount(), 43);
}

void YourQuotesTest::tapVersusDrag_data()
{
    QTest::addColumn<QList<double>>("moves");
    QTest::addColumn<int>("taps");
    QTest::addColumn<bool>("opens");

    QTest::newRow("no movement") << QList<double>{} << 1 << true;
    QTest::newRow("moved 1.9") << QList<double>{401.9} << 1 << true;
    QTest::newRow("moved back within reach") << QList<double>{380, 398.5} << 1 << true;
    QTest::newRow("moved 2") << QList<double>{402} << 1 << false;
    QTest::newRow("moved 2 up") << QList<double>{398} << 1 << false;
    // The second tap lands while the first one's details are shown: still one details screen.
    QTest::newRow("tapped twice") << QList<double>{} << 2 << true;
}

void YourQuotesTest::tapVersusDrag()
{
    QFETCH(QList<double>, moves);
    QFETCH(int, taps);
    QFETCH(bool, opens);
    Fixture f;
    f.openWith(listing(10));
    for (int tap = 0; tap < taps; ++tap) {
        f.screen->touchDown(400);
        for (double y : moves) {
            f.t.clock.advance(300);
            f.screen->touchMove(y);
        }
        f.t.clock.advance(300);
        f.screen->touchUp(moves.isEmpty() ? 400 : moves.last(), 1 + tap);
    }
    QCOMPARE(f.screen->details() != nullptr, opens);
    int detailsScreens = 0;
    for (Screen* s : f.t->screens().screens())
        detailsScreens += qobject_cast<quoteDetails*>(s) ? 1 : 0;
    QCOMPARE(detailsScreens, opens ? 1 : 0);
    if (opens) {
        QCOMPARE(f.t->screens().top(), f.screen->details());
        // The second entry: the list shows the newest first.
        QCOMPARE(f.screen->details()->at(QStringLiteral("quoteNum")).text(), QStringLiteral("Quote# 1008"));
        f.screen->details()->tap(QStringLiteral("backBtn"));
        dropDeleted();
        QCOMPARE(f.t->screens().top(), f.screen);
        QVERIFY(!f.screen->details());
    }
}

void YourQuotesTest::releaseOffTheEntriesOpensNothing()
{
    Fixture f;
    f.openWith(listing(3));
    f.screen->touchDown(400);
    f.screen->touchUp(400, -1);
    QVERIFY(!f.screen->details());
    // An entry past the end of the list is none either.
    f.screen->touchDown(400);
    f.screen->touchUp(400, 3);
    QVERIFY(!f.screen->details());
}

void YourQuotesTest::touchOnAListPastALimit_data()
{
    QTest::addColumn<bool>("pastTheTop");      // else past the end
    QTest::addColumn<QList<double>>("moves");  // from the touch down
    QTest::addColumn<bool>("opens");

    QTest::newRow("past the top during spring-back, first move of 1") << true << QList<double>{1} << true;
    QTest::newRow("past the top during spring-back, first move of 10") << true << QList<double>{10} << false;
    QTest::newRow("past the top during spring-back, 1 then 160 on") << true << QList<double>{1, 161} << false;
    QTest::newRow("past the end after a flick, first move of 1") << false << QList<double>{-1} << true;
    QTest::newRow("past the end after a flick, first move of 10") << false << QList<double>{-10} << false;
    QTest::newRow("past the end after a flick, 1 then 160 on") << false << QList<double>{-1, -161} << false;
}

// A touch on a list left past a limit: its first move ends the drag and puts the list on the
// limit; the finger's travel still decides whether the release opens the entry under it.
void YourQuotesTest::touchOnAListPastALimit()
{
    QFETCH(bool, pastTheTop);
    QFETCH(QList<double>, moves);
    QFETCH(bool, opens);
    Fixture f;
    f.openWith(listing(10));
    const double end = f.screen->endLimit();
    if (pastTheTop) {
        // A fast flick down from the top, caught while the limit test glides it back.
        f.screen->touchDown(300);
        f.t.clock.advance(10);
        f.screen->touchMove(320);
        f.t.clock.advance(10);
        f.screen->touchUp(320, -1);
        f.t.clock.advance(300);
        QVERIFY(f.screen->listY() > top + 50);
    } else {
        // Slowly up to 400 before the end, then a flick up that glides 200 past it.
        f.screen->touchDown(800);
        for (int i = 1; i <= 20; ++i) {
            f.t.clock.advance(100);
            f.screen->touchMove(800 - 25 * i);
        }
        f.t.clock.advance(2000);
        f.screen->touchUp(300, -1);
        f.screen->touchDown(500);
        f.t.clock.advance(10);
        f.screen->touchMove(490);
        f.t.clock.advance(10);
        f.screen->touchUp(490, -1);
        f.t.clock.advance(2000);
        QVERIFY(f.screen->listY() < end - 100);
    }

    f.screen->touchDown(400);
    for (double m : moves) {
        f.t.clock.advance(100);
        f.screen->touchMove(400 + m);
    }
    QVERIFY(!f.screen->dragging());
    QCOMPARE(f.screen->listY(), pastTheTop ? top : end);
    f.t.clock.advance(100);
    f.screen->touchUp(400 + moves.last(), 0);
    QCOMPARE(f.screen->details() != nullptr, opens);
}

void YourQuotesTest::followsTheFingerAtMost25AMove()
{
    Fixture f;
    f.openWith(listing(10));
    QCOMPARE(f.screen->listY(), top);
    f.screen->touchDown(500.7);
    QCOMPARE(f.screen->origYCord(), 500);
    f.t.clock.advance(100);
    f.screen->touchMove(490.9);  // 490 - 500
    QCOMPARE(f.screen->listY(), top - 10);
    f.t.clock.advance(100);
    f.screen->touchMove(300);  // capped
    QCOMPARE(f.screen->listY(), top - 35);
    QCOMPARE(f.screen->origYCord(), 300);
    QCOMPARE(f.screen->newYMove(), 300.0);
    QCOMPARE(f.screen->intYMove(), 500.7);
    f.t.clock.advance(100);
    f.screen->touchMove(310);
    QCOMPARE(f.screen->listY(), top - 25);
}

void YourQuotesTest::pulledPastTheTopEndsTheDrag()
{
    Fixture f;
    f.openWith(listing(10));
    f.screen->touchDown(300);
    f.t.clock.advance(500);
    f.screen->touchMove(320);
    QCOMPARE(f.screen->listY(), top + 20);
    f.t.clock.advance(500);
    f.screen->touchMove(330);  // slowly: no flick
    QVERIFY(!f.screen->dragging());
    QCOMPARE(f.screen->listY(), top);
    // The finger goes on moving, but the drag has ended.
    f.screen->touchMove(360);
    QCOMPARE(f.screen->listY(), top);
    f.t.clock.advance(1000);
    QCOMPARE(f.screen->listY(), top);
}

void YourQuotesTest::flicks_data()
{
    QTest::addColumn<double>("to");       // the finger's end, from 500, in 20 ms
    QTest::addColumn<double>("glide");
    QTest::addColumn<int>("seenAt");      // ms after the release at which the glide still runs; 0: not looked at

    // Thirty entries, dragged to the middle first so that no glide meets a limit.
    QTest::newRow("still") << 500.0 << 0.0 << 0;
    QTest::newRow("slow: 20 units a second") << 500.4 << 0.0 << 0;
    QTest::newRow("60 down") << 501.0 << 60.0 << 0;   // 50 a second
    QTest::newRow("60 up") << 499.0 << -60.0 << 0;
    QTest::newRow("200 down") << 502.0 << 200.0 << 0;  // 100 a second
    QTest::newRow("200 up") << 498.0 << -200.0 << 0;
    QTest::newRow("600 down") << 504.0 << 600.0 << 0;  // 200 a second
    QTest::newRow("600 up") << 490.0 << -600.0 << 0;
    // The glide lasts 0.7 s: 50 ms before, it has not arrived.
    QTest::newRow("600 up, still gliding at 0.65 s") << 490.0 << -600.0 << 650;
}

void YourQuotesTest::flicks()
{
    QFETCH(double, to);
    QFETCH(double, glide);
    QFETCH(int, seenAt);
    Fixture f;
    f.openWith(listing(30));
    // Slow moves put the list well inside its limits.
    f.screen->touchDown(900);
    for (int i = 1; i <= 40; ++i) {
        f.t.clock.advance(100);
        f.screen->touchMove(900 - 25 * i);
    }
    // Released long after the last move: too slow for a flick.
    f.t.clock.advance(2000);
    f.screen->touchUp(-100);
    f.t.clock.advance(1000);
    const double rest = top - 1000;
    QCOMPARE(f.screen->listY(), rest);

    f.screen->touchDown(500);
    f.t.clock.advance(20);
    f.screen->touchUp(to, -1);
    if (seenAt > 0) {
        f.t.clock.advance(seenAt);
        QVERIFY(f.screen->listY() != rest + glide);
        QVERIFY(f.t->glides().isGliding(&f.screen->at(QStringLiteral("quoteBtns")), "y"));
        f.t.clock.advance(700 - seenAt);
        QCOMPARE(f.screen->listY(), rest + glide);
        return;
    }
    f.t.clock.advance(350);
    if (glide != 0)
        QVERIFY(std::abs(f.screen->listY() - rest) > 0.9 * std::abs(glide) && f.screen->listY() != rest + glide);
    f.t.clock.advance(650);
    QCOMPARE(f.screen->listY(), rest + glide);
    f.t.clock.advance(1000);
    QCOMPARE(f.screen->listY(), rest + glide);
}

void YourQuotesTest::limitTestAfterARelease()
{
    Fixture f;
    f.openWith(listing(3));
    // A fast flick down from the top: 600 units down, brought back by the test 100 ms later.
    f.screen->touchDown(300);
    f.t.clock.advance(10);
    f.screen->touchMove(320);
    f.t.clock.advance(10);
    f.screen->touchUp(320, -1);
    f.t.clock.advance(99);
    const double at99 = f.screen->listY();
    QVERIFY(at99 > top + 20);
    f.t.clock.advance(900);
    QCOMPARE(f.screen->listY(), top);
    f.t.clock.advance(2000);
    QCOMPARE(f.screen->listY(), top);
}

void YourQuotesTest::flickPastTheEndStaysUntilTheNextTouch()
{
    Fixture f;
    f.openWith(listing(10));
    const double end = f.screen->endLimit();
    QCOMPARE(end, top - 900);
    // Slowly up by 500: 400 before the end, then a fast flick up by 600.
    f.screen->touchDown(800);
    for (int i = 1; i <= 20; ++i) {
        f.t.clock.advance(100);
        f.screen->touchMove(800 - 25 * i);
    }
    f.t.clock.advance(2000);
    f.screen->touchUp(300, -1);
    f.t.clock.advance(1000);
    QCOMPARE(f.screen->listY(), top - 500);

    f.screen->touchDown(500);
    f.t.clock.advance(10);
    f.screen->touchMove(490);
    f.t.clock.advance(10);
    f.screen->touchUp(490, -1);
    // At the test the flick is still within the limits; it ends past the end, and stays there.
    f.t.clock.advance(100);
    QVERIFY(f.screen->listY() > end);
    f.t.clock.advance(2000);
    QCOMPARE(f.screen->listY(), top - 510 - 600);
    QVERIFY(f.screen->listY() < end);

    // The next touch's first move ends that drag and puts the list on the end limit.
    f.screen->touchDown(400);
    f.t.clock.advance(100);
    f.screen->touchMove(401);
    QVERIFY(!f.screen->dragging());
    QCOMPARE(f.screen->listY(), end);
    f.t.clock.advance(2000);
    QCOMPARE(f.screen->listY(), end);
}

void YourQuotesTest::newTouchStopsTheGlide()
{
    Fixture f;
    f.openWith(listing(30));
    f.screen->touchDown(500);
    f.t.clock.advance(10);
    f.screen->touchMove(490);
    f.t.clock.advance(10);
    f.screen->touchUp(490, -1);
    f.t.clock.advance(200);
    const double held = f.screen->listY();
    QVERIFY(held < top - 10 && held > top - 610);
    f.screen->touchDown(400);
    f.t.clock.advance(1000);
    QCOMPARE(f.screen->listY(), held);
}

QTEST_MAIN(YourQuotesTest)
#include "tst_yourquotes.moc"
