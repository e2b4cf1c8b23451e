// The booklet entry's artwork: every named control has its element, touch targets are large
// enough, taps and typing on the elements reach the model, "None" shows faint and takes no tap,
// and screenshots of the empty entry, a described booklet and the paper picker over it.
#include "app/qmlplugins.h"
#include "quoting/booklet/bookletjobvalues.h"
#include "quoting/booklet/bookletspecs1.h"
#include "quoting/booklet/bookletspecs2.h"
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

// Held to the size check in entryScreen. The two "None" choices are left out because they take no
// tap.
const QStringList touchTargets = {"BookletWidth",    "BookletHeight",    "coverPaperBtn", "insidePaperBtn",
                                  "CoverColorFull",  "CoverColorBlack",  "InsideColorFull", "InsideColorBlack",
                                  "BookCheckBox",    "BookletNext",      "BookletBack",     "StartOverBtn"};

struct Stage : test::ViewStage
{
    explicit Stage(Screen& screen)
        : ViewStage(screen, QStringLiteral(SCREENSHOT_DIR), {.settleAfterClick = true})
    {
    }
};

// Call this before opening BookletSpecs1, as both tests do. The catalogue is a local that is gone
// on return, so only what it leaves in the context serves the screen.
void prime(TestContext& t)
{
    PaperStocks1 catalogue(t.context());
    catalogue.leave();
    t->stores().open(firstRunStore).set("firstRun2", QString("done"));
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Both build a fresh TestContext, so neither
// relies on what the other stored.
class BookletEntryViews : public QObject
{
    Q_OBJECT
private slots:
    void entryScreen();
    void pickerOverTheEntry();
};

// One continuous run through the entry: input goes in at the window, and the checks read the model
// behind it. Later steps need the sizes and colours entered earlier, so the order matters.
void BookletEntryViews::entryScreen()
{
    TestContext t;
    prime(t);
    BookletSpecs1& s = *t->screens().open<BookletSpecs1>(t.context());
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
    // Next stays at half strength until both sizes and both colours are in: still 0.5 after the
    // cover colour below, 1.0 after the inside colour, with no paper picked.
    QCOMPARE(stage.element("BookletNext")->opacity(), 0.5);
    QCOMPARE(stage.element("CoverColorNone")->opacity(), 0.4);
    QCOMPARE(stage.element("InsideColorNone")->opacity(), 0.4);
    stage.shot("bookletspecs1-empty.png");

    // Typing goes through the field's input rules into the model.
    stage.click("BookletWidth");
    // The letter is dropped and the digits around it are kept, so "1a1" leaves "11".
    stage.type("1a1");
    QCOMPARE(s.at("BookletWidth").text(), QString("11"));
    stage.click("BookletHeight");
    stage.type("8.5");
    QCOMPARE(s.at("BookletHeight").text(), QString("8.5"));

    // Colour taps light their choice and Next follows at once.
    stage.click("CoverColorFull");
    QVERIFY(s.at("CoverColorFull").isOn());
    QCOMPARE(stage.element("BookletNext")->opacity(), 0.5);
    stage.click("InsideColorBlack");
    QVERIFY(s.at("InsideColorBlack").isOn());
    QCOMPARE(stage.element("BookletNext")->opacity(), 1.0);
    stage.click("BookCheckBox");
    QVERIFY(s.at("BookCheckBox").isOn());

    // A tap between the controls ends text entry.
    stage.click("BookletHeight");
    // Checked first, so that the tap below has a focus to take away.
    QVERIFY(s.at("BookletHeight").isFocused());
    // No control is named at this point, so the click goes straight to the window and the settling
    // is done by hand.
    QTest::mouseClick(&stage.view, Qt::LeftButton, {}, QPoint(512, 640));
    stage.settle();
    QVERIFY(!s.at("BookletHeight").isFocused());
    // "None" takes no tap: it lands on the background.
    stage.click("CoverColorNone");
    QVERIFY(!s.at("CoverColorNone").isOn());
    QVERIFY(s.at("CoverColorFull").isOn());
    stage.shot("bookletspecs1-booklet.png");
    QCOMPARE(stage.drawn("BookletBack"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("BookletBack"), QStringList());

    stage.click("BookletNext");
    QVERIFY(s.quoteScreen());
    // Typed as 11 wide by 8.5 high, the job holds 8.5 by 11: the two sides change places on the
    // way.
    QCOMPARE(t->bookletJob().entry.bookletW, 8.5);
    QCOMPARE(t->bookletJob().entry.bookletH, 11.0);
    // The box was ticked above, and the job's flag is false with it.
    QVERIFY(!t->bookletJob().entry.inlineBookletMaking);
    // Leaves the quote screen through its model, so that the entry's own Back can be tested next.
    s.quoteScreen()->tap("BookBack2");
    stage.settle();

    int closed = 0;
    QObject::connect(&s, &Screen::closeRequested, [&closed] { ++closed; });
    stage.click("BookletBack");
    QCOMPARE(closed, 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void BookletEntryViews::pickerOverTheEntry()
{
    TestContext t;
    prime(t);
    BookletSpecs1& s = *t->screens().open<BookletSpecs1>(t.context());
    // Filled through the model before the stage exists. The inside colour stays unchosen, so the
    // covered tap further down would show if it got through.
    s.typeText("BookletWidth", "5.5");
    s.typeText("BookletHeight", "8.5");
    s.tap("CoverColorFull");
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));

    stage.click("insidePaperBtn");
    QVERIFY(s.picker());
    QVERIFY(!s.pickingCover());
    QVERIFY(stage.element("doneBtn"));
    t.clock.advance(60);
    // Y grows downwards, so a larger value means that the sheet is still below its resting place
    // 60 into the test clock.
    QVERIFY(stage.element("doneBtn")->mapToScene(QPointF()).y() > scroller::sheetRestingY);
    t.clock.advance(200);
    stage.shot("bookletspecs1-picker.png");

    // The picker covers the entry: a tap on a colour choice beneath reaches nothing.
    QTest::mouseClick(&stage.view, Qt::LeftButton, {}, stage.centre("InsideColorFull"));
    stage.settle();
    QVERIFY(!s.at("InsideColorFull").isOn());

    stage.click("goRight");
    t.clock.advance(1000);
    stage.click("doneBtn");
    QVERIFY(!s.picker());
    // The picker's elements are removed with it, not merely hidden.
    QVERIFY(!stage.element("doneBtn"));
    // The picked paper must reach both the button's text and the job, without Next being tapped.
    QCOMPARE(s.at("insidePaperBtn").text(), QString("100# Gloss Enamel 12x18"));
    QCOMPARE(t->bookletJob().entry.insidePaperName, QString("100# Gloss Enamel 12x18"));
    stage.shot("bookletspecs1-picked.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(BookletEntryViews)
#include "tst_bookletspecs1views.moc"
