// The artwork of the price breaks and the additional operations: every named control has its
// element, touches and typing on the elements reach the screens, and screenshots of the tables,
// of a refused save and of the custom logo in the logo slot.
#include "app/qmlplugins.h"
#include "settings/additionaloperations.h"
#include "settings/generalsettings.h"
#include "settings/numberfields.h"
#include "settings/pricebreaks.h"
#include "settings/shopsettingssave.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace brellow;
using brellow::test::TestContext;

namespace {

// A screen drawn as the app draws it, on the 1024 x 768 stage.
struct Stage : test::ViewStage
{
    explicit Stage(Screen& screen)
        : ViewStage(screen, QStringLiteral(SCREENSHOT_DIR), {.settleBeforeShot = false})
    {
    }
};

// The stage point as the window shows it (the window is the stage's size).
QRgb pixelAt(const QImage& image, int x, int y)
{
    const qreal scale = qreal(image.width()) / 1024;
    return image.pixel(int(x * scale), int(y * scale));
}

void switchCustomLogoOn(TestContext& t, QColor colour)
{
    const QString id = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(logo.save(&buffer, "JPG"));
    QVERIFY(t.storage.write(QStringLiteral("LOGO-") + id + QStringLiteral(".jpg"), bytes));
    Store email = t->stores().open("EmailSettings");
    email.set("currentLogoID", id);
    email.set("customLogoSwitch", QStringLiteral("true"));
}

bool near(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 24 && qAbs(qGreen(a) - b.green()) < 24 && qAbs(qBlue(a) - b.blue()) < 24;
}

}  // namespace

class PricingTablesViews : public QObject
{
    Q_OBJECT
private slots:
    void touchedNumberIsReplacedByWhatIsTyped_data();
    void touchedNumberIsReplacedByWhatIsTyped();
    void longNumbersAreDrawnWhole();
    void priceBreaks();
    void additionalOperations();
    void customLogoInTheSlot();
    void saveAfterARestartAsksForTheLogin();
    void unsentSaveSaysItIsKept();
};

void PricingTablesViews::touchedNumberIsReplacedByWhatIsTyped_data()
{
    using Open = std::function<Screen*(TestContext&)>;
    QTest::addColumn<Open>("open");
    QTest::addColumn<QString>("field");
    const Open general = [](TestContext& t) { return t->screens().open<GeneralSettings>(t.context()); };
    const Open breaks = [](TestContext& t) { return t->screens().open<PriceBreaks>(t.context()); };
    const Open operations = [](TestContext& t) { return t->screens().open<AdditionalOperations>(t.context()); };
    QTest::newRow("mark-up") << general << QStringLiteral("MarkUpEntry");
    QTest::newRow("price break, first field") << breaks << PriceBreaks::fieldNames().first();
    QTest::newRow("price break, last field") << breaks << PriceBreaks::fieldNames().last();
    QTest::newRow("operation cost") << operations << AdditionalOperations::costField(1);
}

// A finger on the middle of a preset or stored number, then keys: what is typed replaces the
// number (a 40 typed over "0" must not save 400).
void PricingTablesViews::touchedNumberIsReplacedByWhatIsTyped()
{
    QFETCH(std::function<Screen*(TestContext&)>, open);
    QFETCH(QString, field);
    TestContext t;
    Screen* screen = open(t);
    Stage stage(*screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    const QString shown = screen->at(field).text();
    QVERIFY2(!shown.isEmpty(), qPrintable(field));
    stage.click(field);
    stage.type("40");
    QCOMPARE(screen->at(field).text(), QStringLiteral("40"));
    QCOMPARE(stage.shownText(field), QStringLiteral("40"));
}

// A long value in a narrow field is drawn smaller rather than cut at the field's edge.
void PricingTablesViews::longNumbersAreDrawnWhole()
{
    TestContext t;
    auto* screen = t->screens().open<PriceBreaks>(t.context());
    Stage stage(*screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    const QString field = PriceBreaks::fieldNames().first();
    screen->at(field).setText(QStringLiteral("2147483647.125"));
    stage.settle();
    QQuickItem* input = nullptr;
    for (QQuickItem* child : stage.element(field)->childItems())
        if (child->inherits("QQuickTextInput"))
            input = child;
    QVERIFY(input);
    QCOMPARE(input->property("text").toString(), QStringLiteral("2147483647.125"));
    QVERIFY2(input->property("contentWidth").toReal() <= input->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(input->property("contentWidth").toReal()).arg(input->width())));
    stage.shot("pricebreaks-long-value.png");
}

void PricingTablesViews::priceBreaks()
{
    TestContext t;
    auto* screen = t->screens().open<PriceBreaks>(t.context());
    Stage stage(*screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));

    QCOMPARE(screen->controlNames().size(), 40 + 18 + 4);
    for (const QString& name : screen->controlNames())
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : PriceBreaks::fieldNames()) {
        QVERIFY2(stage.element(name)->isVisible(), qPrintable(name));
        QVERIFY(stage.element(name)->height() >= 44);
    }
    for (const QString& name : QStringList{"saveBtn", "generalBack"}) {
        QVERIFY(stage.element(name)->width() >= 44);
        QVERIFY(stage.element(name)->height() >= 44);
    }
    // The stored texts, unchanged.
    QCOMPARE(stage.shownText("FSMaxUpCharge1"), QString(".21"));
    QCOMPARE(stage.shownText("BookMaxRange4"), QString("6000"));
    QVERIFY(!stage.element("saveMessage")->isVisible());
    stage.shot("pricebreaks.png");

    // A text that is no number: the save is refused on screen.
    stage.retype("FSMaxRange2", "1..5");
    QCOMPARE(screen->at("FSMaxRange2").text(), QString("1..5"));
    stage.click("saveBtn");
    QVERIFY(stage.element("saveMessage")->isVisible());
    QCOMPARE(t.transport.count(), std::size_t(0));
    stage.shot("pricebreaks-refused.png");

    // A negative set-up: refused, the field named.
    stage.retype("FSMaxRange2", "999");
    stage.retype("FSSetup1", "-5000");
    stage.click("saveBtn");
    QVERIFY(stage.element("saveMessage")->isVisible());
    QCOMPARE(screen->at("saveMessage").text(),
             QString("Flat sheets, range 1 (set-up): Prices and sizes cannot be negative. Nothing was saved."));
    QCOMPARE(t.transport.count(), std::size_t(0));
    stage.shot("pricebreaks-refused-negative.png");
    stage.retype("FSSetup1", "45");
    // A cost no price can hold: refused, the reason drawn whole beside Save.
    stage.retype("BookSetup4", "99999999999999999999999999999999");
    stage.click("saveBtn");
    QCOMPARE(screen->at("saveMessage").text(), QString("Booklets, range 4 (set-up): more than a price can hold (at most "
                                                       "2147483647). Nothing was saved."));
    QCOMPARE(t.transport.count(), std::size_t(0));
    stage.shot("pricebreaks-refused-too-large.png");
    stage.retype("BookSetup4", "45");

    // Put right and saved: the store has it and the file goes up.
    stage.retype("FSMaxRange2", "1200");
    QVERIFY(!stage.element("saveMessage")->isVisible());
    stage.click("saveBtn");
    QVERIFY(isText(t->stores().open("advancedPricing").get("FSMaxRange2"), u"1200"));
    QCOMPARE(t.transport.count(), std::size_t(2));

    QSignalSpy closed(screen, &Screen::closeRequested);
    stage.click("SheetRange3");
    QCOMPARE(closed.count(), 0);
    stage.click("generalBack");
    QCOMPARE(closed.count(), 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PricingTablesViews::additionalOperations()
{
    TestContext t;
    auto* screen = t->screens().open<AdditionalOperations>(t.context());
    Stage stage(*screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));

    QCOMPARE(screen->controlNames().size(), 18 + 4);
    for (const QString& name : screen->controlNames())
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : AdditionalOperations::numberFields())
        QVERIFY(stage.element(name)->height() >= 44);
    for (const QString& name : QStringList{"AOSave", "AOBack"}) {
        QVERIFY(stage.element(name)->width() >= 44);
        QVERIFY(stage.element(name)->height() >= 44);
    }
    QCOMPARE(stage.shownText("AO1Cost"), QString("0.08"));
    QCOMPARE(stage.shownText("AO6Setup"), QString("75"));
    stage.shot("additionaloperations.png");

    // The names are labels: a tap on one gives no focus and changes nothing.
    stage.click("AO2");
    QVERIFY(!screen->at("AO2").isFocused());

    // Typing goes through the field's restriction.
    stage.retype("AO4Cost", "0.1x");
    QCOMPARE(screen->at("AO4Cost").text(), QString("0.1"));
    stage.retype("AO5Setup", "1..5");
    stage.click("AOSave");
    QVERIFY(stage.element("saveMessage")->isVisible());
    QCOMPARE(t.transport.count(), std::size_t(0));
    stage.shot("additionaloperations-refused.png");
    // A "-" does not get in either, and the screen says why.
    stage.retype("AO5Setup", "-60");
    QCOMPARE(screen->at("AO5Setup").text(), QString("60"));
    QCOMPARE(screen->at("saveMessage").text(), negativeSignText);
    QVERIFY(stage.element("saveMessage")->isVisible());
    stage.shot("additionaloperations-negative-typed.png");
    // Back in its one place on every screen, nothing else drawn there.
    QCOMPARE(stage.drawn("AOBack"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("AOBack"), QStringList());

    stage.retype("AO5Setup", "60");
    stage.click("AOSave");
    Store s = t->stores().open("myadditionaloperations");
    QCOMPARE(std::get<double>(s.get("AO4Cost")), 0.1);
    QCOMPARE(std::get<double>(s.get("AO5Setup")), 60.0);
    QCOMPARE(t.transport.count(), std::size_t(2));

    QSignalSpy closed(screen, &Screen::closeRequested);
    stage.click("AOBack");
    QCOMPARE(closed.count(), 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PricingTablesViews::customLogoInTheSlot()
{
    const QColor logoColour(40, 160, 220);
    for (const char* which : {"PriceBreaks", "AdditionalOperations"}) {
        TestContext t;
        switchCustomLogoOn(t, logoColour);
        Screen* screen = QByteArray(which) == "PriceBreaks"
                             ? static_cast<Screen*>(t->screens().open<PriceBreaks>(t.context()))
                             : static_cast<Screen*>(t->screens().open<AdditionalOperations>(t.context()));
        Stage stage(*screen);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
        QVERIFY(!stage.element("BRlogo")->isVisible());
        const QImage image = stage.shot(QString::fromLatin1(which).toLower() + "-customlogo.png");
        // The slot rectangle (18, 3, 147 x 84) shows the broker's logo.
        QVERIFY(near(pixelAt(image, 30, 10), logoColour));
        QVERIFY(near(pixelAt(image, 150, 80), logoColour));
        QVERIFY(!near(pixelAt(image, 200, 80), logoColour));
        QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
    }
}

void PricingTablesViews::saveAfterARestartAsksForTheLogin()
{
    // Administrator mode from an earlier run, its credentials gone with it.
    TestContext t;
    t->stores().open("EmailSettings").set("admin", QStringLiteral("true"));
    auto* screen = t->screens().open<PriceBreaks>(t.context());
    Stage stage(*screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.retype("FSSetup1", "60");
    stage.click("saveBtn");
    stage.settle();
    QVERIFY(stage.element("logInBtn"));
    QCOMPARE(t.transport.count(), std::size_t(0));
    stage.shot("pricebreaks-login.png");

    stage.click("userName");
    stage.type("shopadmin");
    stage.click("password");
    stage.type("Test-Only-Pa55");
    stage.click("logInBtn");
    stage.settle();
    QVERIFY(!stage.element("logInBtn"));
    QCOMPARE(t.transport.count(), std::size_t(2));
    QVERIFY(stage.element("saveMessage")->isVisible());
    QCOMPARE(screen->at("saveMessage").text(), uploadPendingText);

    t.transport.complete(0, "Success");
    t.transport.fail(1, "Host requires authentication", 401);
    stage.settle();
    QVERIFY(screen->at("saveMessage").text().startsWith("Not saved for other installations: "));
    stage.shot("pricebreaks-upload-refused.png");
    // Back in its one place on every screen, nothing else drawn there.
    QCOMPARE(stage.drawn("generalBack"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("generalBack"), QStringList());

    stage.click("saveBtn");
    t.transport.complete(2, "Success");
    t.transport.complete(3, "Success");
    stage.settle();
    QCOMPARE(screen->at("saveMessage").text(), uploadDoneText);
    stage.shot("pricebreaks-saved.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

// The service gave no answer: the screen says the change waits on the device.
void PricingTablesViews::unsentSaveSaysItIsKept()
{
    TestContext t;
    t->settingsPublisher().setAdminCredentials("shopadmin", "Test-Only-Pa55");
    auto* screen = t->screens().open<AdditionalOperations>(t.context());
    Stage stage(*screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.click("AOSave");
    QCOMPARE(t.transport.count(), std::size_t(2));
    t.transport.fail(1);
    t.transport.fail(0);
    stage.settle();
    QVERIFY(stage.element("saveMessage")->isVisible());
    QVERIFY(screen->at("saveMessage").text().endsWith("kept on this device and sent when the shop can be reached."));
    stage.shot("additionaloperations-kept-on-device.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(PricingTablesViews)
#include "tst_pricingtablesviews.moc"
