// The artwork of the e-mail and logo settings and of its instructions: every named control has
// its element, touches and typing reach the screen, and screenshots with the brand logo, with a
// custom logo and with the instructions open.
#include "app/qmlplugins.h"
#include "branding/emallogosettings.h"
#include "branding/howtogetlogo.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QBuffer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

struct Stage : test::ViewStage
{
    explicit Stage(Screen& screen)
        : ViewStage(screen, QStringLiteral(SCREENSHOT_DIR), {.settleAfterClick = true, .settleBeforeShot = true})
    {
    }
};

QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The stage point as the window shows it (the window is the stage's size).
QColor pixelAt(const QImage& image, QPointF at)
{
    const qreal scale = qreal(image.width()) / 1024;
    return image.pixelColor(int(at.x() * scale), int(at.y() * scale));
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

const QColor logoColour(40, 160, 220);

}  // namespace

class EmalLogoSettingsViews : public QObject
{
    Q_OBJECT
private slots:
    void brandLogo();
    void storedPresetsShowAsPlaceholders();
    void instructionsOpen();
    void customLogo();
};

void EmalLogoSettingsViews::brandLogo()
{
    TestContext t;
    auto& s = *t->screens().open<emalLogoSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString& name : s.controlNames())
        QVERIFY2(stage.element(name), qPrintable(name));
    // The details are empty, their presets drawn in their place; the message holds its default.
    for (const QString& name : emalLogoSettings::fieldNames) {
        QVERIFY2(stage.isTouchTarget(name), qPrintable(name));
        QCOMPARE(stage.shownText(name), emalLogoSettings::placedText(name));
        QQuickItem* placeholder = stage.element(name + "Placeholder");
        QVERIFY2(placeholder, qPrintable(name));
        QCOMPARE(placeholder->isVisible(), name != "yourMessage");
        QCOMPARE(placeholder->property("text").toString(), emalLogoSettings::placeholder(name));
        // Drawn whole, not clipped by its field.
        if (placeholder->isVisible())
            QVERIFY2(placeholder->property("truncated") == false, qPrintable(name));
    }
    for (const char* name : {"generalSave", "generalBack", "uploadLogo", "resetToDefault"})
        QVERIFY2(stage.isTouchTarget(name), name);
    QCOMPARE(stage.element("BRlogo")->position(), QPointF(18, 3));
    QCOMPARE(stage.drawn("logoMC2").size(), QSizeF(logoMC2::largeWidth, logoMC2::largeHeight));
    QVERIFY(stage.drawn("logoMC2").contains(stage.drawn("logo2")));
    QCOMPARE(stage.drawn("generalBack"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("generalBack"), QStringList());
    QCOMPARE(stage.element("resetToDefault")->opacity(), 0.3);
    QVERIFY(!stage.element("logoMessage")->isVisible());

    // The first touch empties a field; typing reaches it; Save stores it.
    stage.click("town");
    QCOMPARE(s.at("town").text(), QString());
    QCOMPARE(stage.shownText("town"), QString());
    stage.type("Springfield");
    QCOMPARE(s.at("town").text(), QString("Springfield"));
    QVERIFY(!stage.element("savedMessage")->isVisible());
    QVERIFY(!stage.element("townPlaceholder")->isVisible());
    stage.click("generalSave");
    QCOMPARE(t->stores().open("EmailSettings").get("town"), StoredValue(QString("Springfield")));
    stage.settle();
    QVERIFY(stage.element("savedMessage")->isVisible());
    const QImage shot = stage.shot("emallogosettings-brand-logo.png");
    QVERIFY(test::colourCount(shot) > 6);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));

    QSignalSpy closed(&s, &Screen::closeRequested);
    stage.click("generalBack");
    QCOMPARE(closed.count(), 1);
}

// A store from an earlier version holds the presets as values (the registration's "postal code"
// among them): each shows as an empty field with its placeholder drawn, whole, in the narrow Zip.
void EmalLogoSettingsViews::storedPresetsShowAsPlaceholders()
{
    TestContext t;
    Store email = t->stores().open("EmailSettings");
    email.set("yourCompany", QString("company"));
    email.set("yourAddress", QString("Street Address"));
    email.set("town", QString("Springfield"));
    email.set("stateBox", QString("state"));
    email.set("zip", QString("postal code"));
    email.set("yourPhone", QString("Phone Number"));
    email.set("country", QString("country"));
    auto& s = *t->screens().open<emalLogoSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString name : {"yourCompany", "yourAddress", "stateBox", "zip", "yourPhone", "country"}) {
        QCOMPARE(stage.shownText(name), QString());
        QVERIFY2(stage.element(name + "Placeholder")->isVisible(), qPrintable(name));
    }
    QCOMPARE(stage.shownText("town"), QString("Springfield"));
    QVERIFY(!stage.element("townPlaceholder")->isVisible());
    QCOMPARE(stage.element("zipPlaceholder")->property("truncated"), QVariant(false));
    stage.shot("emallogosettings-stored-presets.png");
    // A value as long as the registration's preset fits the Zip field whole, not scrolled.
    stage.click("zip");
    stage.type("postal code");
    QCOMPARE(s.at("zip").text(), QString("postal code"));
    QQuickItem* input = nullptr;
    for (QQuickItem* child : stage.element("zip")->childItems())
        if (child->property("cursorPosition").isValid())
            input = child;
    QVERIFY(input);
    QVERIFY(input->property("contentWidth").toReal() <= input->width());
    stage.shot("emallogosettings-zip-typed.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void EmalLogoSettingsViews::instructionsOpen()
{
    TestContext t;
    auto& s = *t->screens().open<emalLogoSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.click("uploadLogo");
    QVERIFY(s.instructions());
    for (const char* name : {"NextBtn", "BackBtn"}) {
        QVERIFY2(stage.element(name), name);
        QVERIFY2(stage.isTouchTarget(name), name);
    }
    const QImage shot = stage.shot("emallogosettings-howtogetlogo.png");
    QVERIFY(test::colourCount(shot) > 6);

    // Back closes them; Next closes them and opens the photo library.
    stage.click("BackBtn");
    QVERIFY(!s.instructions());
    QVERIFY(!stage.element("NextBtn"));
    QCOMPARE(t.photos.opened, 0);
    stage.click("uploadLogo");
    stage.click("NextBtn");
    QVERIFY(!stage.element("NextBtn"));
    QCOMPARE(t.photos.opened, 1);
    QVERIFY(t.photos.isOpen());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void EmalLogoSettingsViews::customLogo()
{
    TestContext t;
    auto& s = *t->screens().open<emalLogoSettings>(t.context());
    Stage stage(s);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    t.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, pngOf({350, 200}, logoColour)};
    stage.click("uploadLogo");
    stage.click("NextBtn");
    QCOMPARE(t->stores().open("EmailSettings").get("customLogoSwitch"), StoredValue(QString("true")));
    const QImage shot = stage.shot("emallogosettings-custom-logo.png");
    // The broker's logo in the slot and across the whole preview, the brand artwork hidden.
    QVERIFY(near(pixelAt(shot, stage.centreOf("BRlogo")), logoColour));
    const QRectF preview = stage.drawn("logoMC2");
    QVERIFY(near(pixelAt(shot, preview.topLeft() + QPointF(4, 4)), logoColour));
    QVERIFY(near(pixelAt(shot, preview.bottomRight() - QPointF(4, 4)), logoColour));
    QCOMPARE(stage.element("logo2")->opacity(), 0.0);
    QCOMPARE(stage.element("uploadLogo")->opacity(), 0.5);
    QCOMPARE(stage.element("resetToDefault")->opacity(), 1.0);

    // A file that is no image: one line says so, the logo stays off after a reset.
    stage.click("resetToDefault");
    QVERIFY(!near(pixelAt(stage.shot("emallogosettings-after-reset.png"), stage.centreOf("BRlogo")), logoColour));
    t.photos.answerAtOnce = PhotoChoice{PhotoChoice::Outcome::Picked, QByteArray("not a picture")};
    stage.click("uploadLogo");
    stage.click("NextBtn");
    QVERIFY(stage.element("logoMessage")->isVisible());
    QVERIFY(stage.element("logoMessage")->height() > 0);
    stage.shot("emallogosettings-not-an-image.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(EmalLogoSettingsViews)
#include "tst_emallogosettingsviews.moc"
