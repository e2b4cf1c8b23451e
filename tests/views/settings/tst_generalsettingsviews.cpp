// The artwork of the general settings: every named control has its element, touches and typing
// on the elements reach the screen, and screenshots.
#include "app/qmlplugins.h"
#include "settings/generalsettings.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList generalControls = {"MarkUp",      "MarkUpEntry",  "generalSave",    "generalBack", "BRlogo",
                                     "saveMessage", "savedMessage", "unitPrefSwitch", "bkgrnd"};

// A screen drawn as the app draws it, on a 1024 x 768 stage.
struct Stage : test::ViewStage
{
    explicit Stage(Screen& screen)
        : ViewStage(screen, QStringLiteral(SCREENSHOT_DIR), {.clickNeedsElement = false, .settleBeforeShot = false})
    {
    }
};
}  // namespace

class GeneralSettingsViews : public QObject
{
    Q_OBJECT
private slots:
    void generalSettings();
    void generalSettingsRefusal();
    void unitSwitchAndSavedLine();
    void storedMarkUpDrawnWhole();
};

void GeneralSettingsViews::generalSettings()
{
    TestContext t;
    GeneralSettings& s = *t->screens().open<GeneralSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString& name : generalControls)
        QVERIFY2(stage.element(name), qPrintable(name));
    QVERIFY2(stage.isTouchTarget("generalSave"), "generalSave");
    QVERIFY2(stage.isTouchTarget("generalBack"), "generalBack");
    QVERIFY2(stage.isTouchTarget("MarkUpEntry"), "MarkUpEntry");
    QCOMPARE(stage.element("BRlogo")->position(), QPointF(18, 3));
    QCOMPARE(stage.element("customLogo")->position(), QPointF(18, 3));
    QVERIFY(!stage.element("saveMessage")->isVisible());

    // The entry lies over the field: a tap on the field lands in the entry, which takes the
    // numeric keyboard with a Done key.
    QCOMPARE(stage.element("MarkUpEntry")->position(), stage.element("MarkUp")->position());
    QCOMPARE(stage.element("MarkUpEntry")->size(), stage.element("MarkUp")->size());
    stage.click("MarkUpEntry");
    QVERIFY(s.at("MarkUpEntry").isFocused());
    QQuickItem* input = stage.view.activeFocusItem();
    QVERIFY(input);
    QCOMPARE(input->property("inputMethodHints").toInt(), int(Qt::ImhFormattedNumbersOnly));
    QCOMPARE(input->property("maximumLength").toInt(), 3);
    QCOMPARE(input->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));

    // Keys reach the entry, its rules hold, and each key release carries it into `MarkUp`.
    stage.clearField();
    stage.type("2a5%0");
    QCOMPARE(s.at("MarkUpEntry").text(), QString("250"));
    QCOMPARE(s.at("MarkUp").text(), QString("250"));
    stage.type("9");
    QCOMPARE(s.at("MarkUpEntry").text(), QString("250"));
    QCOMPARE(input->property("text").toString(), QString("250"));
    stage.shot("generalsettings-typing.png");

    // A tap between the controls ends text entry.
    QTest::mouseClick(&stage.view, Qt::LeftButton, {}, QPoint(900, 650));
    QVERIFY(!s.at("MarkUpEntry").isFocused());
    QVERIFY(!input->hasActiveFocus());

    stage.click("generalSave");
    QCOMPARE(t->stores().open("generalsettings").get("MarkUp"), StoredValue(250.0));
    QCOMPARE(t.transport.count(), std::size_t(0));

    const QImage image = stage.shot("generalsettings.png");
    QVERIFY(test::colourCount(image) > 6);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));

    QSignalSpy closed(&s, &Screen::closeRequested);
    stage.click("generalBack");
    QCOMPARE(closed.count(), 1);
}

void GeneralSettingsViews::generalSettingsRefusal()
{
    TestContext t;
    GeneralSettings& s = *t->screens().open<GeneralSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.click("MarkUpEntry");
    stage.clearField();
    stage.type("1..");
    stage.click("generalSave");
    QVERIFY(s.at("saveMessage").isVisible());
    QVERIFY(stage.element("saveMessage")->isVisible());
    QVERIFY(stage.element("saveMessage")->height() > 0);
    stage.shot("generalsettings-refused.png");
    // Back in its one place on every screen, nothing else drawn there.
    QCOMPARE(stage.drawn("generalBack"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("generalBack"), QStringList());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void GeneralSettingsViews::unitSwitchAndSavedLine()
{
    TestContext t;
    Store general = t->stores().open("generalsettings");
    GeneralSettings& s = *t->screens().open<GeneralSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    QVERIFY2(stage.isTouchTarget("unitPrefSwitch"), "unitPrefSwitch");
    QVERIFY(!stage.element("savedMessage")->isVisible());
    // Not asked yet: the switch shows standard.
    QVERIFY(!s.at("unitPrefSwitch").isOn());
    stage.shot("generalsettings-units-standard.png");

    stage.click("unitPrefSwitch");
    QVERIFY(s.at("unitPrefSwitch").isOn());
    QVERIFY(!general.contains("firstRunUnitPref"));
    stage.click("generalSave");
    QCOMPARE(general.get("firstRunUnitPref"), StoredValue(QString("metric")));
    QVERIFY(stage.element("savedMessage")->isVisible());
    stage.shot("generalsettings-saved-metric.png");

    // The next edit takes the line away.
    stage.click("unitPrefSwitch");
    QVERIFY(!s.at("unitPrefSwitch").isOn());
    QVERIFY(!stage.element("savedMessage")->isVisible());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void GeneralSettingsViews::storedMarkUpDrawnWhole()
{
    TestContext t;
    t->stores().open("generalsettings").set("MarkUp", 0.55);
    GeneralSettings& s = *t->screens().open<GeneralSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    QCOMPARE(stage.shownText("MarkUpEntry"), QString(".55"));
    // The last digit taken back and typed again: the same mark-up is saved.
    stage.click("MarkUpEntry");
    QTest::keyClick(&stage.view, Qt::Key_End);
    QTest::keyClick(&stage.view, Qt::Key_Backspace);
    stage.type("5");
    QCOMPARE(s.at("MarkUpEntry").text(), QString(".55"));
    stage.click("generalSave");
    QCOMPARE(t->stores().open("generalsettings").get("MarkUp"), StoredValue(0.55));
    stage.shot("generalsettings-markup-55.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(GeneralSettingsViews)
#include "tst_generalsettingsviews.moc"
