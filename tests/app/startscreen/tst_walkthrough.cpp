// The first run: the unit dialog, the walk-through's frames and slides, and the skip rules; the
// unit choice changed later in the general settings.
#include "app/startscreen/setunitprefs.h"
#include "app/startscreen/ssintro.h"
#include "app/startscreen/startscreen.h"
#include "settings/generalsettings.h"
#include "support/testcontext.h"

#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// The order matters: answering() reports names in this order and the tests compare whole lists, so
// expected lists must follow it too.
const QStringList introButtons{"skipTut", "beginBtn", "nextBtn", "finishBtn"};
// Integer division makes this 33 ms. playSlide() relies on one advance of this length moving a
// slide by exactly one frame.
constexpr qint64 tickMs = 1000 / 30;

// Closed pop-ups are deleted through deferred-delete events, which would otherwise stay queued
// while a test function runs. Sending them here lets a test see a QPointer go null, and keeps a
// raw pointer to a closed pop-up usable until this call.
void dropDeleted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Asks each button whether it takes touches instead of tapping it, so the question does not move
// the walk-through on.
QStringList answering(const SSIntro& intro)
{
    QStringList names;
    for (const QString& b : introButtons)
        if (intro.at(b).takesTouches())
            names << b;
    return names;
}

StoredValue frSetting(TestContext& t, const QString& key)
{
    return t->stores().open("FRSettings").get(key);
}

// Holds "standard" or "metric" once a choice was made, and is absent before that; whether the unit
// dialog comes up depends on it.
StoredValue unitPref(TestContext& t)
{
    return t->stores().open("generalsettings").get("firstRunUnitPref");
}

// Plays the slide shown on the intro's current frame, a tick at a time, checking that it shows
// every frame in turn and that the walk-through waits on its frame until the slide's last one.
void playSlide(TestContext& t, SSIntro& intro)
{
    // Must be called on an even frame, where a slide plays. Halving gives the slide number, so
    // frame 2 is slide 1 and frame 10 is slide 5; the table of end frames counts from 0, hence n -
    // 1.
    const int playing = intro.frame();
    const int n = playing / 2;
    const int last = SSIntro::slideEndFrames[n - 1];
    QVERIFY(intro.slide(n).isPlaying());
    QCOMPARE(intro.slide(n).frame(), 1);
    // The slide already shows frame 1, so last - 1 ticks bring it to its end. The walk-through's
    // own frame is checked before each tick, since the final tick is the one that moves it on.
    for (int expected = 2; expected <= last; ++expected) {
        QCOMPARE(intro.frame(), playing);
        t.clock.advance(tickMs);
        QCOMPARE(intro.slide(n).frame(), expected);
    }
    QCOMPARE(intro.frame(), playing + 1);
    QVERIFY(!intro.slide(n).isPlaying());
    // It stays on the finished slide for as long as the broker likes.
    t.clock.advance(60'000);
    QCOMPARE(intro.frame(), playing + 1);
    QCOMPARE(intro.slide(n).frame(), last);
}

// The walk-through after "standard", driven to the given frame as a broker would.
SSIntro* introAtFrame(TestContext& t, StartScreen& start, int frame)
{
    // The tour only runs in full after "standard"; after "metric" beginBtn does not answer and the
    // loop below could not leave frame 1.
    start.unitDialog()->tap("standardBtn");
    dropDeleted();
    SSIntro* intro = start.walkThrough();
    // To reach frame 4, for example: beginBtn leads from 1 to 2, playing slide 1 leads to 3, and
    // nextBtn leads to 4.
    while (intro->frame() < frame) {
        const int f = intro->frame();
        if (f % 2 == 0)
            playSlide(t, *intro);
        else
            intro->tap(f == 1 ? "beginBtn" : "nextBtn");
        // A failed check inside playSlide() only returns from playSlide(), so the failure is asked
        // for here. A tap that left the frame unchanged also gives up, as the loop would otherwise
        // never end. Callers must check for null.
        if (QTest::currentTestFailed() || intro->frame() == f)
            return nullptr;
    }
    return intro;
}

}  // namespace

// Each test builds its own TestContext and puts the stored values it needs there, so none relies
// on another having run first.
class WalkThrough : public QObject
{
    Q_OBJECT
private slots:
    void firstStartAsksForTheUnitsFirst();
    void standardLeadsThroughEveryFrameToTheEnd();
    void framesAnswerOnlyTheirButtons_data();
    void framesAnswerOnlyTheirButtons();
    void metricOffersOnlyTheSkip();
    void walkThroughOnlyOfferedBeforeItWasEverEnded();
    void runEndedDuringTheWalkThroughOffersNothingNextTime();
    void unitDialogTakesOneAnswer();
    void generalSettingsChangeTheChoiceLater_data();
    void generalSettingsChangeTheChoiceLater();
};

void WalkThrough::firstStartAsksForTheUnitsFirst()
{
    TestContext t;
    StartScreen start(t.context());
    QVERIFY(start.unitDialog());
    // The list holds the dialog alone, which shows that the walk-through is not offered until the
    // units are chosen.
    QCOMPARE(start.popups(), std::vector<Screen*>{start.unitDialog()});
    QVERIFY(start.unitDialog()->at("metricBtn").takesTouches());
    QVERIFY(start.unitDialog()->at("standardBtn").takesTouches());
    // The walk-through clip exists already, though nothing shows it yet.
    QVERIFY(start.walkThrough());
    QVERIFY(isAbsent(unitPref(t)));
}

void WalkThrough::standardLeadsThroughEveryFrameToTheEnd()
{
    TestContext t;
    StartScreen start(t.context());
    // A QPointer, so that the test can see the dialog object itself go away and not merely leave
    // the screen.
    QPointer<setUnitPrefs> dialog = start.unitDialog();
    dialog->tap("standardBtn");
    QVERIFY(isText(unitPref(t), u"standard"));
    dropDeleted();
    QVERIFY(!dialog);
    QVERIFY(!start.unitDialog());

    QPointer<SSIntro> intro = start.walkThrough();
    QCOMPARE(start.popups(), std::vector<Screen*>{intro.data()});
    QCOMPARE(intro->frame(), 1);
    QCOMPARE(answering(*intro), (QStringList{"skipTut", "beginBtn"}));

    QVERIFY(intro->tap("beginBtn"));
    QCOMPARE(intro->frame(), 2);
    QVERIFY(intro->at("slide1").isVisible());
    // Slide n plays on frame 2n and rests on 2n + 1. The fifth therefore ends on frame 11, which
    // offers finishBtn in place of nextBtn, so the last round taps nothing.
    for (int n = 1; n <= SSIntro::slideCount; ++n) {
        QCOMPARE(intro->frame(), 2 * n);
        playSlide(t, *intro);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(intro->frame(), 2 * n + 1);
        if (n < SSIntro::slideCount)
            QVERIFY(intro->tap("nextBtn"));
    }
    QCOMPARE(intro->frame(), 11);
    // Seeing every slide is not enough: nothing is stored until the broker taps finishBtn.
    QVERIFY(isAbsent(frSetting(t, "firstRun")));

    QVERIFY(intro->tap("finishBtn"));
    QVERIFY(isText(frSetting(t, "firstRun"), u"done"));
    QVERIFY(isText(frSetting(t, "firstRun2"), u"done"));
    // The start screen lets go of the walk-through at once, while the object itself lives until
    // the deferred delete is sent.
    QVERIFY(!start.walkThrough());
    QVERIFY(start.popups().empty());
    dropDeleted();
    QVERIFY(!intro);
}

// The skip is offered on frame 2 but not while slides 2 to 5 play, so the even frames are not all
// alike. Buttons are listed in the order of introButtons.
void WalkThrough::framesAnswerOnlyTheirButtons_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("slide");  // the slide clip on show, if any
    QTest::newRow("1 welcome") << 1 << QStringList{"skipTut", "beginBtn"} << QString();
    QTest::newRow("2 slide1 playing") << 2 << QStringList{"skipTut"} << "slide1";
    QTest::newRow("3 slide1 done") << 3 << QStringList{"skipTut", "nextBtn"} << "slide1";
    QTest::newRow("4 slide2 playing") << 4 << QStringList{} << "slide2";
    QTest::newRow("5 slide2 done") << 5 << QStringList{"skipTut", "nextBtn"} << "slide2";
    QTest::newRow("6 slide3 playing") << 6 << QStringList{} << "slide3";
    QTest::newRow("7 slide3 done") << 7 << QStringList{"skipTut", "nextBtn"} << "slide3";
    QTest::newRow("8 slide4 playing") << 8 << QStringList{} << "slide4";
    QTest::newRow("9 slide4 done") << 9 << QStringList{"skipTut", "nextBtn"} << "slide4";
    QTest::newRow("10 slide5 playing") << 10 << QStringList{} << "slide5";
    QTest::newRow("11 end") << 11 << QStringList{"finishBtn"} << QString();
}

void WalkThrough::framesAnswerOnlyTheirButtons()
{
    QFETCH(int, frame);
    QFETCH(QStringList, buttons);
    QFETCH(QString, slide);
    TestContext t;
    StartScreen start(t.context());
    SSIntro* intro = introAtFrame(t, start, frame);
    QVERIFY(intro);
    QCOMPARE(intro->frame(), frame);
    QCOMPARE(answering(*intro), buttons);
    // On frames 1 and 11 the expected name is empty and equals no slide's name, so all five slides
    // must be hidden.
    for (int n = 1; n <= SSIntro::slideCount; ++n)
        QCOMPARE(intro->at(QStringLiteral("slide%1").arg(n)).isVisible(), slide == QStringLiteral("slide%1").arg(n));

    // Skip ends the walk-through exactly where it is offered; elsewhere the frame stays.
    const bool skipped = intro->tap("skipTut");
    // The result of the tap stands for every effect of a skip: both stored marks and the empty
    // pop-up list must agree with it, whichever way it went.
    QCOMPARE(skipped, buttons.contains("skipTut"));
    QCOMPARE(isText(frSetting(t, "firstRun"), u"done"), skipped);
    QCOMPARE(isText(frSetting(t, "firstRun2"), u"done"), skipped);
    QCOMPARE(start.popups().empty(), skipped);
    if (skipped) {
        // The closed walk-through can still be examined here because its deletion waits for
        // dropDeleted() at the end.
        QVERIFY(!intro->hasHandler("skipTut", Screen::Event::Release));
        // A slide that was playing does not go on in the closing clip.
        for (int n = 1; n <= SSIntro::slideCount; ++n)
            QVERIFY(!intro->slide(n).isPlaying());
    } else {
        QCOMPARE(intro->frame(), frame);
    }
    dropDeleted();
}

// After "metric" the walk-through still appears, but only to be dismissed: beginBtn is refused and
// frame 1 stays. Skipping stores the same two marks as finishing does.
void WalkThrough::metricOffersOnlyTheSkip()
{
    TestContext t;
    StartScreen start(t.context());
    start.unitDialog()->tap("metricBtn");
    QVERIFY(isText(unitPref(t), u"metric"));
    dropDeleted();
    SSIntro* intro = start.walkThrough();
    QVERIFY(intro);
    QCOMPARE(start.popups(), std::vector<Screen*>{intro});
    QCOMPARE(answering(*intro), QStringList{"skipTut"});
    QVERIFY(!intro->tap("beginBtn"));
    QCOMPARE(intro->frame(), 1);

    QVERIFY(intro->tap("skipTut"));
    QVERIFY(isText(frSetting(t, "firstRun"), u"done"));
    QVERIFY(isText(frSetting(t, "firstRun2"), u"done"));
    QVERIFY(start.popups().empty());
    dropDeleted();
}

void WalkThrough::walkThroughOnlyOfferedBeforeItWasEverEnded()
{
    // The unit preference gone (a fresh settings store) but the walk-through done before: the
    // question comes back, the tour does not.
    TestContext t;
    // Stored before the start screen is built, so that it finds the tour already ended.
    t->stores().open("FRSettings").set("firstRun", QStringLiteral("done"));
    StartScreen start(t.context());
    start.unitDialog()->tap("standardBtn");
    dropDeleted();
    QVERIFY(start.popups().empty());
    // Only firstRun was set above, so a value here would mean that the tour had been ended a
    // second time.
    QVERIFY(isAbsent(frSetting(t, "firstRun2")));
}

// The unit choice is stored as soon as the dialog is answered, but the tour's marks only when it
// is ended. Leaving on frame 3 thus keeps "standard" without any mark, and the stored choice alone
// is enough to keep both the dialog and the tour away.
void WalkThrough::runEndedDuringTheWalkThroughOffersNothingNextTime()
{
    TestContext t;
    {
        StartScreen start(t.context());
        SSIntro* intro = introAtFrame(t, start, 3);
        QVERIFY(intro);
    }
    t.reopen();
    StartScreen next(t.context());
    QVERIFY(next.popups().empty());
    QVERIFY(!next.unitDialog());
    QVERIFY(isText(unitPref(t), u"standard"));
    QVERIFY(isAbsent(frSetting(t, "firstRun")));
    QVERIFY(isAbsent(frSetting(t, "firstRun2")));

    // And so on for every later start.
    t.reopen();
    StartScreen third(t.context());
    QVERIFY(third.popups().empty());
}

void WalkThrough::unitDialogTakesOneAnswer()
{
    TestContext t;
    StartScreen start(t.context());
    // A plain pointer is enough, since the answered dialog is not deleted before dropDeleted() at
    // the end.
    setUnitPrefs* dialog = start.unitDialog();
    QSignalSpy chosen(dialog, &setUnitPrefs::chosen);
    dialog->tap("metricBtn");
    // The dialog is on its way out; a second finger on the other answer changes nothing.
    QVERIFY(!dialog->tap("standardBtn"));
    QCOMPARE(chosen.count(), 1);
    QVERIFY(isText(unitPref(t), u"metric"));
    dropDeleted();
}

// With no choice stored the switch starts at standard, so one flip gives metric. Saving without a
// flip must not turn that starting position into a stored choice.
void WalkThrough::generalSettingsChangeTheChoiceLater_data()
{
    QTest::addColumn<QString>("firstAnswer");  // empty: the dialog was never answered
    QTest::addColumn<int>("flips");
    QTest::addColumn<QString>("stored");  // empty: still missing
    QTest::newRow("never asked, saved untouched") << "" << 0 << "";
    QTest::newRow("never asked, switched to metric") << "" << 1 << "metric";
    QTest::newRow("metric, switched back to standard") << "metricBtn" << 1 << "standard";
    QTest::newRow("standard, switched to metric") << "standardBtn" << 1 << "metric";
    QTest::newRow("metric, saved untouched") << "metricBtn" << 0 << "metric";
}

void WalkThrough::generalSettingsChangeTheChoiceLater()
{
    QFETCH(QString, firstAnswer);
    QFETCH(int, flips);
    QFETCH(QString, stored);
    TestContext t;
    // Marks the tour as ended, so that answering the dialog below opens no walk-through and only
    // the unit choice is in play.
    t->stores().open("FRSettings").set("firstRun", QStringLiteral("done"));
    // The column holds the name of the dialog's button, which is tapped as it stands.
    if (!firstAnswer.isEmpty()) {
        StartScreen start(t.context());
        start.unitDialog()->tap(firstAnswer);
        dropDeleted();
    }
    {
        GeneralSettings s(t.context());
        for (int i = 0; i < flips; ++i)
            s.tap("unitPrefSwitch");
        // The flips reach the store through the save; the value is read only after a reopen, which
        // shows that it outlasts the run.
        s.tap("generalSave");
        s.tap("generalBack");
    }
    t.reopen();
    if (stored.isEmpty())
        QVERIFY(isAbsent(unitPref(t)));
    else
        QVERIFY(isText(unitPref(t), stored));
    // While no choice is stored, the next start asks again.
    StartScreen next(t.context());
    // The dialog must be there exactly when nothing is stored: after the untouched save with no
    // earlier answer, and in none of the other rows.
    QCOMPARE(next.unitDialog() != nullptr, stored.isEmpty());
    dropDeleted();
}

QTEST_MAIN(WalkThrough)
#include "tst_walkthrough.moc"
