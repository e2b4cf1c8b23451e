// The artwork of the booklet quote screen and its job details: every named control has its
// element, touches and typing reach the screen, the apply box dims lamination, E-mail takes no
// tap until a price, the notes under the price, the pop-up keeps touches off the screen beneath,
// the two sheet drawings show the calculation's pages, and screenshots of all of them.
#include "app/qmlplugins.h"
#include "quoting/booklet/bookletspecs2.h"
#include "quoting/booklet/jobdetailsforbook.h"
#include "support/bookletsupport.h"
#include "support/viewstage.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList touchControls = {"BookletQuantity", "NumberOfPages", "glossCoatingBtn", "lustrelBtn",
                                   "UVCoatingBtn",    "variableDataBtn", "perfectBtn",    "laminationBtn",
                                   "applyBtn",        "BookCalculate",  "DetailsBtn",     "BookEmail",
                                   "BookBack2",       "StartOverBtn"};

struct Stage : test::ViewStage
{
    explicit Stage(Screen& screen)
        : ViewStage(screen, QStringLiteral(SCREENSHOT_DIR),
                    {.processEventsBeforeClick = true, .clickNeedsElement = false, .settleBeforeShot = false})
    {
    }
};

struct Job
{
    explicit Job(double width = 5.5, double height = 8.5)
    {
        test::primeBookletSettings(t);
        test::saveMarkUp(t, 40);
        test::enterBooklet(t, width, height);
    }
    TestContext t;
};

QString shownNote(test::ViewStage& stage, const QString& name)
{
    QQuickItem* item = stage.element(name);
    return item && item->isVisible() ? item->property("text").toString() : QString();
}

}  // namespace

class BookletSpecs2Views : public QObject
{
    Q_OBJECT
private slots:
    void quoteScreenAndDetails();
    void notesUnderThePrice();
    void detailsShowLongStockNamesWhole();
    void metricNothingFitsSaysWhy();
};

void BookletSpecs2Views::quoteScreenAndDetails()
{
    Job job;
    test::setAdmin(job.t, QString("true"));
    BookletSpecs2& s = *job.t->screens().open<BookletSpecs2>(job.t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));

    for (const QString& name : s.controlNames())
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : touchControls)
        QVERIFY2(stage.isTouchTarget(name), qPrintable(name));
    QCOMPARE(stage.element("BRlogo")->position(), QPointF(18, 3));
    QVERIFY(!stage.element("DetailsBtn")->isVisible());
    QVERIFY(stage.element("pricePerSheet")->isVisible());
    stage.shot("bookletspecs2-empty.png");

    stage.click("BookletQuantity");
    QQuickItem* input = stage.view.activeFocusItem();
    QVERIFY(input);
    QCOMPARE(input->property("inputMethodHints").toInt(), int(Qt::ImhDigitsOnly));
    stage.type("25x0");
    QCOMPARE(s.at("BookletQuantity").text(), QString("250"));
    stage.click("NumberOfPages");
    stage.type("48");
    QCOMPARE(s.at("NumberOfPages").text(), QString("48"));

    // Lamination on, then the apply box: lamination goes off and faint, and takes no tap.
    stage.click("laminationBtn");
    QVERIFY(s.at("laminationBtn").isOn());
    stage.click("glossCoatingBtn");
    stage.click("applyBtn");
    QVERIFY(s.at("applyBtn").isOn());
    QVERIFY(!s.at("laminationBtn").isOn());
    QCOMPARE(stage.element("laminationBtn")->opacity(), 0.4);
    stage.click("laminationBtn");
    QVERIFY(!s.at("laminationBtn").isOn());
    stage.click("perfectBtn");
    QVERIFY(s.at("perfectBtn").isOn());

    // The inactive E-mail takes no tap: no sign-in opens.
    stage.click("BookEmail");
    QVERIFY(s.popups().empty());

    stage.click("BookCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("$1826"));
    QCOMPARE(s.at("pricePerSheet").text(), QString("$0.87"));
    QVERIFY(stage.element("DetailsBtn")->isVisible());
    QVERIFY(s.at("BookEmail").takesTouches());
    stage.shot("bookletspecs2.png");
    QCOMPARE(stage.drawn("BookBack2"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("BookBack2"), QStringList());

    stage.click("DetailsBtn");
    QVERIFY(s.details());
    QTRY_VERIFY(stage.element("closeBtn"));
    for (const QString& name : s.details()->controlNames())
        QVERIFY2(stage.element(name), qPrintable(name));
    QVERIFY(stage.isTouchTarget("closeBtn"));
    // Both sheets drawn, four pages on each.
    QQuickItem* drawings = stage.element("sheetDrawings");
    QVERIFY(drawings);
    const QList<QObject*> repeaters = drawings->findChildren<QObject*>("pages");
    QCOMPARE(repeaters.size(), 2);
    for (QObject* pages : repeaters)
        QCOMPARE(pages->property("count").toInt(), 4);
    QCOMPARE(stage.element("sheet")->width(), s.details()->sheetRect().width());
    stage.shot("jobdetailsforbook.png");

    // The pop-up covers the screen: a tap where Calculate lies does not reach it.
    s.at("FinalQuote").setText(QString());
    stage.click("BookCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString());

    stage.click("closeBtn");
    QVERIFY(s.popups().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!stage.element("closeBtn"));

    QSignalSpy closing(&s, &Screen::closeRequested);
    stage.click("BookBack2");
    QCOMPARE(closing.count(), 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void BookletSpecs2Views::notesUnderThePrice()
{
    Job job(8.5, 11);
    BookletSpecs2& s = *job.t->screens().open<BookletSpecs2>(job.t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    QVERIFY(!stage.element("pricePerSheet")->isVisible());

    stage.click("BookCalculate");
    QCOMPARE(shownNote(stage, "resultNote"), QString("Enter a quantity"));
    stage.click("BookletQuantity");
    stage.type("500");
    QCOMPARE(shownNote(stage, "resultNote"), QString());
    stage.click("BookCalculate");
    QCOMPARE(shownNote(stage, "resultNote"), QString("Enter the number of pages"));
    stage.shot("bookletspecs2-enter-pages.png");

    // 18 saddle-stitched pages: priced as they are counted, with the quiet line under the price.
    stage.click("NumberOfPages");
    stage.type("18");
    stage.click("BookCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("$2387"));
    QCOMPARE(shownNote(stage, "pagesNote"), QString("Saddle-stitched booklets are printed in multiples of 4 pages"));
    QCOMPARE(shownNote(stage, "resultNote"), QString());
    stage.shot("bookletspecs2-pages-note.png");

    // The saddle-stitched details: one spread a sheet, turned, its two pages either side of the fold.
    stage.click("DetailsBtn");
    QTRY_VERIFY(stage.element("closeBtn"));
    QCOMPARE(s.details()->at("numberUp").text(), QString("Number Out: 4"));
    const QList<QObject*> repeaters = stage.element("sheetDrawings")->findChildren<QObject*>("pages");
    QCOMPARE(repeaters.size(), 2);
    QCOMPARE(repeaters.front()->property("count").toInt(), 2);
    stage.shot("jobdetailsforbook-saddle.png");
    stage.click("closeBtn");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!stage.element("closeBtn"));

    // 6 pages: the error result.
    stage.retype("NumberOfPages", "6");
    QCOMPARE(shownNote(stage, "pagesNote"), QString());
    stage.click("BookCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("ERROR"));
    QVERIFY(s.resultIsError());
    QVERIFY(!s.at("BookEmail").takesTouches());
    stage.shot("bookletspecs2-error.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

// Long stock names wrap under each sheet's title; the drawings, the captions and the key move
// down with them and nothing runs into the Close button.
void BookletSpecs2Views::detailsShowLongStockNamesWhole()
{
    Job job;
    BookletSpecs2& s = *job.t->screens().open<BookletSpecs2>(job.t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    s.typeText("BookletQuantity", "250");
    s.typeText("NumberOfPages", "48");
    s.tap("BookCalculate");
    QVERIFY(s.at("DetailsBtn").takesTouches());
    BookletSpecs1Values& entry = job.t->bookletJob().entry;
    entry.coverPaperName = QStringLiteral("100# Gloss Cover Recycled 12x18");
    entry.insidePaperName = QStringLiteral("80# Silk Text FSC Mixed 12x18");
    s.tap("DetailsBtn");
    QTRY_VERIFY(stage.element("closeBtn"));
    stage.settle();
    const QList<QQuickItem*> labels = stage.element("sheetDrawings")->findChildren<QQuickItem*>("stockLabel");
    QCOMPARE(labels.size(), 2);
    for (QQuickItem* label : labels) {
        QVERIFY(!label->property("truncated").toBool());
        QCOMPARE(label->property("lineCount").toInt(), 2);
    }
    QVERIFY(!stage.element("sheetCaption")->property("truncated").toBool());
    stage.shot("jobdetailsforbook-long-stock-names.png");
    for (const char* line : {"paperStock", "paperStock2"})
        QVERIFY(!stage.element(line)->childItems().first()->property("truncated").toBool());
    QVERIFY(stage.drawn("drawingKey").bottom() < stage.drawn("closeBtn").top());
}

// Metric units with the catalogue's sizes in inches: the reason is drawn whole, above the price per
// sheet the administrator sees.
void BookletSpecs2Views::metricNothingFitsSaysWhy()
{
    Job job(8.5, 11);
    job.t->stores().open("EmailSettings").set("admin", QString("true"));
    job.t->stores().open("generalsettings").set("firstRunUnitPref", QString("metric"));
    BookletSpecs2& s = *job.t->screens().open<BookletSpecs2>(job.t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.click("BookletQuantity");
    stage.type("500");
    stage.click("NumberOfPages");
    stage.type("16");
    stage.click("BookCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("ERROR"));
    QQuickItem* note = stage.element("resultNote");
    QCOMPARE(shownNote(stage, "resultNote"), QString("This job cannot be priced: nothing fits on this sheet. The shop's paper sizes are read in millimetres (the units are set in General Settings)"));
    QVERIFY(!note->property("truncated").toBool());
    QVERIFY(note->y() + note->height() <= stage.element("pricePerSheet")->y());
    stage.shot("bookletspecs2-metric-nothing-fits.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(BookletSpecs2Views)
#include "tst_bookletspecs2views.moc"
