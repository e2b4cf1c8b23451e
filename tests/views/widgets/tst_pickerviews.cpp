// The paper picker's artwork over an opener: every control has its element, the rows are drawn
// where the model puts them on every frame, taps and drags on the elements reach the model, and
// screenshots at rest, mid-drag, after a step, sliding in and empty.
#include "app/qmlplugins.h"
#include "support/testcontext.h"
#include "support/viewstage.h"
#include "widgets/scroller.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList stocks = {"80# Gloss Text", "100# Gloss Text", "80# Gloss Cover", "100# Gloss Cover",
                            "14pt C2S", "16pt C2S", "70# Uncoated"};
const QStringList controls = {"goLeft", "goRight", "doneBtn", "bar1", "bar2", "bar3", "touchArea"};

// The stand-in opener with the picker open over it.
struct Opener
{
    explicit Opener(const QStringList& list)
    {
        t->paperCatalogue().setNames(list);
        picker = host.openPopup<scroller>(t.context());
    }

    TestContext t;
    Screen host{t.context(), QStringLiteral("Opener"), QUrl(QStringLiteral("qrc:/Brellow/Ui/PendingScreen.qml"))};
    scroller* picker = nullptr;
};

// Only the picker's own artwork; the stand-in opener is not under test.
bool pickerWarning(const QQmlError& w)
{
    return w.url().path().startsWith(QStringLiteral("/Brellow/Widgets/"));
}

// The picker over a stand-in opener, drawn as the app draws a screen with its pop-ups on the
// 1024 x 768 stage.
struct Stage : Opener, test::ViewStage
{
    explicit Stage(const QStringList& list = stocks)
        : Opener(list), ViewStage(host, QStringLiteral(SCREENSHOT_DIR), {.keepWarning = pickerWarning})
    {
    }

    // Where the model puts the centre of row i on the stage.
    qreal modelCentre(int i) const
    {
        return picker->y() + picker->centreLine() + picker->area()->row(i)->y();
    }
};

// Drawn positions go through the item transforms in single precision.
#define QCOMPARE_DRAWN(actual, expected) \
    QVERIFY2(qAbs((actual) - (expected)) < 0.01, qPrintable(QStringLiteral("%1, expected %2").arg(actual).arg(expected)))

}  // namespace

class PickerViews : public QObject
{
    Q_OBJECT
private slots:
    void drawsTheDrum();
    void arrowsAndDoneReachThePicker();
    void dragOnTheDrum();
    void pushedPastTheEnd();
    void slidingIn();
    void emptyCatalogue();
};

void PickerViews::drawsTheDrum()
{
    Stage stage;
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    for (const QString& name : controls)
        QVERIFY2(stage.element(name), qPrintable(name));
    for (int i = 0; i < stocks.size(); ++i)
        QVERIFY(stage.element(QStringLiteral("index%1").arg(i)));
    for (const QString name : {"goLeft", "goRight", "doneBtn"}) {
        QVERIFY(stage.element(name)->width() >= 44);
        QVERIFY(stage.element(name)->height() >= 44);
    }

    // The selection sits on the centre line at full height; its neighbours are squeezed and faint.
    QCOMPARE_DRAWN(stage.drawn("index0").center().y(), stage.modelCentre(0));
    QCOMPARE_DRAWN(stage.drawn("index0").height(), 57.3);
    QCOMPARE_DRAWN(stage.drawn("index1").center().y(), stage.modelCentre(1));
    QCOMPARE_DRAWN(stage.drawn("index1").height(), 45.0);
    QCOMPARE(stage.element("index1")->opacity(), 0.4);
    QCOMPARE_DRAWN(stage.drawn("index2").height(), 25.0);
    QVERIFY(!stage.element("index4")->isVisible());
    // The touch area lies over the rows.
    const QRectF touch = stage.drawn("touchArea");
    QVERIFY(touch.contains(stage.drawn("index0")));
    QVERIFY(!touch.contains(stage.centreOf("goRight")));

    stage.shot("picker.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PickerViews::arrowsAndDoneReachThePicker()
{
    Stage stage;
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    QSignalSpy done(stage.picker, &scroller::done);

    stage.click("goRight");
    QCOMPARE(stage.picker->returnData(), std::optional<QString>(stocks[1]));
    QVERIFY(!stage.picker->at("goRight").takesTouches());
    // Locked: a second tap is lost.
    stage.click("goRight");
    stage.t.clock.advance(scroller::arrowLockMs);
    QCOMPARE(stage.picker->returnData(), std::optional<QString>(stocks[1]));
    QCOMPARE_DRAWN(stage.drawn("index1").center().y(), stage.modelCentre(1));
    QCOMPARE_DRAWN(stage.drawn("index1").height(), 57.3);
    stage.click("goRight");
    stage.t.clock.advance(scroller::arrowLockMs);
    QCOMPARE(stage.picker->returnData(), std::optional<QString>(stocks[2]));
    stage.shot("picker-stepped.png");

    stage.click("goLeft");
    QCOMPARE(stage.picker->returnData(), std::optional<QString>(stocks[1]));
    stage.click("doneBtn");
    QCOMPARE(done.count(), 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PickerViews::dragOnTheDrum()
{
    Stage stage;
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    const QPoint start = stage.centreOf("index1").toPoint();
    QTest::mousePress(&stage.view, Qt::LeftButton, {}, start);
    QTest::mouseMove(&stage.view, start - QPoint(0, 25));
    QTest::mouseMove(&stage.view, start - QPoint(0, 50));
    QCOMPARE(stage.picker->area()->row(1)->y(), 37.03125);
    QCOMPARE_DRAWN(stage.drawn("index1").center().y(), stage.modelCentre(1));
    stage.shot("picker-drag.png");

    QTest::mouseRelease(&stage.view, Qt::LeftButton, {}, start - QPoint(0, 50));
    QCOMPARE(stage.picker->returnData(), std::optional<QString>(stocks[1]));
    // The drawing follows the glide frame by frame.
    qreal last = stage.drawn("index1").center().y();
    for (int frame = 0; frame < 10; ++frame) {
        stage.t.clock.advance(17);
        const qreal now = stage.drawn("index1").center().y();
        QCOMPARE_DRAWN(now, stage.modelCentre(1));
        QVERIFY(now < last);
        last = now;
    }
    stage.t.clock.advance(scrollArea::alignGlideMs);
    QCOMPARE_DRAWN(stage.drawn("index1").center().y(), stage.picker->y() + stage.picker->centreLine());
    stage.shot("picker-dragged.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

// Ten upward drags of 395 units in moves of 5 over 41 stocks carry the drum far past its end:
// the last stock comes back to the centre line in sight, the one before it above, and the
// arrows step on from there.
void PickerViews::pushedPastTheEnd()
{
    QStringList many;
    for (int i = 0; i < 41; ++i)
        many << QStringLiteral("Picker %1").arg(i);
    Stage stage(many);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    const int x = int(stage.centreOf("index0").x());
    for (int drag = 0; drag < 10; ++drag) {
        QTest::mousePress(&stage.view, Qt::LeftButton, {}, QPoint(x, 720));
        for (int y = 715; y >= 325; y -= 5)
            QTest::mouseMove(&stage.view, QPoint(x, y));
        QTest::mouseRelease(&stage.view, Qt::LeftButton, {}, QPoint(x, 325));
        stage.t.clock.advance(scrollArea::alignGlideMs);
    }
    stage.t.clock.advance(scrollArea::alignGlideMs);
    stage.settle();
    QCOMPARE(stage.picker->returnData(), std::optional<QString>(many.last()));
    const qreal centre = stage.picker->y() + stage.picker->centreLine();
    QVERIFY(stage.element("index40")->isVisible());
    QCOMPARE(stage.element("index40")->opacity(), 1.0);
    QCOMPARE_DRAWN(stage.drawn("index40").center().y(), centre);
    QCOMPARE_DRAWN(stage.drawn("index40").height(), 57.3);
    QCOMPARE_DRAWN(stage.drawn("index39").center().y(), centre - 80);
    QVERIFY(!stage.element("index35")->isVisible());
    stage.shot("picker-past-the-end.png");

    stage.click("goLeft");
    stage.t.clock.advance(scroller::arrowLockMs);
    QCOMPARE(stage.picker->returnData(), std::optional<QString>(many[39]));
    QCOMPARE_DRAWN(stage.drawn("index39").center().y(), centre);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PickerViews::slidingIn()
{
    Stage stage;
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.picker->slideIn();
    stage.settle();
    QVERIFY(stage.centreOf("doneBtn").y() > 768);
    stage.t.clock.advance(51);
    const qreal midway = stage.centreOf("doneBtn").y();
    QVERIFY(midway < 768 && midway > scroller::sheetRestingY);
    stage.shot("picker-sliding.png");
    stage.t.clock.advance(scroller::slideMs);
    QCOMPARE_DRAWN(stage.drawn("index0").center().y(), scroller::sheetRestingY + stage.picker->centreLine());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PickerViews::emptyCatalogue()
{
    Stage stage(QStringList{});
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    QVERIFY(!stage.element("index0"));
    stage.click("goRight");
    QSignalSpy done(stage.picker, &scroller::done);
    stage.click("doneBtn");
    QCOMPARE(done.count(), 1);
    QCOMPARE(stage.picker->returnData(), std::nullopt);
    stage.shot("picker-empty.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(PickerViews)
#include "tst_pickerviews.moc"
