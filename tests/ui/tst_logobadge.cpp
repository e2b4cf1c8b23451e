// The logo badges and the custom-logo slot.
#include "support/testcontext.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QBuffer>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

QByteArray pngOf(QSize size, QColor colour)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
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
    QCOMPARE(badge.image().size(), QSize(30, 10));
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
    QVERIFY(badge.image().cacheKey() != cacheKeyBefore);  // replaced, not added
    QCOMPARE(badge.findChildren<QObject*>().size(), 0);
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
        QCOMPARE(slot.image().size(), QSize(300, 100));  // stretched to the slot when drawn
}

QTEST_MAIN(LogoBadge)
#include "tst_logobadge.moc"
