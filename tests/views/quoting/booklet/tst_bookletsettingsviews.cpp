// The artwork of the booklet finishing settings: every named control has its element, the
// charges lie as a table, typing and Save reach the screen, the refusal is drawn, and screenshots.
#include "app/qmlplugins.h"
#include "quoting/booklet/bookletsettings.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList bookletControls = {"saddleChargePer", "perfectChargePer", "saddleSetup", "perfectSetup", "generalSave",
                                     "generalBack", "inlineBookletCharge", "BRlogo", "saveMessage", "bkgrnd"};

// A screen drawn as the app draws it, on a 1024 x 768 stage.
struct Stage : test::ViewStage
{
    explicit Stage(Screen& screen)
        : ViewStage(screen, QStringLiteral(SCREENSHOT_DIR), {.clickNeedsElement = false, .settleBeforeShot = false})
    {
    }
};
}  // namespace

class BookletSettingsViews : public QObject
{
    Q_OBJECT
private slots:
    void bookletSettings();
};

void BookletSettingsViews::bookletSettings()
{
    TestContext t;
    brellow::bookletSettings& s = *t->screens().open<brellow::bookletSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString& name : bookletControls)
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : QStringList{"saddleChargePer", "perfectChargePer", "saddleSetup", "perfectSetup", "generalSave", "generalBack"})
        QVERIFY2(stage.isTouchTarget(name), qPrintable(name));
    QCOMPARE(stage.element("BRlogo")->position(), QPointF(18, 3));

    // A table: per book left of set-up, saddle stitching above perfect binding.
    QVERIFY(stage.centre("saddleChargePer").x() < stage.centre("saddleSetup").x());
    QCOMPARE(stage.centre("saddleChargePer").y(), stage.centre("saddleSetup").y());
    QCOMPARE(stage.centre("saddleChargePer").x(), stage.centre("perfectChargePer").x());
    QVERIFY(stage.centre("saddleChargePer").y() < stage.centre("perfectChargePer").y());
    stage.shot("bookletsettings.png");

    // Typing reaches the field; Save stores and uploads.
    stage.click("saddleSetup");
    stage.clearField();
    stage.type("60");
    QCOMPARE(s.at("saddleSetup").text(), QString("60"));
    stage.click("generalSave");
    QCOMPARE(t->stores().open("bookletsettings").get("saddleSetup"), StoredValue(60.0));
    QCOMPARE(t.transport.count(), std::size_t(2));
    QVERIFY(stage.element("saveMessage")->isVisible());
    stage.shot("bookletsettings-sending.png");

    // A charge that is no number: the message is drawn.
    stage.click("perfectSetup");
    QTest::keyClick(&stage.view, Qt::Key_End);
    stage.type("..");
    stage.click("generalSave");
    QVERIFY(stage.element("saveMessage")->isVisible());
    const QImage image = stage.shot("bookletsettings-refused.png");
    // Back in its one place on every screen, nothing else drawn there.
    QCOMPARE(stage.drawn("generalBack"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("generalBack"), QStringList());
    QVERIFY(test::colourCount(image) > 6);
    QCOMPARE(t.transport.count(), std::size_t(2));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));

    QSignalSpy closed(&s, &Screen::closeRequested);
    stage.click("generalBack");
    QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(BookletSettingsViews)
#include "tst_bookletsettingsviews.moc"
