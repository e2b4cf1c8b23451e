// The logo badges and the custom-logo slot.
#include "support/testcontext.h"
#include "ui/imageitem.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

QByteArray fileOf(QSize size, QColor colour, const char* format = "PNG")
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

QByteArray pngOf(QSize size, QColor colour)
{
    return fileOf(size, colour);
}

void setSwitch(TestContext& t, bool on)
{
    t->stores().open("EmailSettings").set("customLogoSwitch", QString(on ? "true" : "false"));
}

}  // namespace

class LogoBadge : public QObject
{
    Q_OBJECT
private slots:
    void threeBranchesOfCheckLogo();
    void repeatedChecksKeepOneImage();
    void switchOnWithEmptySharedImageShowsNothing();
    void checksSignalOnlyRealChanges();
    void badgeImageIsSharedAtItsDrawnSize_data();
    void badgeImageIsSharedAtItsDrawnSize();
    void customLogoLoadsAtTheSlotSize_data();
    void customLogoLoadsAtTheSlotSize();
    void imageItemRedrawsOnlyForOtherPixels();
    void customLogoSlot_data();
    void customLogoSlot();
};

void LogoBadge::threeBranchesOfCheckLogo()
{
    TestContext t;
    t->customLogo().image = QImage(30, 10, QImage::Format_ARGB32);
    t->customLogo().image.fill(Qt::blue);
    logoMC badge(t.context());
    // Switch missing: the brand artwork.
    QCOMPARE(badge.artworkOpacity(), 1.0);
    QVERIFY(!badge.holderShown());

    setSwitch(t, true);
    badge.checkLogo();
    QCOMPARE(badge.artworkOpacity(), 0.0);
    QVERIFY(badge.holderShown());
    QCOMPARE(badge.image().size(), logoPixelSize());
    QCOMPARE(badge.image().pixelColor(0, 0), QColor(Qt::blue));

    // The badge copies: a later change of the shared image is not seen until the next check.
    t->customLogo().image.fill(Qt::red);
    QCOMPARE(badge.image().pixelColor(0, 0), QColor(Qt::blue));

    setSwitch(t, false);
    badge.checkLogo();
    QCOMPARE(badge.artworkOpacity(), 1.0);
    QVERIFY(!badge.holderShown());
    QCOMPARE(badge.imageCount(), 0);

    // The large badge follows its own image.
    t->customLogo().largeImage = QImage(5, 5, QImage::Format_ARGB32);
    setSwitch(t, true);
    logoMC2 large(t.context());
    QCOMPARE(large.image().size(), QSize(5, 5));
}

void LogoBadge::repeatedChecksKeepOneImage()
{
    TestContext t;
    t->customLogo().image = QImage(147, 84, QImage::Format_ARGB32);
    t->customLogo().image.fill(Qt::green);
    setSwitch(t, true);
    logoMC badge(t.context());
    const qint64 cacheKeyBefore = badge.image().cacheKey();
    for (int i = 0; i < 2000; ++i)  // 500 ms re-checks for over a quarter of an hour
        badge.checkLogo();
    QCOMPARE(badge.imageCount(), 1);
    QCOMPARE(badge.image().cacheKey(), cacheKeyBefore);  // nothing changed: the same image kept
    QCOMPARE(badge.findChildren<QObject*>().size(), 0);

    // A new logo replaces the one shown; it is not added beside it.
    t->customLogo().image = QImage(147, 84, QImage::Format_ARGB32);
    t->customLogo().image.fill(Qt::yellow);
    badge.checkLogo();
    QCOMPARE(badge.imageCount(), 1);
    QVERIFY(badge.image().cacheKey() != cacheKeyBefore);
    QCOMPARE(badge.image().pixelColor(0, 0), QColor(Qt::yellow));
}

void LogoBadge::switchOnWithEmptySharedImageShowsNothing()
{
    TestContext t;
    setSwitch(t, true);
    logoMC badge(t.context());
    QCOMPARE(badge.artworkOpacity(), 0.0);
    QVERIFY(badge.image().isNull());
    QCOMPARE(badge.imageCount(), 0);
}

// Each change the view hears of redraws the badge: a check that finds everything as it was must
// stay silent, one that finds a change says so once.
void LogoBadge::checksSignalOnlyRealChanges()
{
    TestContext t;
    t->customLogo().image = QImage(400, 300, QImage::Format_RGB32);
    t->customLogo().image.fill(Qt::blue);
    logoMC badge(t.context());
    QSignalSpy changed(&badge, &logoMC::changed);
    auto signalsOf = [&](int times) {
        changed.clear();
        for (int i = 0; i < times; ++i)
            badge.checkLogo();
        return int(changed.size());
    };

    QCOMPARE(signalsOf(100), 0);  // brand logo, untouched
    setSwitch(t, true);
    QCOMPARE(signalsOf(100), 1);  // switched on: one change, then rest
    t->customLogo().image.fill(Qt::red);  // the same image object, other pixels
    QCOMPARE(signalsOf(100), 1);
    QCOMPARE(badge.image().pixelColor(0, 0), QColor(Qt::red));
    t->customLogo().image = QImage(20, 10, QImage::Format_RGB32);  // another logo placed
    t->customLogo().image.fill(Qt::green);
    QCOMPARE(signalsOf(100), 1);
    t->customLogo().image = QImage();  // the shared image emptied: the badge shows nothing
    QCOMPARE(signalsOf(100), 1);
    QCOMPARE(badge.imageCount(), 0);
    setSwitch(t, false);
    QCOMPARE(signalsOf(100), 1);  // switched off: the brand logo again
    QCOMPARE(badge.artworkOpacity(), 1.0);
}

void LogoBadge::badgeImageIsSharedAtItsDrawnSize_data()
{
    QTest::addColumn<QSize>("logoSize");
    QTest::newRow("photo, far larger") << QSize(2400, 1800);
    QTest::newRow("already the slot size") << logoPixelSize();
    QTest::newRow("smaller than the slot") << QSize(20, 10);
}

// The badge keeps its image at the size it is drawn, never the full-size logo, and hands the
// view that very image: no pixel copy on the way, none at a check that changes nothing.
void LogoBadge::badgeImageIsSharedAtItsDrawnSize()
{
    QFETCH(QSize, logoSize);
    TestContext t;
    t->customLogo().image = QImage(logoSize, QImage::Format_RGB32);
    t->customLogo().image.fill(Qt::darkCyan);
    setSwitch(t, true);
    logoMC badge(t.context());
    QCOMPARE(badge.image().size(), logoPixelSize());
    QCOMPARE(badge.image().pixelColor(10, 10), QColor(Qt::darkCyan));

    // What the view reads is the badge's image itself, shared.
    const QImage handed = badge.imageValue().value<QImage>();
    QCOMPARE(handed.cacheKey(), badge.image().cacheKey());
    QVERIFY(!handed.isDetached());
    // A logo already at the drawn size is not even copied from the shared image.
    if (logoSize == logoPixelSize())
        QCOMPARE(badge.image().cacheKey(), t->customLogo().image.cacheKey());

    const qint64 key = badge.image().cacheKey();
    for (int i = 0; i < 50; ++i)
        badge.checkLogo();
    QCOMPARE(badge.image().cacheKey(), key);
}

void LogoBadge::customLogoLoadsAtTheSlotSize_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("JPEG") << QByteArray("JPEG");
    QTest::newRow("PNG") << QByteArray("PNG");
}

// A camera's logo file is decoded straight to the slot's size: the full-size picture is never
// kept, neither for the badges nor for the slot.
void LogoBadge::customLogoLoadsAtTheSlotSize()
{
    QFETCH(QByteArray, format);
    TestContext t;
    const QString id = "0123ABCD-0000-4000-8000-00000000BEEF";
    t->stores().open("EmailSettings").set("currentLogoID", id);
    QVERIFY(t.storage.write("LOGO-" + id + ".jpg", fileOf({4000, 3000}, Qt::magenta, format.constData())));
    const QImage logo = loadCustomLogo(t.context());
    QCOMPARE(logo.size(), logoPixelSize());
    const QColor centre = logo.pixelColor(logo.width() / 2, logo.height() / 2);
    QVERIFY2(qAbs(centre.red() - 255) < 8 && centre.green() < 8 && qAbs(centre.blue() - 255) < 8,
             qPrintable(centre.name()));
}

// The view's image element redraws for other pixels only: handing it the image it holds again
// (the same badge image, read once more) is no reason to draw a frame.
void LogoBadge::imageItemRedrawsOnlyForOtherPixels()
{
    ImageItem item;
    QSignalSpy changed(&item, &ImageItem::imageChanged);
    QImage logo(147, 84, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    item.setImageValue(QVariant(logo));
    QCOMPARE(changed.size(), 1);
    item.setImageValue(QVariant(logo));
    item.setImage(logo);
    QCOMPARE(changed.size(), 1);
    logo.fill(Qt::red);
    item.setImage(logo);
    QCOMPARE(changed.size(), 2);
    item.setImageValue(QVariant());
    item.setImageValue(QVariant());
    QCOMPARE(changed.size(), 3);
}

void LogoBadge::customLogoSlot_data()
{
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("badgeShown");
    QTest::addColumn<bool>("slotFilled");
    QTest::newRow("switch off") << false << true << true << false;
    QTest::newRow("switch on, file") << true << true << false << true;
    QTest::newRow("switch on, no file") << true << false << false << false;
}

void LogoBadge::customLogoSlot()
{
    QFETCH(bool, switchOn);
    QFETCH(bool, fileThere);
    QFETCH(bool, badgeShown);
    QFETCH(bool, slotFilled);
    TestContext t;
    const QString id = "0123ABCD-0000-4000-8000-00000000BEEF";
    t->stores().open("EmailSettings").set("currentLogoID", id);
    setSwitch(t, switchOn);
    if (fileThere)
        QVERIFY(t.storage.write("LOGO-" + id + ".jpg", pngOf({300, 100}, Qt::magenta)));

    class WithBadge : public Screen
    {
    public:
        explicit WithBadge(AppContext& c) : Screen(c, "WithBadge", QUrl()) { addControl("BRlogo"); }
    } screen(t.context());
    CustomLogoSlot slot;
    slot.apply(t.context(), screen.at("BRlogo"));
    QCOMPARE(screen.at("BRlogo").opacity() > 0, badgeShown);
    QCOMPARE(slot.filled(), slotFilled);
    if (slotFilled)
        QCOMPARE(slot.image().size(), logoPixelSize());  // stretched to the slot once, at the load
}

QTEST_MAIN(LogoBadge)
#include "tst_logobadge.moc"
