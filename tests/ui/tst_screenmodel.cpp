// The screen model: event dispatch, handlers, input rules, pop-ups and clips.
#include "support/testcontext.h"
#include "ui/clipplayer.h"
#include "ui/screen.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;
using Event = Screen::Event;

namespace {

// Exercises the screen model on its own, with no view drawn: a test builds a TestContext and a
// small screen with four named controls, calls the entry points a view would call (press, release,
// move, tap, typeText), then compares handler counts, control state and return values. Time comes
// from the context's clock, which moves only when a test advances it. Tests share no state. The
// context is declared before the screens so that it outlives those on the stack; screens made with
// new are deleted within their test.
class Sample : public Screen
{
public:
    explicit Sample(AppContext& context) : Screen(context, QStringLiteral("Sample"), QUrl())
    {
        addControls({"okBtn", "price", "backBtn", "clip"});
    }
};

}  // namespace

class ScreenModel : public QObject
{
    Q_OBJECT
private slots:
    void dispatchSkipsControlsThatTakeNoTouches_data();
    void dispatchSkipsControlsThatTakeNoTouches();
    void unknownNamesAreDroppedWithAWarning_data();
    void unknownNamesAreDroppedWithAWarning();
    void tapIsPressReleaseClick();
    void handlersMayDetachOrRemoveTheirScreen();
    void leavingDetachesEveryHandler();
    void restrictRules_data();
    void restrictRules();
    void typingAppliesInputRulesAndReleasesKeys();
    void popupsBelongToTheirScreen();
    void clipPlaysFramesOnTheClock();
};

// Only the first row expects delivery. The others switch off one property apiece, so a failing row
// names the state that still lets a touch through.
void ScreenModel::dispatchSkipsControlsThatTakeNoTouches_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("shown") << "shown" << true;
    QTest::newRow("hidden") << "hidden" << false;
    QTest::newRow("dimmed") << "dimmed" << false;
    QTest::newRow("invisible") << "invisible" << false;
    QTest::newRow("inactive") << "inactive" << false;
    QTest::newRow("transparent") << "transparent" << false;
}

// The strings must match those of the data rows: a state the chain does not know leaves the
// control as it was made, which is the "shown" case.
void ScreenModel::dispatchSkipsControlsThatTakeNoTouches()
{
    QFETCH(QString, state);
    QFETCH(bool, delivered);
    TestContext t;
    Sample s(t.context());
    Control& ok = s.at("okBtn");
    if (state == "hidden")
        ok.hide();
    else if (state == "dimmed")
        ok.dim();
    else if (state == "invisible")
        ok.setVisible(false);
    else if (state == "inactive")
        ok.setActive(false);
    else if (state == "transparent")
        ok.setOpacity(0);
    int presses = 0, releases = 0, moves = 0;
    s.on("okBtn", Event::Press, [&] { ++presses; });
    s.on("okBtn", Event::Release, [&] { ++releases; });
    s.onMove("okBtn", [&](QPointF) { ++moves; });
    QCOMPARE(s.press("okBtn"), delivered);
    QCOMPARE(s.release("okBtn"), delivered);
    QCOMPARE(s.move("okBtn", {3, 4}), delivered);
    // Delivered, the three handlers add 1 + 1 + 1 = 3. Otherwise the sum must be 0, which catches
    // a handler that ran although the call returned false.
    QCOMPARE(presses + releases + moves, delivered ? 3 : 0);
    QCOMPARE(ok.takesTouches(), delivered);
}

void ScreenModel::unknownNamesAreDroppedWithAWarning_data()
{
    QTest::addColumn<QString>("event");
    // The row name doubles as the value of the event column. "control" has no branch of its own in
    // the test and is served by the final else.
    for (const char* e : {"press", "release", "click", "move", "keyRelease", "tap", "typeText", "control"})
        QTest::newRow(e) << e;
}

// A view naming a control its screen lacks: nothing runs, nothing crashes, and the warning names
// both (the view tests fail on it).
void ScreenModel::unknownNamesAreDroppedWithAWarning()
{
    QFETCH(QString, event);
    TestContext t;
    Sample s(t.context());
    int handled = 0;
    for (Event e : {Event::Press, Event::Release, Event::Click, Event::KeyRelease}) {
        s.on("noSuchControl", e, [&] { ++handled; });
        // The empty name stands for the screen itself, as the typing test shows. Handlers there
        // prove that an event for an unknown control does not fall through to the screen.
        s.on({}, e, [&] { ++handled; });
    }
    s.onMove("noSuchControl", [&](QPointF) { ++handled; });
    // Set after the registrations, so a warning from on() or onMove() could not satisfy it. Qt
    // Test fails the test if the message never comes, so the warning is required here, not just
    // tolerated.
    QTest::ignoreMessage(QtWarningMsg, "Sample has no control noSuchControl");
    const QString name = QStringLiteral("noSuchControl");
    // Starts true, so the check below passes only if the chosen call really reported failure.
    bool reached = true;
    if (event == "press")
        reached = s.press(name);
    else if (event == "release")
        reached = s.release(name);
    else if (event == "click")
        reached = s.click(name);
    else if (event == "move")
        reached = s.move(name, {1, 2});
    else if (event == "keyRelease")
        reached = s.keyRelease(name);
    else if (event == "tap")
        reached = s.tap(name);
    else if (event == "typeText")
        reached = s.typeText(name, "12");
    else
        reached = s.control(name) != nullptr;
    QVERIFY(!reached);
    QCOMPARE(handled, 0);
    // typeText focuses the field it types into, so a call for an unknown name must not have moved
    // the focus to one of the real controls.
    for (const QString& n : s.controlNames())
        QVERIFY(!s.at(n).isFocused());
}

// The handlers are registered as click, press, release, so the expected order can come only from
// tap itself and not from the order of registration.
void ScreenModel::tapIsPressReleaseClick()
{
    TestContext t;
    Sample s(t.context());
    QStringList order;
    s.on("okBtn", Event::Click, [&] { order << "click"; });
    s.on("okBtn", Event::Press, [&] { order << "press"; });
    s.on("okBtn", Event::Release, [&] { order << "release"; });
    QVERIFY(s.tap("okBtn"));
    QCOMPARE(order, (QStringList{"press", "release", "click"}));
    // A press that hides its own control: the release and click of the same tap are dropped.
    order.clear();
    // A second on() for the same control and event replaces the first handler. Were both kept, the
    // list would hold "press" twice.
    s.on("okBtn", Event::Press, [&] { order << "press"; s.at("okBtn").hide(); });
    s.tap("okBtn");
    QCOMPARE(order, QStringList{"press"});
}

void ScreenModel::handlersMayDetachOrRemoveTheirScreen()
{
    TestContext t;
    Sample s(t.context());
    int once = 0;
    // The handler detaches itself while it is running, so dispatch must not rely on the stored
    // entry still being there when the call returns. The second tap then finds no handler and the
    // count stays at 1.
    s.on("okBtn", Event::Release, [&] {
        ++once;
        s.off("okBtn", Event::Release);
    });
    s.tap("okBtn");
    s.tap("okBtn");
    QCOMPARE(once, 1);

    // Made with new because its own handler deletes it. The QPointer turns null when the object
    // dies, which lets the test ask about it without touching freed memory.
    auto* doomed = new Sample(t.context());
    QPointer<Screen> guard(doomed);
    // Deletes the screen in the middle of a tap, with the click still to come. tap has to notice
    // this and stop before it uses any member again.
    doomed->on("backBtn", Event::Release, [doomed] { delete doomed; });
    doomed->on("backBtn", Event::Click, [] { QFAIL("a removed screen takes no click"); });
    doomed->tap("backBtn");
    QVERIFY(guard.isNull());
}

void ScreenModel::leavingDetachesEveryHandler()
{
    TestContext t;
    Sample s(t.context());
    s.on("okBtn", Event::Release, [] {});
    s.onMove("clip", [](QPointF) {});
    s.on({}, Event::KeyRelease, [] {});
    // Typing is used here to give the field the focus that leave() must take away again.
    s.typeText("price", "12");
    QVERIFY(s.at("price").isFocused());
    QSignalSpy left(&s, &Screen::left);
    s.leave();
    QCOMPARE(left.count(), 1);
    QVERIFY(!s.hasHandler("okBtn", Event::Release));
    QVERIFY(!s.hasHandler("clip", Event::Move));
    // Handlers on the screen itself, under the empty name, have to go as well as those on its
    // controls.
    QVERIFY(!s.hasHandler({}, Event::KeyRelease));
    QVERIFY(!s.at("price").isFocused());
}

// A limit of 0 means no limit: the rows with 0 keep as many characters as the rule allows.
void ScreenModel::restrictRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits and point") << ".0-9" << "1a2.5b" << 0 << "12.5";
    // The rule judges one character at a time and knows nothing of number syntax, so "1..5" passes
    // whole. Code that reads such a field as a number must cope with that.
    QTest::newRow("two points pass") << ".0-9" << "1..5" << 0 << "1..5";
    QTest::newRow("length limit") << ".0-9" << "12345" << 3 << "123";
    QTest::newRow("everything") << "" << "a,b ö" << 0 << "a,b ö";
    // A leading ^ turns the rule round: the characters after it are refused and others pass.
    QTest::newRow("all but comma") << "^," << "a,b" << 0 << "ab";
    // In the rule itself this is a backslash and a dash. The backslash makes the dash a plain
    // character instead of a range sign, so "-5x" loses only the x.
    QTest::newRow("escaped dash") << "0-9\\-" << "-5x" << 0 << "-5";
    QTest::newRow("letters") << "A-Za-z" << "Ab1c" << 0 << "Abc";
}

void ScreenModel::restrictRules()
{
    QFETCH(QString, rule);
    QFETCH(QString, typed);
    QFETCH(int, limit);
    QFETCH(QString, kept);
    TestContext t;
    Sample s(t.context());
    Control& f = s.at("price");
    f.setRestrict(rule);
    f.setMaxChars(limit);
    // Asks the filter directly, so neither focus nor key events play a part in the result.
    QCOMPARE(f.filtered(typed), kept);
}

void ScreenModel::typingAppliesInputRulesAndReleasesKeys()
{
    TestContext t;
    Sample s(t.context());
    s.at("price").setRestrict(".0-9");
    s.at("price").setMaxChars(3);
    QStringList keys;
    // Records the text at the moment of the event, which shows that the field is already updated
    // when its handler runs.
    s.on("price", Event::KeyRelease, [&] { keys << "field:" + s.at("price").text(); });
    s.on({}, Event::KeyRelease, [&] { keys << "screen"; });
    // The rule is applied before the limit: "4x056" becomes "4056" and is then cut to "405".
    // Cutting first would give "4x0" and leave "40".
    QVERIFY(s.typeText("price", "4x056"));
    QCOMPARE(s.at("price").text(), QStringLiteral("405"));
    // One key release follows the whole text, not one per character, and it goes to the field
    // first and then to the screen.
    QCOMPARE(keys, (QStringList{"field:405", "screen"}));
    s.at("price").setActive(false);
    QVERIFY(!s.typeText("price", "9"));
    QCOMPARE(s.at("price").text(), QStringLiteral("405"));
}

void ScreenModel::popupsBelongToTheirScreen()
{
    TestContext t;
    auto* s = new Sample(t.context());
    QSignalSpy changed(s, &Screen::popupsChanged);
    Screen* a = s->openPopup<Sample>(t.context());
    Screen* b = s->openPopup<Sample>(t.context());
    QCOMPARE(s->popupObjects(), (QList<QObject*>{a, b}));
    QPointer<Screen> ga(a), gb(b);
    s->removePopup(a);
    QCOMPARE(s->popupObjects(), QList<QObject*>{b});
    // The test runs no event loop here, so deletions posted with deleteLater are carried out by
    // hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(ga.isNull());
    // The pop-up still open belongs to the screen and must die with it.
    delete s;
    QVERIFY(gb.isNull());
    // Two openings and one removal make three signals; deleting the screen with a pop-up open adds
    // none.
    QCOMPARE(changed.count(), 3);
}

void ScreenModel::clipPlaysFramesOnTheClock()
{
    TestContext t;
    Sample s(t.context());
    ClipPlayer clip(t.clock, s.at("clip"), 10, 10);  // 10 frames at 10 per second
    QList<int> seen;
    clip.setOnFrame([&](int f) { seen << f; });
    clip.play();
    t.clock.advance(1000);
    // At 100 ms a frame, 1000 ms gives ten steps. The clip starts on frame 1, which play() does
    // not report, so the first value is 2 and the tenth step wraps from 10 to 1.
    QCOMPARE(seen, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));  // loops like a timeline
    clip.gotoAndStop(4);
    t.clock.advance(1000);
    QCOMPARE(s.at("clip").frame(), 4);
    clip.setStopAtEnd(true);
    clip.gotoAndPlay(8);
    // Frame 10 is two steps from 8, reached after 200 ms. The rest of the 5000 ms shows that the
    // clip neither wraps nor moves on.
    t.clock.advance(5000);
    QCOMPARE(s.at("clip").frame(), 10);
    QVERIFY(!clip.isPlaying());
}

// The test class is declared in a .cpp, so its moc output has to be included below; without it the
// class has no meta-object and does not link.
QTEST_MAIN(ScreenModel)
#include "tst_screenmodel.moc"
