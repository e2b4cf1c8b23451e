// The paper picker driven as a finger drives it: the list built from the catalogue, drags and
// their alignment, the arrows with their lock and their alignment, the done control, and the
// selection that outlives the pop-up. Time is the manual clock.
#include "support/testcontext.h"
#include "widgets/scroller.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace brellow;
using brellow::test::TestContext;
using Event = Screen::Event;

namespace {

const QStringList stocks = {"80# Gloss Text", "100# Gloss Text", "80# Gloss Cover", "100# Gloss Cover",
                            "14pt C2S", "16pt C2S", "70# Uncoated"};

// Long enough for any glide to have ended on its target.
constexpr qint64 settle = 1000;

// An opener with the picker on top of it.
struct Picker
{
    explicit Picker(const QStringList& list = stocks)
    {
        t->paperCatalogue().setNames(list);
        p = host.openPopup<scroller>(t.context());
    }

    scrollArea& area() const { return *p->area(); }
    std::vector<double> ys() const
    {
        std::vector<double> out;
        for (const drum::Look& l : area().looks())
            out.push_back(l.y);
        return out;
    }
    // A drag from `from` through the given coordinates, the finger still down.
    void drag(double from, std::initializer_list<double> through)
    {
        p->touchDown(from);
        for (double y : through)
            p->touchMove(y);
    }
    void removePicker()
    {
        host.removePopup(p);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p = nullptr;
    }

    TestContext t;
    Screen host{t.context(), QStringLiteral("Opener"), QUrl()};
    scroller* p = nullptr;
};

// Stocks named as the catalogue lists them in order: "Picker 0", "Picker 1", ...
QStringList numberedStocks(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Picker %1").arg(i);
    return list;
}

std::vector<double> builtPositions(int count)
{
    std::vector<double> out;
    for (const drum::Look& l : drum::build(count))
        out.push_back(l.y);
    return out;
}

// Where the rows of a list of `count` rest around row s: its neighbours in their slots, the rows
// beyond them 15 apart, as in a built list.
std::vector<double> placesAround(int count, int s)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        const int k = std::abs(i - s);
        const double y = k <= 4 ? drum::slot(k).y : 210 + 15.0 * (k - 4);
        out.push_back(i < s ? -y : y);
    }
    return out;
}

// The list rests on row s: it is the selection, centred, its neighbours up to `reach` rows away
// in their slots.
bool restsOn(const Picker& picker, int s, int reach = 4)
{
    const scrollArea& a = picker.area();
    if (a.returnData() != a.row(s)->myText())
        return false;
    for (int k = -reach; k <= reach; ++k)
        if (const scrollerText* r = a.row(s + k); r && !(r->look() == drum::slot(k)))
            return false;
    return true;
}

}  // namespace

class PaperPicker : public QObject
{
    Q_OBJECT
private slots:
    void buildsFromTheCatalogue();
    void aNewListReplacesTheSelection();
    void emptyCatalogue();
    void oneStockNeverMoves();
    void dragFollowsTheFingerAndAlignsOnRelease();
    void touchPositionsAreWholeUnits();
    void aFastMoveCountsAtMost25();
    void freshListMovesOnlyUpwards();
    void pulledPastTheStart();
    void pushedPastTheEnd();
    void farPastEitherEnd_data();
    void farPastEitherEnd();
    void slowDragBetweenTwoStocksSettlesOnTheNearest();
    void releaseOnAControlEndsTheDrag_data();
    void releaseOnAControlEndsTheDrag();
    void arrowStepsAndLocks_data();
    void arrowStepsAndLocks();
    void arrowAlignsAfter200ms();
    void arrowsAtBothEnds();
    void stepGlidesRedrawEveryFrameFor700ms();
    void newerMovesReplaceRunningGlides();
    void doneRightAfterAStep();
    void doneDetachesThePickersHandlers();
    void slidesInFromBelow();
};

void PaperPicker::buildsFromTheCatalogue()
{
    Picker picker;
    scrollArea& a = picker.area();
    QCOMPARE(a.count(), stocks.size());
    for (int i = 0; i < stocks.size(); ++i) {
        QCOMPARE(a.row(i)->myText(), stocks[i]);
        QCOMPARE(a.row(QStringLiteral("index%1").arg(i)), a.row(i));
    }
    QVERIFY(!a.row(QStringLiteral("index7")));
    QVERIFY(!a.row(QStringLiteral("index03")));
    QVERIFY(!a.row(QStringLiteral("row3")));
    QCOMPARE(picker.ys(), builtPositions(7));
    QVERIFY(restsOn(picker, 0));

    // The touch area: 640 wide, 2960 tall, its top 900 above the centre line.
    const Control& touch = picker.p->at(scroller::touchArea);
    QCOMPARE(touch.width(), 640.0);
    QCOMPARE(touch.height(), 2960.0);
    QCOMPARE(touch.y(), picker.p->centreLine() - 900);
    QVERIFY(touch.takesTouches());
    for (const char* bar : {"bar1", "bar2", "bar3"})
        QVERIFY(!picker.p->at(QString::fromLatin1(bar)).takesTouches());
    QCOMPARE(picker.p->at("doneBtn").text(), QString("Done"));
}

void PaperPicker::aNewListReplacesTheSelection()
{
    Picker picker;
    picker.p->tap("goRight");
    picker.removePicker();
    // Kept after the pop-up is gone...
    QCOMPARE(scrollArea::returnData(picker.t.context()), std::optional<QString>(stocks[1]));
    picker.t.clock.advance(settle);

    // ...until the next list is built, which starts on its first stock.
    scroller* again = picker.host.openPopup<scroller>(picker.t.context());
    QCOMPARE(again->returnData(), std::optional<QString>(stocks[0]));

    picker.t->paperCatalogue().setNames({});
    picker.host.openPopup<scroller>(picker.t.context());
    QCOMPARE(scrollArea::returnData(picker.t.context()), std::nullopt);
}

void PaperPicker::emptyCatalogue()
{
    Picker picker(QStringList{});
    QCOMPARE(picker.area().count(), 0);
    QCOMPARE(picker.p->returnData(), std::nullopt);
    QVERIFY(!picker.area().hasSelection());

    picker.drag(400, {375, 350, 380});
    picker.p->touchUp();
    picker.p->tap("goRight");
    picker.p->tap("goLeft");
    picker.t.clock.advance(settle);
    QCOMPARE(picker.p->returnData(), std::nullopt);

    QSignalSpy done(picker.p, &scroller::done);
    picker.p->tap("doneBtn");
    QCOMPARE(done.count(), 1);
}

void PaperPicker::oneStockNeverMoves()
{
    Picker picker(QStringList{"Only Stock"});
    const std::vector<double> centred{0};
    picker.drag(400, {375, 350, 325});
    QCOMPARE(picker.ys(), centred);
    picker.drag(400, {425, 450});
    QCOMPARE(picker.ys(), centred);
    picker.p->touchUp();
    picker.p->tap("goRight");
    picker.t.clock.advance(settle);
    picker.p->tap("goLeft");
    picker.t.clock.advance(settle);
    QVERIFY(restsOn(picker, 0));
    QCOMPARE(picker.p->returnData(), std::optional<QString>("Only Stock"));
}

void PaperPicker::dragFollowsTheFingerAndAlignsOnRelease()
{
    Picker picker;
    picker.drag(400, {375});
    QCOMPARE(picker.ys(), (std::vector<double>{-25, 62.03125, 125.78125, 164.0625, 205.3125, 220.3125, 235.3125}));
    picker.p->touchMove(350);
    QCOMPARE(picker.area().row(1)->y(), 37.03125);

    // Every frame of the glide reaches the row.
    scrollerText* second = picker.area().row(1);
    std::vector<double> seen;
    connect(second, &scrollerText::lookChanged, this, [&] {
        if (seen.empty() || seen.back() != second->y())
            seen.push_back(second->y());
    });
    picker.p->touchUp();
    // The selection is set as the glide starts.
    QCOMPARE(picker.p->returnData(), std::optional<QString>(stocks[1]));
    picker.t.clock.advance(480);
    QVERIFY(second->y() > 0);
    picker.t.clock.advance(40);
    QVERIFY(restsOn(picker, 1));
    QCOMPARE(picker.ys(), (std::vector<double>{-80, 0, 80, 137.5, 175, 210, 225}));
    QVERIFY2(seen.size() >= 28, qPrintable(QString::number(seen.size())));
    QVERIFY(std::is_sorted(seen.rbegin(), seen.rend()));
    QCOMPARE(seen.back(), 0.0);

    // The drag is over: further moves go nowhere.
    picker.p->touchMove(300);
    QCOMPARE(picker.area().row(1)->y(), 0.0);
}

void PaperPicker::touchPositionsAreWholeUnits()
{
    Picker picker;
    picker.p->touchDown(-3.7);
    QCOMPARE(picker.area().origYCord(), -3);
    picker.p->touchMove(-28.9);  // -28: up by 25
    QCOMPARE(picker.t->picker().origYCord, -28);
    QCOMPARE(picker.area().row(0)->y(), -25.0);
    picker.p->touchMove(-28.2);  // the same whole unit: nothing
    QCOMPARE(picker.area().row(0)->y(), -25.0);
    picker.p->touchMove(std::numeric_limits<double>::quiet_NaN());
    picker.p->touchMove(std::numeric_limits<double>::infinity());
    QCOMPARE(picker.area().origYCord(), -28);
    QCOMPARE(picker.area().row(0)->y(), -25.0);
}

void PaperPicker::aFastMoveCountsAtMost25()
{
    Picker picker;
    picker.drag(700, {40});
    QCOMPARE(picker.area().row(0)->y(), -25.0);
    QCOMPARE(picker.area().origYCord(), 40);
}

void PaperPicker::freshListMovesOnlyUpwards()
{
    Picker picker;
    picker.drag(300, {320, 345});
    QCOMPARE(picker.ys(), builtPositions(7));
    picker.p->touchMove(330);
    QCOMPARE(picker.area().row(0)->y(), -15.0);
}

void PaperPicker::pulledPastTheStart()
{
    Picker picker;
    picker.drag(400, {375, 385, 410, 435, 460});
    QCOMPARE(picker.area().row(0)->y(), 60.0);
    picker.p->touchUp();
    QCOMPARE(picker.p->returnData(), std::optional<QString>(stocks[0]));
    picker.t.clock.advance(settle);
    QVERIFY(restsOn(picker, 0));
}

// A slow drag can leave two rows just outside the reach, one on either side of the centre.
void PaperPicker::slowDragBetweenTwoStocksSettlesOnTheNearest()
{
    const QStringList nine = stocks + QStringList{"12pt C1S", "24# Bond"};
    Picker picker(nine);
    picker.p->touchDown(400);
    for (int y = 397; y >= 280; y -= 3)
        picker.p->touchMove(y);
    picker.p->touchMove(279);
    QCOMPARE(picker.area().row(0)->y(), -109.75);
    QVERIFY(picker.area().row(1)->y() < -40 && picker.area().row(2)->y() > 40);
    picker.p->touchUp();
    QCOMPARE(picker.p->returnData(), std::optional<QString>(nine[1]));
    picker.t.clock.advance(settle);
    QVERIFY(restsOn(picker, 1));
    QCOMPARE(picker.ys(), (std::vector<double>{-80, 0, 80, 137.5, 175, 210, 225, 240, 255}));

    // The arrows then find every row on its slot.
    picker.p->tap("goRight");
    picker.t.clock.advance(settle);
    QVERIFY(restsOn(picker, 2));
    QCOMPARE(picker.p->returnData(), std::optional<QString>(nine[2]));
}

void PaperPicker::pushedPastTheEnd()
{
    Picker picker(QStringList{"A", "B", "C"});
    picker.drag(400, {375, 350, 325, 300, 275, 250, 225, 200, 175, 150});
    QCOMPARE(picker.area().row(2)->y(), -78.125);
    picker.p->touchUp();
    QCOMPARE(picker.p->returnData(), std::optional<QString>("C"));
    picker.t.clock.advance(settle);
    QVERIFY(restsOn(picker, 2));
}

void PaperPicker::farPastEitherEnd_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("pastTheEnd");  // pushed up past the end, or pulled down past the start
    QTest::addColumn<int>("beyond");       // finger travel after the end row crossed the centre line
    for (const int count : {2, 6, 41})
        for (const int beyond : {100, 320, 400, 1000})
            for (const bool pastTheEnd : {true, false})
                QTest::addRow("%d stocks, %d past the %s", count, beyond, pastTheEnd ? "end" : "start")
                    << count << pastTheEnd << beyond;
}

// However far the drum is pushed past an end (in moves of 5, as a finger drags it), the end stock
// comes back to the centre in sight, every row in list order on a place of its own, the arrows
// step away and back, and done hands back that stock.
void PaperPicker::farPastEitherEnd()
{
    QFETCH(int, count);
    QFETCH(bool, pastTheEnd);
    QFETCH(int, beyond);
    const QStringList list = numberedStocks(count);
    Picker picker(list);
    const int endRow = pastTheEnd ? count - 1 : 0;
    if (!pastTheEnd) {
        for (int i = 1; i < count; ++i) {
            picker.p->tap("goRight");
            picker.t.clock.advance(settle);
        }
        QVERIFY(restsOn(picker, count - 1));
    }

    const int step = pastTheEnd ? -5 : 5;
    int finger = 2000;
    picker.p->touchDown(finger);
    const auto crossed = [&] {
        const double y = picker.area().row(endRow)->y();
        return pastTheEnd ? y < 0 : y > 0;
    };
    for (int moves = 0; !crossed(); ++moves) {
        QVERIFY2(moves < 2000, "the drag should carry the end row across the centre line");
        picker.p->touchMove(finger += step);
    }
    for (int left = beyond; left > 0; left -= 5)
        picker.p->touchMove(finger += step);
    picker.p->touchUp();
    QCOMPARE(picker.p->returnData(), std::optional<QString>(list[endRow]));
    picker.t.clock.advance(settle);
    QVERIFY(restsOn(picker, endRow));
    QCOMPARE(picker.ys(), placesAround(count, endRow));

    const QString away = pastTheEnd ? QStringLiteral("goLeft") : QStringLiteral("goRight");
    const QString back = pastTheEnd ? QStringLiteral("goRight") : QStringLiteral("goLeft");
    const int neighbour = pastTheEnd ? endRow - 1 : endRow + 1;
    QVERIFY(picker.p->tap(away));
    picker.t.clock.advance(settle);
    QVERIFY(restsOn(picker, neighbour));
    QCOMPARE(picker.ys(), placesAround(count, neighbour));
    QVERIFY(picker.p->tap(back));
    picker.t.clock.advance(settle);
    QVERIFY(restsOn(picker, endRow));
    QCOMPARE(picker.ys(), placesAround(count, endRow));

    std::optional<QString> handed;
    connect(picker.p, &scroller::done, this, [&] { handed = picker.p->returnData(); });
    QVERIFY(picker.p->tap("doneBtn"));
    QCOMPARE(handed, std::optional<QString>(list[endRow]));
}

void PaperPicker::releaseOnAControlEndsTheDrag_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("previous arrow") << "goLeft";
    QTest::newRow("next arrow") << "goRight";
    QTest::newRow("done") << "doneBtn";
}

void PaperPicker::releaseOnAControlEndsTheDrag()
{
    QFETCH(QString, control);
    Picker picker;
    QSignalSpy done(picker.p, &scroller::done);
    picker.drag(400, {375, 350});
    QVERIFY(picker.p->hasHandler(scroller::touchArea, Event::Move));
    QVERIFY(picker.p->release(control));
    QVERIFY(!picker.p->hasHandler(scroller::touchArea, Event::Move));
    QVERIFY(!picker.p->hasHandler(scroller::touchArea, Event::Release));
    picker.t.clock.advance(settle);
    // Aligned, not stepped: the release alone is no arrow press.
    QVERIFY(restsOn(picker, 1));
    QCOMPARE(done.count(), 0);
}

void PaperPicker::arrowStepsAndLocks_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("selected");
    QTest::newRow("next") << "goRight" << "goLeft" << 0 << 1;
    QTest::newRow("previous") << "goLeft" << "goRight" << 1 << 0;
}

void PaperPicker::arrowStepsAndLocks()
{
    QFETCH(QString, arrow);
    QFETCH(QString, other);
    QFETCH(int, start);
    QFETCH(int, selected);
    Picker picker;
    if (start > 0) {
        picker.p->tap("goRight");
        picker.t.clock.advance(settle);
    }
    QVERIFY(restsOn(picker, start));

    QVERIFY(picker.p->tap(arrow));
    // The stock the step brings to the centre is selected at once.
    QCOMPARE(picker.p->returnData(), std::optional<QString>(stocks[selected]));
    QVERIFY(!picker.p->at(arrow).takesTouches());
    QVERIFY(picker.p->at(other).takesTouches());
    picker.t.clock.advance(990);
    QVERIFY(!picker.p->tap(arrow));
    QVERIFY(restsOn(picker, selected));
    picker.t.clock.advance(10);
    QVERIFY(picker.p->at(arrow).takesTouches());
}

void PaperPicker::arrowAlignsAfter200ms()
{
    Picker picker(QStringList{"A", "B", "C"});
    // Rows left between their slots: the step moves none of them.
    const std::vector<drum::Look> between{{-20, 0.85, 54}, {60, 0.55, 48}, {120, 0.25, 28}};
    for (int i = 0; i < 3; ++i)
        picker.area().row(i)->setLook(between[std::size_t(i)]);
    picker.p->tap("goRight");
    picker.t.clock.advance(199);
    QCOMPARE(picker.ys(), (std::vector<double>{-20, 60, 120}));
    QCOMPARE(picker.p->returnData(), std::optional<QString>("A"));
    // The alignment settles on the row nearest the centre.
    picker.t.clock.advance(1 + scrollArea::alignGlideMs + 20);
    QVERIFY(restsOn(picker, 0));
}

void PaperPicker::arrowsAtBothEnds()
{
    Picker picker;
    picker.p->tap("goLeft");
    picker.t.clock.advance(scroller::arrowAlignMs);
    QCOMPARE(picker.ys(), builtPositions(7));
    picker.t.clock.advance(settle);
    QCOMPARE(picker.ys(), builtPositions(7));
    QCOMPARE(picker.p->returnData(), std::optional<QString>(stocks[0]));

    for (int i = 1; i < stocks.size(); ++i) {
        picker.p->tap("goRight");
        picker.t.clock.advance(settle);
        QVERIFY(restsOn(picker, i));
    }
    const std::vector<double> onTheLast{-240, -225, -210, -175, -137.5, -80, 0};
    QCOMPARE(picker.ys(), onTheLast);
    picker.p->tap("goRight");
    picker.t.clock.advance(scroller::arrowAlignMs);
    QCOMPARE(picker.ys(), onTheLast);
    picker.t.clock.advance(settle);
    QCOMPARE(picker.ys(), onTheLast);
    QCOMPARE(picker.p->returnData(), std::optional<QString>(stocks.last()));
}

void PaperPicker::stepGlidesRedrawEveryFrameFor700ms()
{
    Picker picker;
    scrollerText* third = picker.area().row(2);
    int changes = 0;
    connect(third, &scrollerText::lookChanged, this, [&] { ++changes; });
    // The class-level step on its own glides for 0.7 s.
    picker.area().nextStock();
    picker.t.clock.advance(680);
    QVERIFY(third->y() > 80);
    QVERIFY(changes >= 3 * 38);
    picker.t.clock.advance(40);
    QVERIFY(third->look() == drum::slot(1));
    QVERIFY(!picker.t->glides().isGliding(third, "y"));
}

void PaperPicker::newerMovesReplaceRunningGlides()
{
    {
        // A finger on the drum during a glide holds the rows it moves.
        Picker picker;
        picker.p->tap("goRight");
        picker.t.clock.advance(300);
        picker.drag(400, {390});
        const std::vector<double> held = picker.ys();
        picker.t.clock.advance(500);
        QCOMPARE(picker.ys(), held);
        picker.p->touchUp();
        picker.t.clock.advance(settle);
        QVERIFY(restsOn(picker, 1));
    }
    {
        // A second arrow during a glide issues new glides over the old ones.
        Picker picker;
        picker.p->tap("goRight");
        picker.t.clock.advance(100);
        picker.p->tap("goLeft");
        picker.t.clock.advance(2 * settle);
        const auto selected = picker.p->returnData();
        QVERIFY(selected);
        // The far rows were sent on by 15 mid-glide and snap where they stood; every row that
        // can be seen rests in its slot.
        QVERIFY(restsOn(picker, int(stocks.indexOf(*selected)), 3));
    }
}

void PaperPicker::doneRightAfterAStep()
{
    Picker picker;
    std::optional<QString> label;
    connect(picker.p, &scroller::done, this, [&] {
        // What an opener does: read the selection and remove the pop-up, mid-glide.
        label = picker.p->returnData();
        picker.host.removePopup(picker.p);
    });
    picker.p->tap("goRight");
    picker.p->tap("doneBtn");
    QCOMPARE(label, std::optional<QString>(stocks[1]));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(picker.host.popups().empty());
    // The glides and timers went with the pop-up.
    picker.t.clock.advance(2 * settle);
    QCOMPARE(picker.t->glides().activeCount(), std::size_t(0));
    QCOMPARE(scrollArea::returnData(picker.t.context()), std::optional<QString>(stocks[1]));
}

void PaperPicker::doneDetachesThePickersHandlers()
{
    Picker picker;
    QSignalSpy done(picker.p, &scroller::done);
    picker.p->tap("doneBtn");
    QCOMPARE(done.count(), 1);
    for (const char* name : {"goLeft", "goRight", "doneBtn"}) {
        QVERIFY(!picker.p->hasHandler(QString::fromLatin1(name), Event::Click));
        QVERIFY(!picker.p->hasHandler(QString::fromLatin1(name), Event::Release));
    }
    QVERIFY(!picker.p->tap("goRight"));
    picker.p->tap("doneBtn");
    QCOMPARE(done.count(), 1);
    QCOMPARE(picker.p->returnData(), std::optional<QString>(stocks[0]));
}

void PaperPicker::slidesInFromBelow()
{
    Picker picker;
    QCOMPARE(picker.p->y(), scroller::sheetRestingY);
    picker.p->slideIn();
    QCOMPARE(picker.p->y(), scroller::sheetHiddenY);
    QVERIFY(scroller::sheetHiddenY >= 768);
    picker.t.clock.advance(100);
    QVERIFY(picker.p->y() < scroller::sheetHiddenY && picker.p->y() > scroller::sheetRestingY);
    picker.t.clock.advance(120);
    QCOMPARE(picker.p->y(), scroller::sheetRestingY);
}

QTEST_GUILESS_MAIN(PaperPicker)
#include "tst_picker.moc"
