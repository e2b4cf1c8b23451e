/*
 * Runs message panels against a hand-driven clock and checks their opacity, the moment of their
 * removal and how often they signal it. A Stage chains clock, frame ticker and glides, and
 * advancing its clock is what moves fades and removal timers, so hours pass without real waiting.
 * The tests follow a panel from show() through its fades to removal by timer, by close() or by
 * destruction. Whichever way it ends, removed must be signalled exactly once.
 */
#include "platform/frameticker.h"
#include "platform/glides.h"
#include "platform/manualclock.h"
#include "service/messagepanel.h"

#include <QtTest>
#include <memory>

using namespace brellow;
using Timing = MessagePanel::Timing;

namespace {

// The members are built in the order declared and each needs the one before it: frames takes the
// clock, glides takes frames. Reordering them would hand out references to objects not yet built.
struct Stage
{
    ManualClock clock;
    FrameTicker frames{clock};
    Glides glides{frames};

    // The panel keeps working with this stage's clock and glides, so it has to be declared after
    // the stage in a test, which makes it go first.
    std::unique_ptr<MessagePanel> panel(Timing timing, qint64 plainMs = 0)
    {
        return std::make_unique<MessagePanel>(clock, glides, QStringLiteral("errorMC2"), timing, plainMs);
    }
};

}  // namespace

class MessagePanelTest : public QObject
{
    Q_OBJECT

private slots:
    void opacity_data()
    {
        QTest::addColumn<Timing>("timing");
        QTest::addColumn<qint64>("atMs");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");

        // Glides step per frame, so a fade is within a frame's worth of its end at its nominal end
        // and exactly there one frame later. Half-way through an ease-out fade is far past half.
        const double frameSlack = 1e-6;
        // The same curve gives both half-way values: fading in has reached halfWay, fading out has
        // that much behind it and stands at 1 - halfWay. The 0.01 tolerance allows for the last
        // frame falling a little before the asked moment.
        const double halfWay = easeOutQuint(0.5);
        QTest::newRow("short: added transparent") << Timing::ShortFade << qint64(0) << 0.0 << 0.0;
        QTest::newRow("short: easing in") << Timing::ShortFade << qint64(250) << halfWay << 0.01;
        QTest::newRow("short: in at 0.5 s") << Timing::ShortFade << qint64(500) << 1.0 << frameSlack;
        // The fade-out is due at this very moment but has not moved yet, hence no tolerance.
        QTest::newRow("short: opaque at 1.0 s") << Timing::ShortFade << qint64(1000) << 1.0 << 0.0;
        QTest::newRow("short: easing out") << Timing::ShortFade << qint64(1250) << 1 - halfWay << 0.01;
        QTest::newRow("short: out at 1.5 s") << Timing::ShortFade << qint64(1500) << 0.0 << frameSlack;
        // The last millisecond before the removal at 1700 ms. The fade has been over for almost
        // 200 ms, yet the panel still counts as shown.
        QTest::newRow("short: transparent till removal") << Timing::ShortFade << qint64(1699) << 0.0 << 0.0;
        QTest::newRow("long: opaque at 1.0 s") << Timing::LongFade << qint64(1000) << 1.0 << 0.0;
        QTest::newRow("long: opaque at 2.0 s") << Timing::LongFade << qint64(2000) << 1.0 << 0.0;
        QTest::newRow("long: easing out") << Timing::LongFade << qint64(2250) << 1 - halfWay << 0.01;
        QTest::newRow("long: out at 2.5 s") << Timing::LongFade << qint64(2500) << 0.0 << frameSlack;
        QTest::newRow("plain: opaque at once") << Timing::Plain << qint64(0) << 1.0 << 0.0;
        // One millisecond before the end of the 2000 ms that opacity() passes as the plain
        // duration.
        QTest::newRow("plain: no fade") << Timing::Plain << qint64(1999) << 1.0 << 0.0;
        QTest::newRow("until closed: opaque") << Timing::UntilClosed << qint64(0) << 1.0 << 0.0;
    }

    void opacity()
    {
        QFETCH(Timing, timing);
        QFETCH(qint64, atMs);
        QFETCH(double, expected);
        QFETCH(double, tolerance);

        Stage stage;
        // The 2000 ms go to every timing, but the expected values of the fading rows follow their
        // own fixed schedule.
        auto panel = stage.panel(timing, 2000);
        panel->show();
        stage.clock.advance(atMs);
        QVERIFY2(qAbs(panel->opacity() - expected) <= tolerance,
                 qPrintable(QString("opacity %1, expected %2").arg(panel->opacity()).arg(expected)));
        // Transparent is not removed: a panel with opacity 0 is still shown until its removal
        // moment.
        QVERIFY(panel->isShown());
    }

    void removal_data()
    {
        QTest::addColumn<Timing>("timing");
        QTest::addColumn<qint64>("plainMs");
        QTest::addColumn<qint64>("removedAtMs");

        // Wait until 1000 ms, fade out until 1500 ms, then 200 ms transparent before the removal.
        QTest::newRow("short fade") << Timing::ShortFade << qint64(0) << qint64(1700);
        // The fade-out ends at 2500 ms, so the panel stays on for another 1500 ms without being
        // visible.
        QTest::newRow("long fade") << Timing::LongFade << qint64(0) << qint64(4000);
        QTest::newRow("plain 2 s") << Timing::Plain << qint64(2000) << qint64(2000);
        QTest::newRow("plain 3 s") << Timing::Plain << qint64(3000) << qint64(3000);
        QTest::newRow("plain 5 s") << Timing::Plain << qint64(5000) << qint64(5000);
    }

    // Removed exactly at its moment, once, and nothing of it is left on the clock.
    void removal()
    {
        QFETCH(Timing, timing);
        QFETCH(qint64, plainMs);
        QFETCH(qint64, removedAtMs);

        Stage stage;
        auto panel = stage.panel(timing, plainMs);
        QSignalSpy added(panel.get(), &MessagePanel::added);
        QSignalSpy removed(panel.get(), &MessagePanel::removed);
        panel->show();
        QCOMPARE(added.count(), 1);

        // Stopping one millisecond short and then taking the last one pins the moment exactly. For
        // the short fade that is 1699 ms with no signal and 1700 ms with one.
        stage.clock.advance(removedAtMs - 1);
        QCOMPARE(removed.count(), 0);
        stage.clock.advance(1);
        QCOMPARE(removed.count(), 1);
        QVERIFY(panel->isRemoved());

        stage.clock.advance(60'000);
        QCOMPARE(removed.count(), 1);
        // A timer or frame request left behind would still be pending here, even if it no longer
        // had a visible effect.
        QCOMPARE(stage.clock.pendingCount(), 0u);
    }

    void untilClosed()
    {
        Stage stage;
        auto panel = stage.panel(Timing::UntilClosed);
        QSignalSpy removed(panel.get(), &MessagePanel::removed);
        panel->show();
        // An hour of clock time without a removal shows that this timing sets no limit of its own.
        stage.clock.advance(3'600'000);
        QVERIFY(panel->isShown());
        QCOMPARE(removed.count(), 0);

        panel->close();
        // The second call finds the panel already removed and must not signal again.
        panel->close();
        QCOMPARE(removed.count(), 1);
        QVERIFY(panel->isRemoved());
    }

    // Its screen goes away mid-fade: removed at once, the fade and the timers never act again.
    void earlyRemoval_data()
    {
        QTest::addColumn<Timing>("timing");
        QTest::addColumn<qint64>("closeAtMs");
        QTest::addColumn<bool>("byDestruction");

        QTest::newRow("short, fading in") << Timing::ShortFade << qint64(300) << false;
        QTest::newRow("short, fading out") << Timing::ShortFade << qint64(1200) << false;
        QTest::newRow("long, waiting for removal") << Timing::LongFade << qint64(3000) << false;
        QTest::newRow("plain") << Timing::Plain << qint64(100) << false;
        QTest::newRow("short, destroyed with its screen") << Timing::ShortFade << qint64(300) << true;
        QTest::newRow("until closed, destroyed") << Timing::UntilClosed << qint64(300) << true;
    }

    void earlyRemoval()
    {
        QFETCH(Timing, timing);
        QFETCH(qint64, closeAtMs);
        QFETCH(bool, byDestruction);

        Stage stage;
        // Declared after the stage and so destroyed before it. A panel still parented to the
        // screen would then go while the clock and glides exist.
        QObject screen;
        auto* panel = new MessagePanel(stage.clock, stage.glides, "regConfirm", timing, 2000, &screen);
        int removed = 0;
        connect(panel, &MessagePanel::removed, this, [&] { ++removed; });
        panel->show();
        stage.clock.advance(closeAtMs);

        if (byDestruction) {
            // Deleting a panel that is still shown has to signal removed too, so that whoever
            // listens hears of it on this path as well.
            delete panel;
            QCOMPARE(removed, 1);
        } else {
            panel->close();
            QCOMPARE(removed, 1);
            // The opacity reached at the moment of closing, for instance part of the way in at 300
            // ms. If the fade still ran, the next ten seconds would change it.
            const double frozen = panel->opacity();
            stage.clock.advance(10'000);
            QCOMPARE(panel->opacity(), frozen);
            delete panel;
        }
        // Deleting a panel that was closed before must not add a second signal.
        QCOMPARE(removed, 1);
        QCOMPARE(stage.glides.activeCount(), 0u);
        QCOMPARE(stage.clock.pendingCount(), 0u);
    }

    // Whoever shows a panel drops it when it is removed, from the removal handler itself.
    void deletedByItsRemovalHandler()
    {
        Stage stage;
        // The QPointer turns null when the panel is deleted, which lets the test see that the
        // handler really ran the delete.
        QPointer<MessagePanel> panel = new MessagePanel(stage.clock, stage.glides, "orderConfirm", Timing::LongFade);
        int removed = 0;
        // The panel is destroyed while its own signal is being delivered, so its code must not
        // touch its members after emitting removed.
        connect(panel, &MessagePanel::removed, this, [&] {
            ++removed;
            delete panel.data();
        });
        panel->show();
        stage.clock.advance(4000);
        QVERIFY(panel.isNull());
        QCOMPARE(removed, 1);
        stage.clock.advance(10'000);
        QCOMPARE(removed, 1);
    }

    void showsOnce()
    {
        Stage stage;
        auto panel = stage.panel(Timing::ShortFade);
        QSignalSpy added(panel.get(), &MessagePanel::added);
        QSignalSpy removed(panel.get(), &MessagePanel::removed);
        panel->show();
        stage.clock.advance(900);
        panel->show();  // no restart of the 1000 ms wait
        // 900 and 800 ms make 1700, the normal removal moment counted from the first show(). Had
        // the second call restarted the wait, the panel would still be there.
        stage.clock.advance(800);
        QCOMPARE(added.count(), 1);
        QCOMPARE(removed.count(), 1);
        // A removed panel is used up: showing it again neither signals added nor brings it back.
        panel->show();
        QCOMPARE(added.count(), 1);
        QVERIFY(panel->isRemoved());
    }

    void opacityIsABindableProperty()
    {
        Stage stage;
        auto panel = stage.panel(Timing::ShortFade);
        QCOMPARE(panel->property("name").toString(), QString("errorMC2"));
        QSignalSpy changed(panel.get(), &MessagePanel::opacityChanged);
        panel->show();
        stage.clock.advance(600);
        // The fade-in takes 500 ms in frame steps, so it must notify many times and not just once
        // at its end.
        QVERIFY(changed.count() > 5);
        QCOMPARE(panel->property("opacity").toDouble(), 1.0);
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(MessagePanelTest)
#include "tst_messagepanel.moc"
