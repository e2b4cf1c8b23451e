// The artwork of the flat-sheet quote screen and its job details: every named control has its
// element, touches and typing reach the screen, the pop-up keeps touches off the screen beneath,
// the sheet drawing shows the calculation's pieces, and screenshots of both.
#include "account/regwindow.h"
#include "app/qmlplugins.h"
#include "quoting/flat/flatsheetspecs2.h"
#include "quoting/flat/jobdetails.h"
#include "support/quotesupport.h"
#include "support/viewstage.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList touchControls = {"FSQuantity", "glossCoatingBtn", "lustrelBtn", "UVCoatingBtn", "variableDataBtn",
                                   "foldingBtn", "laminationBtn", "FSCalculate", "DetailsBtn", "FSEmail",
                                   "FSBack2", "StartOverBtn"};

// A screen drawn as the app draws it, on a 1024 x 768 stage.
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
    Job()
    {
        test::primeSettings(t);
        test::saveMarkUp(t, 40);
        test::enterBusinessCards(t);
    }
    TestContext t;
};
}  // namespace

class FlatSheetSpecs2Views : public QObject
{
    Q_OBJECT
private slots:
    void quoteScreenAndDetails();
    void resultFollowsTheJob();
    void brokerOpening();
    void metricNothingFitsSaysWhy();
};

void FlatSheetSpecs2Views::quoteScreenAndDetails()
{
    Job job;
    test::setAdmin(job.t, QString("true"));
    FlatSheetSpecs2& s = *job.t->screens().open<FlatSheetSpecs2>(job.t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));

    for (const QString& name : s.controlNames())
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : touchControls)
        QVERIFY2(stage.isTouchTarget(name), qPrintable(name));
    QCOMPARE(stage.element("BRlogo")->position(), QPointF(18, 3));
    QVERIFY(!stage.element("DetailsBtn")->isVisible());
    QVERIFY(stage.element("pricePerSheet")->isVisible());
    QVERIFY(!stage.element("resultNote")->isVisible());

    // The plates of each row stay between the ends of the divider above the switches.
    const QRectF divider = stage.drawn("choicesDivider");
    QVERIFY(!divider.isEmpty());
    for (const QString& name : FlatSheetSpecs2::coatingButtons() + FlatSheetSpecs2::switchButtons()) {
        const QRectF plate = stage.drawn(name);
        QVERIFY2(plate.left() >= divider.left() && plate.right() <= divider.right(), qPrintable(name));
    }
    // Every operation charged per press sheet is named as such.
    const QString chargeNote = stage.element("chargeNote")->property("text").toString();
    QVERIFY2(chargeNote.contains("lamination") && chargeNote.contains("folding"), qPrintable(chargeNote));

    // Typing lands in the quantity field, digits only, from the number keyboard.
    stage.click("FSQuantity");
    QQuickItem* input = stage.view.activeFocusItem();
    QVERIFY(input);
    QCOMPARE(input->property("inputMethodHints").toInt(), int(Qt::ImhDigitsOnly));
    stage.type("1x000");
    QCOMPARE(s.at("FSQuantity").text(), QString("1000"));
    QVERIFY(s.at("FSQuantity").isFocused());

    // Coatings and switches light up from a tap.
    stage.click("UVCoatingBtn");
    stage.click("glossCoatingBtn");
    QVERIFY(s.at("glossCoatingBtn").isOn() && !s.at("UVCoatingBtn").isOn());
    stage.click("foldingBtn");
    stage.click("foldingBtn");
    QVERIFY(!s.at("foldingBtn").isOn());
    stage.click("variableDataBtn");
    QVERIFY(s.at("variableDataBtn").isOn());
    stage.click("variableDataBtn");

    // The inactive E-mail takes no tap.
    QSignalSpy email(&s, &FlatSheetSpecs2::emailRequested);
    stage.click("FSEmail");
    QCOMPARE(email.count(), 0);

    stage.click("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("$217"));
    QCOMPARE(s.at("pricePerSheet").text(), QString("$3.2291666666666665"));
    QVERIFY(stage.element("DetailsBtn")->isVisible());
    stage.shot("flatsheetspecs2.png");
    // Back in its one place on every screen, nothing else drawn there.
    QCOMPARE(stage.drawn("FSBack2"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("FSBack2"), QStringList());
    stage.click("FSEmail");
    QCOMPARE(email.count(), 1);
    // Never signed in: E-mail leads to the sign-in dialog, closed again here.
    QCOMPARE(s.popups().size(), std::size_t(1));
    QVERIFY(qobject_cast<regWindow*>(s.popups().front()));
    s.removePopup(s.popups().front());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    stage.click("DetailsBtn");
    QVERIFY(s.details());
    QTRY_VERIFY(stage.element("closeBtn"));
    for (const QString& name : s.details()->controlNames())
        QVERIFY2(stage.element(name), qPrintable(name));
    QVERIFY2(stage.isTouchTarget("closeBtn"), "closeBtn");
    auto* pieces = stage.element("sheetDrawing");
    QVERIFY(pieces);
    QObject* repeater = pieces->findChild<QObject*>("pieces");
    QVERIFY(repeater);
    QCOMPARE(repeater->property("count").toInt(), 21);
    QCOMPARE(stage.element("sheet")->width(), s.details()->sheetRect().width());
    stage.shot("jobdetails.png");

    // The pop-up covers the screen: a tap where Calculate lies does not reach it.
    const QString before = s.at("FinalQuote").text();
    const bool calculateReached = [&] {
        s.at("FinalQuote").setText(QString());
        stage.click("FSCalculate");
        return !s.at("FinalQuote").text().isEmpty();
    }();
    QVERIFY(!calculateReached);
    s.at("FinalQuote").setText(before);

    stage.click("closeBtn");
    QVERIFY(s.popups().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!stage.element("closeBtn"));

    QSignalSpy closing(&s, &Screen::closeRequested);
    stage.click("FSBack2");
    QCOMPARE(closing.count(), 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void FlatSheetSpecs2Views::resultFollowsTheJob()
{
    Job job;
    test::setAdmin(job.t, QString("true"));
    FlatSheetSpecs2& s = *job.t->screens().open<FlatSheetSpecs2>(job.t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    const auto note = [&] {
        QQuickItem* item = stage.element("resultNote");
        return item->isVisible() ? item->property("text").toString() : QString();
    };

    // Calculate with no quantity asks for one.
    stage.click("FSCalculate");
    QCOMPARE(note(), QString("Enter a quantity"));
    QVERIFY(!stage.element("DetailsBtn")->isVisible());
    stage.shot("flatsheetspecs2-enter-quantity.png");

    stage.click("FSQuantity");
    stage.type("1000");
    QCOMPARE(note(), QString());
    stage.click("glossCoatingBtn");
    stage.click("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("$217"));

    // A switch changes the price: the old one goes, and E-mail and the details with it.
    stage.click("laminationBtn");
    QCOMPARE(s.at("FinalQuote").text(), QString());
    QCOMPARE(s.at("pricePerSheet").text(), QString());
    QVERIFY(!stage.element("DetailsBtn")->isVisible());
    QSignalSpy email(&s, &FlatSheetSpecs2::emailRequested);
    stage.click("FSEmail");
    QCOMPARE(email.count(), 0);
    stage.shot("flatsheetspecs2-cleared.png");

    // A quantity the job fits but no price can hold says so.
    stage.retype("FSQuantity", "99999999999999999999");
    QCOMPARE(s.at("FSQuantity").text(), QString("99999999999999999999"));
    stage.click("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("Error"));
    QCOMPARE(note(), QString("This job cannot be priced: the numbers are too large to price"));
    stage.shot("flatsheetspecs2-too-large.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void FlatSheetSpecs2Views::brokerOpening()
{
    Job job;
    {
        Store g = job.t->stores().open(generalSettingsStore);
        g.set("FSqty", QString("2500"));
        g.set("FScoating", QString("Ultra Gloss Coating"));
        g.set("FSvardata", QString("No"));
        g.set("FSfold", QString("Yes"));
        g.set("FSlam", QString("Yes"));
    }
    FlatSheetSpecs2& s = *job.t->screens().open<FlatSheetSpecs2>(job.t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    QVERIFY(!stage.element("pricePerSheet")->isVisible());
    stage.shot("flatsheetspecs2-restored.png");

    QSignalSpy startOver(&s, &FlatSheetSpecs2::startOverRequested);
    stage.click("StartOverBtn");
    QCOMPARE(startOver.count(), 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

// Metric units with the catalogue's sizes in inches: the reason is drawn whole, above the price per
// sheet the administrator sees.
void FlatSheetSpecs2Views::metricNothingFitsSaysWhy()
{
    Job job;
    test::setAdmin(job.t, QString("true"));
    job.t->stores().open(generalSettingsStore).set("firstRunUnitPref", QString("metric"));
    FlatSheetSpecs2& s = *job.t->screens().open<FlatSheetSpecs2>(job.t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.click("FSQuantity");
    stage.type("1000");
    stage.click("FSCalculate");
    QCOMPARE(s.at("FinalQuote").text(), QString("Error"));
    QQuickItem* note = stage.element("resultNote");
    QVERIFY(note->isVisible());
    QCOMPARE(note->property("text").toString(), QString("This job cannot be priced: nothing fits on this sheet. The shop's paper sizes are read in millimetres (the units are set in General Settings)"));
    QVERIFY(!note->property("truncated").toBool());
    QVERIFY(note->y() + note->height() <= stage.element("pricePerSheet")->y());
    stage.shot("flatsheetspecs2-metric-nothing-fits.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(FlatSheetSpecs2Views)
#include "tst_flatsheetspecs2views.moc"
