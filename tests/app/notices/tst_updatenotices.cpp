// The notice check on the 30 s poll, driven as the root view drives it: a repeating timer on the
// manual clock whose every tick runs the check, replies completed or failed by the test.
#include "app/notices/notificationwindow.h"
#include "app/notices/updatenotices.h"
#include "platform/timer.h"
#include "support/testcontext.h"

#include <QPointer>
#include <QtTest>
#include <memory>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// Both the timer's interval and the step by which the tests move the clock, so one step from a
// fresh start gives exactly one tick.
constexpr qint64 pollMs = 30000;

// Member order matters: the timer is built on the clock in t, and the notices are built on both,
// so they come last and are destroyed first.
struct Rig
{
    TestContext t;
    Timer poll{t.clock, pollMs, Timer::Mode::Repeating};
    std::unique_ptr<UpdateNotices> notices = std::make_unique<UpdateNotices>(t.context(), poll);

    Rig()
    {
        // Each tick goes through the notices pointer, so a test that resets it must not let the
        // clock reach another tick.
        poll.setOnTick([this] { notices->check(); });
        poll.start();
    }
    Store settings() { return t->stores().open(QStringLiteral("FRSettings")); }
    QString lastSeen() { return toText(settings().get(QStringLiteral("notifNumber"))); }
    // Plays the part of an earlier session. Call it before the reply is completed, or that reply
    // counts as the first one ever.
    void setLastSeen(const QString& number) { settings().set(QStringLiteral("notifNumber"), number); }
    std::size_t overlays() { return t->screens().overlays().size(); }
    // Runs the clock to the next tick; the check must send exactly one request.
    std::size_t nextCheck()
    {
        // Requests are numbered from 0, so the count before the tick is also the index of the
        // request the tick sends. With one request already sent, the new one is number 1.
        const std::size_t before = t.transport.count();
        t.clock.advance(pollMs);
        // QCOMPARE returns without a value and cannot be used in a function that returns one, so a
        // wrong count ends the whole run here.
        if (t.transport.count() != before + 1)
            qFatal("expected one notice request at the tick");
        return before;
    }
    // A deferred delete waits for an event loop, and none runs between the steps of a test, so the
    // pending ones are delivered by hand.
    void dropDeleted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

}  // namespace

// The tests follow one check through its possible ends. A tick stops the poll and sends a request;
// the reply is then stored silently, shown in a window or ignored, or the request fails. The poll
// starts again at once, except after a window opens, when it waits for the closing. The stored
// notifNumber decides which end a reply leads to.
class UpdateNoticesTest : public QObject
{
    Q_OBJECT
private slots:
    void firstReplyIsStoredSilently();
    void newerNumberShowsOnce_data();
    void newerNumberShowsOnce();
    void closingRestartsThePoll();
    void shortRepliesGiveEmptyTexts();
    void replyWithoutANumberIsIgnored_data();
    void replyWithoutANumberIsIgnored();
    void failuresRestartThePollSilently();
    void requestThatNeverCompletesStopsThePoll();
    void onlyOneWindowAtATime();
    void replyAfterTheCheckIsGoneIsIgnored();
};

void UpdateNoticesTest::firstReplyIsStoredSilently()
{
    Rig r;
    // One millisecond short of the interval: starting the poll must not itself send a request.
    r.t.clock.advance(pollMs - 1);
    QCOMPARE(r.t.transport.count(), 0u);
    r.t.clock.advance(1);
    QCOMPARE(r.t.transport.count(), 1u);
    const Request& sent = r.t.transport.request(0);
    QCOMPARE(sent.method, Request::Method::Get);
    // The query is the clock's time at sending. The manual clock has not moved since the tick, so
    // the same number can be read here.
    QCOMPARE(sent.url.toString(), r.t->configuration().serviceBaseUrl.toString() + "readNotification.php?"
                                      + QString::number(r.t.clock.epochMs()));
    QVERIFY(!r.poll.isActive());

    // With no number stored there is nothing to compare with, so 3 becomes the starting point and
    // no window opens.
    r.t.transport.complete(0, "3,Prices,New prices from Monday");
    QCOMPARE(r.lastSeen(), QStringLiteral("3"));
    QCOMPARE(r.overlays(), 0u);
    QVERIFY(r.poll.isActive());
    r.t.reopen();  // committed: the next start knows it
    QCOMPARE(toText(r.t->stores().open("FRSettings").get("notifNumber")), QStringLiteral("3"));
}

void UpdateNoticesTest::newerNumberShowsOnce_data()
{
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("shown");
    QTest::newRow("3 then 4") << "3" << QByteArray("4,Update,Get it now") << true;
    QTest::newRow("9 then 10") << "9" << QByteArray("10,Update,Get it now") << true;
    QTest::newRow("10 then 9") << "10" << QByteArray("9,Update,Get it now") << false;
    QTest::newRow("equal") << "4" << QByteArray("4,Update,Get it now") << false;
    QTest::newRow("text, newer") << "1.5" << QByteArray("10,Update,Get it now") << true;
    // The letter b makes this a text comparison, and 5 (0x35) sorts below b (0x62), so the notice
    // counts as old.
    QTest::newRow("text seen, compared as text") << "b" << QByteArray("5,Update,Get it now") << false;
}

void UpdateNoticesTest::newerNumberShowsOnce()
{
    QFETCH(QString, seen);
    QFETCH(QByteArray, reply);
    QFETCH(bool, shown);
    Rig r;
    r.setLastSeen(seen);
    const QString number = QString::fromUtf8(reply).section(',', 0, 0);

    r.t.transport.complete(r.nextCheck(), reply);
    QCOMPARE(r.overlays(), shown ? 1u : 0u);
    // The window is still open here, so the number is stored when the notice is shown, not when it
    // is closed.
    QCOMPARE(r.lastSeen(), shown ? number : seen);
    QCOMPARE(r.poll.isActive(), !shown);
    if (shown) {
        QCOMPARE(r.t->screens().overlays().front(), r.notices->window());
        QVERIFY(r.notices->window()->tap("closeBtn"));
        r.dropDeleted();
    }
    // The same reply again: already seen.
    r.t.transport.complete(r.nextCheck(), reply);
    QCOMPARE(r.overlays(), 0u);
    QVERIFY(r.poll.isActive());
}

void UpdateNoticesTest::closingRestartsThePoll()
{
    Rig r;
    r.setLastSeen("3");
    r.t.transport.complete(r.nextCheck(), "4,Price update,New prices<br>from Monday\r\nSee you");
    notificationWindow* window = r.notices->window();
    QVERIFY(window);
    QCOMPARE(window->className(), QStringLiteral("notificationWindow"));
    QCOMPARE(window->at("headingText").text(), QStringLiteral("Price update"));
    // The br tag sent by the service stays, the carriage return becomes another, and the line feed
    // shows as a backslash and n.
    QCOMPARE(window->at("bodyText").text(), QStringLiteral("New prices<br>from Monday<br>\\nSee you"));

    // While the notice is up nothing is asked, however long it stays.
    r.t.clock.advance(10 * pollMs + 12345);
    // The clock moved 312345 ms, enough for ten ticks had the poll been running.
    QCOMPARE(r.t.transport.count(), 1u);

    // The tracking pointer turns null when the window is destroyed, which a plain pointer could
    // not show.
    QPointer<notificationWindow> guard(window);
    QVERIFY(window->tap("closeBtn"));
    // The notices let go of the window at the tap, while the window object itself lives until its
    // deferred delete is delivered.
    QVERIFY(!r.notices->window());
    r.dropDeleted();
    QVERIFY(!guard);
    QCOMPARE(r.overlays(), 0u);
    QVERIFY(r.poll.isActive());
    // The poll counts anew from the closing.
    r.t.clock.advance(pollMs - 1);
    // The window closed at 342345 ms. Had the old 30 s rhythm carried on, a tick would have come
    // at 360000, only 17655 ms later, and this count would be 2.
    QCOMPARE(r.t.transport.count(), 1u);
    r.t.clock.advance(1);
    QCOMPARE(r.t.transport.count(), 2u);
}

void UpdateNoticesTest::shortRepliesGiveEmptyTexts()
{
    Rig r;
    r.setLastSeen("4");
    // The reply has a number and nothing else. That is enough to count as newer than 4, so the
    // window opens with both texts empty.
    r.t.transport.complete(r.nextCheck(), "5");
    QVERIFY(r.notices->window());
    QCOMPARE(r.notices->window()->at("headingText").text(), QString());
    QCOMPARE(r.notices->window()->at("bodyText").text(), QString());
    QCOMPARE(r.lastSeen(), QStringLiteral("5"));
}

void UpdateNoticesTest::replyWithoutANumberIsIgnored_data()
{
    QTest::addColumn<QString>("seen");  // empty: nothing seen yet
    QTest::addColumn<QByteArray>("reply");
    // There is no comma, so the whole page is the first field. Compared as text it would beat 4,
    // because the opening angle bracket (0x3C) sorts above 4 (0x34); only the whole-number test
    // keeps it out.
    const QByteArray warningPage = "<br />\n<b>Warning</b>:  mysqli_connect(): Too many connections in <b>/srv/x.php</b>";
    QTest::newRow("warning page after 4") << "4" << warningPage;
    QTest::newRow("warning page first") << "" << warningPage;
    QTest::newRow("empty reply after 4") << "4" << QByteArray();
    QTest::newRow("signed number after 4") << "4" << QByteArray("+5,Update,Get it now");
    // As text, 1.5 is above its own prefix 1, so here too the comparison alone would show the
    // notice.
    QTest::newRow("decimal after 1") << "1" << QByteArray("1.5,Update,Get it now");
}

// Nothing shown and nothing stored; the next real notice still counts as newer.
void UpdateNoticesTest::replyWithoutANumberIsIgnored()
{
    QFETCH(QString, seen);
    QFETCH(QByteArray, reply);
    Rig r;
    if (!seen.isEmpty())
        r.setLastSeen(seen);
    r.t.transport.complete(r.nextCheck(), reply);
    QCOMPARE(r.overlays(), 0u);
    QVERIFY(r.poll.isActive());
    // Asks for the key itself, since a missing number and a stored empty one would both read as
    // empty text.
    QCOMPARE(r.settings().contains(QStringLiteral("notifNumber")), !seen.isEmpty());
    // With nothing seen, the next good reply would be stored silently, so the window expected
    // below would not open.
    if (seen.isEmpty())
        return;
    QCOMPARE(r.lastSeen(), seen);
    r.t.transport.complete(r.nextCheck(), "5,Update,Get it now");
    QCOMPARE(r.overlays(), 1u);
    QCOMPARE(r.lastSeen(), QStringLiteral("5"));
}

void UpdateNoticesTest::failuresRestartThePollSilently()
{
    Rig r;
    r.setLastSeen("3");
    // Five minutes of a service that is down: one check every 30 s, nothing shown.
    for (int i = 0; i < 10; ++i) {
        const std::size_t sent = r.nextCheck();
        QVERIFY(!r.poll.isActive());
        r.t.transport.fail(sent);
        QVERIFY(r.poll.isActive());
        QCOMPARE(r.overlays(), 0u);
    }
    // Each failure restarts the poll at the moment of its tick, so ten checks take exactly 300000
    // ms, with no growing delay between them.
    QCOMPARE(r.t.clock.elapsedMs(), 10 * pollMs);
    QCOMPARE(r.lastSeen(), QStringLiteral("3"));
    // And once it answers again, the notice comes through.
    r.t.transport.complete(r.nextCheck(), "4,Back,We are back");
    QCOMPARE(r.overlays(), 1u);
}

void UpdateNoticesTest::requestThatNeverCompletesStopsThePoll()
{
    Rig r;
    r.nextCheck();
    // An hour is 120 intervals. The check has no time limit of its own: it stays open and the poll
    // stays stopped until the request completes or fails.
    r.t.clock.advance(60 * 60 * 1000);
    QCOMPARE(r.t.transport.count(), 1u);
    QVERIFY(!r.poll.isActive());
    QVERIFY(r.notices->checking());
}

void UpdateNoticesTest::onlyOneWindowAtATime()
{
    Rig r;
    r.setLastSeen("3");
    // A stray second tick while a check runs sends nothing more.
    const std::size_t sent = r.nextCheck();
    // Called directly because the stopped poll cannot tick: the check itself has to refuse a
    // second run.
    r.notices->check();
    QCOMPARE(r.t.transport.count(), 1u);
    r.t.transport.complete(sent, "4,One,First");
    // Nor while a notice is shown.
    r.notices->check();
    QCOMPARE(r.t.transport.count(), 1u);
    QCOMPARE(r.overlays(), 1u);
    QCOMPARE(r.notices->window()->at("headingText").text(), QStringLiteral("One"));
}

void UpdateNoticesTest::replyAfterTheCheckIsGoneIsIgnored()
{
    Rig r;
    const std::size_t sent = r.nextCheck();
    // The request is still open when its owner is destroyed, so the late reply must reach nobody.
    r.notices.reset();
    r.t.transport.complete(sent, "4,Late,Reply");
    QCOMPARE(r.overlays(), 0u);
    // This is the telling check: a first reply never opens a window, so a reply wrongly handled
    // would show only as a stored 4.
    QVERIFY(!r.settings().contains("notifNumber"));
}

QTEST_GUILESS_MAIN(UpdateNoticesTest)
#include "tst_updatenotices.moc"
