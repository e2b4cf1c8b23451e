// The flat-sheet job entry's artwork: every named control has its element, touch targets are
// large enough, taps and typing on the elements reach the model, and screenshots of the empty
// entry, a described job, the paper picker over it while it slides in and at rest, and a
// catalogue too short to preselect.
#include "app/qmlplugins.h"
#include "quoting/flat/flatsheetspecs1.h"
#include "quoting/flat/flatsheetspecs2.h"
#include "quoting/flat/flatsheetvalues.h"
#include "settings/paperstocks1.h"
#include "support/testcontext.h"
#include "support/viewstage.h"
#include "widgets/scroller.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList touchTargets = {"FlatWidth",   "FlatHeight",  "paperBtn",   "FSFrontFull",       "FSFrontBlack",
                                  "FSFrontNone", "FSBackFull",  "FSBackBlack", "FSBackNone",       "ZeroBleedCheckBox",
                                  "FSNext1",     "FSBack1",     "StartOverBtn"};

// The entry screen and its pop-ups drawn as the app draws them, on a 1024 x 768 stage; a tap
// lets the pop-ups it opens load.
struct Stage : test::ViewStage
{
    explicit Stage(Screen& screen)
        : ViewStage(screen, QStringLiteral(SCREENSHOT_DIR), {.settleAfterClick = true})
    {
    }
};

void primeCatalogue(TestContext& t)
{
    PaperStocks1 catalogue(t.context());
    catalogue.leave();
}

}  // namespace

class FlatSheetEntryViews : public QObject
{
    Q_OBJECT
private slots:
    void entryScreen();
    void pickerOverTheEntry();
    void shortCatalogue();
};

void FlatSheetEntryViews::entryScreen()
{
    TestContext t;
    primeCatalogue(t);
    FlatSheetSpecs1& s = *t->screens().open<FlatSheetSpecs1>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString& name : s.controlNames())
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : touchTargets) {
        QQuickItem* item = stage.element(name);
        QVERIFY2(item->isVisible(), qPrintable(name));
        QVERIFY2(item->width() >= 44 && item->height() >= 44, qPrintable(name));
    }
    QCOMPARE(stage.element("BRlogo")->position(), QPointF(18, 3));
    QCOMPARE(stage.element("FSNext1")->opacity(), 0.5);
    stage.shot("flatsheetspecs1-empty.png");

    // Typing goes through the field's input rules into the model.
    stage.click("FlatWidth");
    stage.type("3a.5");
    QCOMPARE(s.at("FlatWidth").text(), QString("3.5"));
    stage.click("FlatHeight");
    stage.type("2");
    QCOMPARE(s.at("FlatHeight").text(), QString("2"));

    // Colour taps light their choice and Next follows at once.
    stage.click("FSFrontFull");
    QVERIFY(s.at("FSFrontFull").isOn());
    QCOMPARE(stage.element("FSNext1")->opacity(), 1.0);
    stage.click("FSBackBlack");
    QVERIFY(s.at("FSBackBlack").isOn());
    stage.click("FSBackNone");
    QVERIFY(s.at("FSBackNone").isOn());
    QVERIFY(!s.at("FSBackBlack").isOn());
    stage.click("FSBackBlack");
    stage.click("ZeroBleedCheckBox");
    QVERIFY(s.at("ZeroBleedCheckBox").isOn());

    // A tap between the controls ends text entry.
    stage.click("FlatHeight");
    QVERIFY(s.at("FlatHeight").isFocused());
    QTest::mouseClick(&stage.view, Qt::LeftButton, {}, QPoint(512, 640));
    stage.settle();
    QVERIFY(!s.at("FlatHeight").isFocused());
    stage.shot("flatsheetspecs1-job.png");
    // Back in its one place on every screen, nothing else drawn there.
    QCOMPARE(stage.drawn("FSBack1"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("FSBack1"), QStringList());

    stage.click("FSNext1");
    QVERIFY(s.quoteScreen());
    QCOMPARE(t->flatJob().entry.zeroBleed, true);
    QCOMPARE(t->flatJob().entry.flatW, 3.5);
    s.quoteScreen()->tap("FSBack2");
    stage.settle();

    int closed = 0;
    QObject::connect(&s, &Screen::closeRequested, [&closed] { ++closed; });
    stage.click("FSBack1");
    QCOMPARE(closed, 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void FlatSheetEntryViews::pickerOverTheEntry()
{
    TestContext t;
    primeCatalogue(t);
    FlatSheetSpecs1& s = *t->screens().open<FlatSheetSpecs1>(t.context());
    s.typeText("FlatWidth", "3.5");
    s.typeText("FlatHeight", "2");
    s.tap("FSFrontFull");
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));

    stage.click("paperStockName");  // the label is part of the button
    QVERIFY(s.picker());
    QVERIFY(stage.element("doneBtn"));
    t.clock.advance(60);
    stage.shot("flatsheetspecs1-picker-sliding.png");
    QVERIFY(stage.element("doneBtn")->mapToScene(QPointF()).y() > scroller::sheetRestingY);
    t.clock.advance(200);
    stage.shot("flatsheetspecs1-picker.png");

    // The picker covers the entry: a tap on a colour choice beneath reaches nothing.
    QTest::mouseClick(&stage.view, Qt::LeftButton, {}, stage.centre("FSBackFull"));
    stage.settle();
    QVERIFY(!s.at("FSBackFull").isOn());

    stage.click("goRight");
    t.clock.advance(1000);
    stage.click("doneBtn");
    QVERIFY(s.picker() == nullptr);
    QVERIFY(!stage.element("doneBtn"));
    QCOMPARE(s.at("paperStockName").text(), QString("100# Gloss Enamel 12x18"));
    QCOMPARE(t->flatJob().entry.FSpaperName, QString("100# Gloss Enamel 12x18"));
    // The whole name shows, with the sheet size that tells the stocks apart.
    QQuickItem* label = stage.element("paperStockNameText");
    QVERIFY(label);
    QVERIFY(!label->property("truncated").toBool());
    stage.shot("flatsheetspecs1-picked.png");

    // An administrator's longer name still shows whole.
    s.at("paperStockName").setText("100# Gloss Enamel Cover Heavyweight Silk 19x13");
    stage.settle();
    QVERIFY(!label->property("truncated").toBool());
    stage.shot("flatsheetspecs1-long-stock-name.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void FlatSheetEntryViews::shortCatalogue()
{
    TestContext t;
    t->paperCatalogue().setNames({"Only Stock"});
    FlatSheetSpecs1& s = *t->screens().open<FlatSheetSpecs1>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    QVERIFY(stage.element("paperStockName")->isVisible());
    QCOMPARE(s.at("paperStockName").text(), QString("Choose a stock"));
    stage.shot("flatsheetspecs1-nostock.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(FlatSheetEntryViews)
#include "tst_flatsheetspecs1views.moc"
