// The artwork of the general settings and the booklet finishing settings: every named control
// has its element, touches and typing on the elements reach the screens, and screenshots.
#include "quoting/booklet/bookletsettings.h"
#include "settings/generalsettings.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Brellow_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_Quoting_BookletPlugin)

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList generalControls = {"MarkUp", "MarkUpEntry", "generalSave", "generalBack", "BRlogo", "saveMessage", "bkgrnd"};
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

int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 6)
        for (int x = 0; x < image.width(); x += 6)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

void verifyTouchTarget(const Stage& stage, const QString& name)
{
    QQuickItem* item = stage.element(name);
    QVERIFY2(item && item->width() >= 44 && item->height() >= 44, qPrintable(name));
}

}  // namespace

class GeneralSettingsViews : public QObject
{
    Q_OBJECT
private slots:
    void generalSettings();
    void generalSettingsRefusal();
    void bookletSettings();
};

void GeneralSettingsViews::generalSettings()
{
    TestContext t;
    GeneralSettings& s = *t->screens().open<GeneralSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString& name : generalControls)
        QVERIFY2(stage.element(name), qPrintable(name));
    verifyTouchTarget(stage, "generalSave");
    verifyTouchTarget(stage, "generalBack");
    verifyTouchTarget(stage, "MarkUpEntry");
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
    QVERIFY(colourCount(image) > 6);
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
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void GeneralSettingsViews::bookletSettings()
{
    TestContext t;
    brellow::bookletSettings& s = *t->screens().open<brellow::bookletSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString& name : bookletControls)
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : QStringList{"saddleChargePer", "perfectChargePer", "saddleSetup", "perfectSetup", "generalSave", "generalBack"})
        verifyTouchTarget(stage, name);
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

    // A charge that is no number: the message is drawn.
    stage.click("perfectSetup");
    QTest::keyClick(&stage.view, Qt::Key_End);
    stage.type("..");
    stage.click("generalSave");
    QVERIFY(stage.element("saveMessage")->isVisible());
    const QImage image = stage.shot("bookletsettings-refused.png");
    QVERIFY(colourCount(image) > 6);
    QCOMPARE(t.transport.count(), std::size_t(2));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));

    QSignalSpy closed(&s, &Screen::closeRequested);
    stage.click("generalBack");
    QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(GeneralSettingsViews)
#include "tst_generalsettingsviews.moc"
