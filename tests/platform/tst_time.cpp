// The manual clock, timers, frame ticks and glides: everything that moves with time.
#include "platform/frameticker.h"
#include "platform/glides.h"
#include "platform/manualclock.h"
#include "platform/timer.h"

#include <QObject>
#include <QtTest>
#include <memory>
#include <vector>

using namespace brellow;

// Drives every time-dependent class from a ManualClock, so time passes only inside advance() and
// no case waits in real time. Timer and FrameTicker are built on that clock, and Glides on the
// ticker, so one advance() call runs the due callbacks through all the layers before it returns.
// Each case builds its own clock, which starts at 0 ms, and shares nothing with the others.
// Several cases end by checking that nothing is left pending, active or running, since a leftover
// callback would keep the ticker or timer alive.
class Time : public QObject
{
    Q_OBJECT
private slots:
    void manualClockRunsCallbacksInDueOrder();
    void manualClockCancel();
    void oneShotTimer();
    void repeatingTimerStopAndRestart();
    void timerHandlerMayDestroyItsTimer();
    void frameTicksOnlyWhileListened();
    void easeOut_data();
    void easeOut();
    void glideFollowsEaseAndEndsOnTarget();
    void newerGlideReplacesOlder();
    void glidesOfDifferentPropertiesRunSideBySide();
    void glideOfQtProperty();
};

void Time::manualClockRunsCallbacksInDueOrder()
{
    ManualClock clock;
    std::vector<std::pair<int, qint64>> ran;
    // Scheduled before the 100 ms callback but due after it, and due together with the one
    // numbered 4: due time decides first, then the order of scheduling.
    clock.callAfter(300, [&] { ran.push_back({3, clock.elapsedMs()}); });
    clock.callAfter(100, [&] {
        ran.push_back({1, clock.elapsedMs()});
        // Scheduled from a callback and due inside the same advance: it runs too, in time order.
        clock.callAfter(50, [&] { ran.push_back({2, clock.elapsedMs()}); });
    });
    clock.callAfter(300, [&] { ran.push_back({4, clock.elapsedMs()}); });
    clock.advance(299);
    // At 299 ms only the callbacks for 100 and 150 have run; the two for 300 need the last
    // millisecond.
    QCOMPARE(ran.size(), 2u);
    clock.advance(1);
    // Inside a callback the clock reads that callback's own due time, not the end of the advance:
    // 100 and 150, though the call went on to 299.
    const std::vector<std::pair<int, qint64>> expected{{1, 100}, {2, 150}, {3, 300}, {4, 300}};
    QCOMPARE(ran, expected);
    QCOMPARE(clock.elapsedMs(), 300);

    const qint64 epoch = clock.epochMs();
    clock.advance(1234);
    QCOMPARE(clock.epochMs(), epoch + 1234);
}

void Time::manualClockCancel()
{
    ManualClock clock;
    int ran = 0;
    const auto id = clock.callAfter(10, [&] { ++ran; });
    clock.cancel(id);
    clock.cancel(id);  // twice is harmless
    clock.advance(100);
    // The advance goes well past the due time of 10, so a cancelled callback must neither run nor
    // stay behind in the count.
    QCOMPARE(ran, 0);
    QCOMPARE(clock.pendingCount(), 0u);
}

void Time::oneShotTimer()
{
    ManualClock clock;
    int ticks = 0;
    Timer t(clock, 1000, Timer::Mode::OneShot, [&] { ++ticks; });
    t.start();
    clock.advance(999);
    QCOMPARE(ticks, 0);
    clock.advance(1);
    QCOMPARE(ticks, 1);
    QVERIFY(!t.isActive());
    clock.advance(5000);
    QCOMPARE(ticks, 1);

    // A restart counts anew from the moment of the restart.
    t.start();
    // Started at 6000, so due at 7000; the restart at 6600 moves that to 7600. At 7200 the old due
    // time has passed without a tick, and the last 400 ms bring the second one.
    clock.advance(600);
    t.start();
    clock.advance(600);
    QCOMPARE(ticks, 1);
    clock.advance(400);
    QCOMPARE(ticks, 2);
}

void Time::repeatingTimerStopAndRestart()
{
    ManualClock clock;
    std::vector<qint64> at;
    Timer t(clock, 500, Timer::Mode::Repeating);
    t.setOnTick([&] {
        at.push_back(clock.elapsedMs());
        if (at.size() == 3)
            t.stop();  // from its own handler
    });
    t.start();
    clock.advance(10000);
    // The handler stops the timer at 1500, and the rest of the same advance, up to 10000, adds no
    // tick. The restart then counts from 10000, giving 10500 and 11000.
    QCOMPARE(at, (std::vector<qint64>{500, 1000, 1500}));
    QVERIFY(!t.isActive());
    t.start();
    clock.advance(1000);
    QCOMPARE(at, (std::vector<qint64>{500, 1000, 1500, 10500, 11000}));
}

void Time::timerHandlerMayDestroyItsTimer()
{
    ManualClock clock;
    int ticks = 0;
    auto t = std::make_unique<Timer>(clock, 100, Timer::Mode::Repeating);
    t->setOnTick([&] {
        ++ticks;
        // Comes last in the handler: the timer owns the running closure, so nothing captured may
        // be used after the reset.
        t.reset();
    });
    t->start();
    clock.advance(1000);
    QCOMPARE(ticks, 1);
    QCOMPARE(clock.pendingCount(), 0u);
}

void Time::frameTicksOnlyWhileListened()
{
    ManualClock clock;
    FrameTicker frames(clock);
    int count = 0;
    const auto id = frames.listen([&] { ++count; });
    clock.advance(1000);
    // A range, since the count depends on how a frame's length is rounded: whole 17 ms frames give
    // 58 ticks in 1000 ms.
    QVERIFY(count >= 58 && count <= 60);
    frames.unlisten(id);
    QVERIFY(!frames.isRunning());
    QCOMPARE(clock.pendingCount(), 0u);
    const int before = count;
    clock.advance(1000);
    QCOMPARE(count, before);
}

void Time::easeOut_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("eased");
    QTest::newRow("start") << 0.0 << 0.0;
    // The curve is 1 - (1 - t)^5, so halfway is 1 - 1/32 = 0.96875.
    QTest::newRow("half") << 0.5 << 1 - 1.0 / 32;
    QTest::newRow("fifth") << 0.2 << 1 - 0.8 * 0.8 * 0.8 * 0.8 * 0.8;
    QTest::newRow("end") << 1.0 << 1.0;
    // Time outside 0 to 1 is clamped; the bare formula would give -31 here and 2 for the row
    // below.
    QTest::newRow("before start") << -1.0 << 0.0;
    QTest::newRow("past end") << 2.0 << 1.0;
}

void Time::easeOut()
{
    QFETCH(double, t);
    QFETCH(double, eased);
    QCOMPARE(easeOutQuint(t), eased);
}

void Time::glideFollowsEaseAndEndsOnTarget()
{
    ManualClock clock;
    FrameTicker frames(clock);
    Glides glides(frames);
    int obj = 0;
    std::vector<std::pair<qint64, double>> values;
    int done = 0;
    // 0.1 to 0.7 does not land on 0.7 by arithmetic alone: 0.1 + 0.6 * 1 is 0.7 only by luck.
    glides.glide(&obj, "y", 0.1, 0.7, 500, [&](double v) { values.push_back({clock.elapsedMs(), v}); },
                 [&] { ++done; });
    clock.advance(2000);
    QCOMPARE(done, 1);
    QVERIFY(values.size() > 20);
    QCOMPARE(values.back().second, 0.7);
    // The end comes with a frame, not at 500 ms sharp, so the last value may be a little late, by
    // less than 20 ms.
    QVERIFY(values.back().first >= 500 && values.back().first < 520);
    // Leaves out the last value, which is the target itself and not a point on the curve.
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const auto [ms, v] = values[i];
        QVERIFY(ms < 500);
        QCOMPARE(v, 0.1 + 0.6 * easeOutQuint(double(ms) / 500));
        QVERIFY(values[i + 1].second >= v);  // an ease-out never turns back
    }
    QCOMPARE(glides.activeCount(), 0u);
    QVERIFY(!frames.isRunning());
}

void Time::newerGlideReplacesOlder()
{
    ManualClock clock;
    FrameTicker frames(clock);
    Glides glides(frames);
    int obj = 0;
    double value = 0;
    int firstDone = 0, secondDone = 0;
    glides.glide(&obj, "y", 0, 100, 1000, [&](double v) { value = v; }, [&] { ++firstDone; });
    clock.advance(300);
    // About 83 by the curve, 1 - 0.7^5 of the way at 300 of 1000 ms.
    const double midway = value;
    QVERIFY(midway > 0 && midway < 100);
    glides.glide(&obj, "y", midway, -50, 200, [&](double v) { value = v; }, [&] { ++secondDone; });
    // Runs past 1000 ms, where the first glide would have ended: were it still alive, it would
    // write 100 over the -50 and call its done handler.
    clock.advance(2000);
    QCOMPARE(value, -50.0);
    QCOMPARE(firstDone, 0);
    QCOMPARE(secondDone, 1);
}

void Time::glidesOfDifferentPropertiesRunSideBySide()
{
    ManualClock clock;
    FrameTicker frames(clock);
    Glides glides(frames);
    int a = 0, b = 0;
    double ay = 0, aAlpha = 0, by = 0;
    // A glide is known by object and name together, so "y" on a and "y" on b don't replace each
    // other.
    glides.glide(&a, "y", 0, 10, 500, [&](double v) { ay = v; });
    glides.glide(&a, "alpha", 0, 1, 500, [&](double v) { aAlpha = v; });
    glides.glide(&b, "y", 0, 20, 700, [&](double v) { by = v; });
    QCOMPARE(glides.activeCount(), 3u);
    clock.advance(600);
    QCOMPARE(ay, 10.0);
    QCOMPARE(aAlpha, 1.0);
    // At 600 of 700 ms b is within about 0.001 of 20 but not there. Stopping it leaves it short,
    // where the next advance would otherwise have finished it.
    QVERIFY(by < 20);
    glides.stopAll(&b);
    clock.advance(600);
    QVERIFY(by < 20);
    QCOMPARE(glides.activeCount(), 0u);
}

void Time::glideOfQtProperty()
{
    ManualClock clock;
    FrameTicker frames(clock);
    Glides glides(frames);
    QObject obj;
    obj.setProperty("opacity", 1.0);
    // No start value is passed: the glide sets out from the property's current 1.0.
    glides.glideProperty(&obj, "opacity", 0.0, 500);
    clock.advance(250);
    const double mid = obj.property("opacity").toDouble();
    QVERIFY(mid > 0 && mid < 0.1);  // ease-out: most of the way after half the time
    clock.advance(FrameTicker::framesPerSecond + 250);  // the end lands on the first frame after 500 ms
    QCOMPARE(obj.property("opacity").toDouble(), 0.0);
    QVERIFY(!glides.isGliding(&obj, "opacity"));
}

QTEST_GUILESS_MAIN(Time)
#include "tst_time.moc"
