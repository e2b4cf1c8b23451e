// The paper stock catalogue's artwork: every named control has its element, touches on the rows
// and buttons reach the screens (a quick tap edits, a held press deletes), and screenshots of
// the list, the stock pop-up and the delete confirmation.
#include "app/qmlplugins.h"
#include "settings/deletescreen.h"
#include "settings/paperstockinfo.h"
#include "settings/paperstocks1.h"
#include "settings/shopsettingssave.h"
#include "store/store.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QBuffer>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

const QStringList screenControls = {"paperStocks", "paperAddBtn", "PSBack", "BRlogo"};
const QStringList popupControls = {"Name", "Width", "Height", "Cost", "closeBtn", "saveBtn", "saveMessage"};
const QStringList confirmControls = {"yesBtn", "noBtn"};

// A screen and its pop-ups drawn as the app draws them, on a 1024 x 768 stage; a tap lets the
// pop-ups it opens load.
struct Stage : test::ViewStage
{
    explicit Stage(Screen& screen)
        : ViewStage(screen, QStringLiteral(SCREENSHOT_DIR), {.settleAfterClick = true})
    {
    }
};

// The texts drawn under item, in drawing order.
QStringList drawnTexts(QQuickItem* item)
{
    QStringList texts;
    if (!item || !item->isVisible())
        return texts;
    if (item->inherits("QQuickText"))
        texts << item->property("text").toString();
    for (QQuickItem* child : item->childItems())
        texts << drawnTexts(child);
    return texts;
}

// The first drawn text element whose text starts with the given words.
QQuickItem* textStarting(QQuickItem* item, const QString& words)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->inherits("QQuickText") && item->property("text").toString().startsWith(words))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = textStarting(child, words))
            return found;
    return nullptr;
}

void checkTouchTarget(Stage& stage, const QString& name)
{
    QQuickItem* item = stage.element(name);
    QVERIFY2(item, qPrintable(name));
    QVERIFY2(item->isVisible(), qPrintable(name));
    QVERIFY2(item->width() >= 44 && item->height() >= 44, qPrintable(name));
}

}  // namespace

class PaperStocksViews : public QObject
{
    Q_OBJECT
private slots:
    void list();
    void stockPopup();
    void deleteConfirmation();
    void longListScrolls();
    void metricInstallationSaysMillimetres();
    void longNameLeavesTheButtonsRoom();
    void customLogoInTheSlot();
};

void PaperStocksViews::list()
{
    TestContext t;
    PaperStocks1& screen = *t->screens().open<PaperStocks1>(t.context());
    QSignalSpy closed(&screen, &Screen::closeRequested);
    Stage stage(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    for (const QString& name : screenControls)
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : QStringList{"paperAddBtn", "PSBack", "paperStockRow0", "paperStockRow8"})
        checkTouchTarget(stage, name);
    // Nine stocks fit: nothing lies below, and no scroll indicator says so.
    QVERIFY(stage.element("paperStocksScroll"));
    QVERIFY(!stage.element("paperStocksScroll")->isVisible());
    QVERIFY(drawnTexts(stage.element("paperStockRow0")).contains(u"12 \u00D7 18 in \u00B7 $0.00"_qs));
    stage.shot("paperstocks-list.png");

    // A quick tap on a row selects it and edits it.
    stage.click("paperStockRow2");
    QVERIFY(screen.stockPopup());
    QCOMPARE(screen.stockPopup()->texts().name, QString("50# Offset 12x18"));
    stage.click("closeBtn");
    QVERIFY(screen.popups().empty());

    stage.click("paperAddBtn");
    QVERIFY(screen.stockPopup());
    stage.click("closeBtn");

    stage.click("PSBack");
    QCOMPARE(closed.count(), 1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PaperStocksViews::stockPopup()
{
    TestContext t;
    PaperStocks1& screen = *t->screens().open<PaperStocks1>(t.context());
    Stage stage(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.click("paperAddBtn");
    paperStockInfo* popup = screen.stockPopup();
    QVERIFY(popup);
    for (const QString& name : popupControls)
        QVERIFY2(stage.element(name), qPrintable(name));
    for (const QString& name : QStringList{"Name", "Width", "Height", "Cost", "closeBtn", "saveBtn"})
        checkTouchTarget(stage, name);
    QVERIFY(!stage.element("saveMessage")->isVisible());

    // The pop-up covers the list: a tap where a row lies reaches nothing beneath.
    QTest::mouseClick(&stage.view, Qt::LeftButton, {}, QPoint(100, 180));
    stage.settle();
    QCOMPARE(screen.stockPopup(), popup);
    QCOMPARE(screen.selectedRow(), -1);

    // Saving without a name is refused on the card.
    stage.click("saveBtn");
    QVERIFY(stage.element("saveMessage")->isVisible());
    stage.shot("paperstockinfo-refused.png");

    stage.click("Name");
    stage.type("Linen 13x19");
    QCOMPARE(popup->texts().name, QString("Linen 13x19"));
    QVERIFY(!stage.element("saveMessage")->isVisible());
    // The preset 0 x 0 is no sheet: refused, the field named.
    stage.click("saveBtn");
    QVERIFY(stage.element("saveMessage")->isVisible());
    QCOMPARE(popup->at("saveMessage").text(), QString("Width: a sheet needs a size above 0. Nothing was saved."));
    QCOMPARE(t.transport.count(), std::size_t(0));
    stage.shot("paperstockinfo-refused-size.png");
    // A touch on a preset number selects it: what is typed replaces it. Letters do not get in.
    stage.click("Width");
    stage.shot("paperstockinfo-preset-selected.png");
    stage.type("3a");
    QCOMPARE(popup->texts().width, QString("3"));
    QCOMPARE(stage.shownText("Width"), QString("3"));
    stage.click("Height");
    stage.type("4");
    QCOMPARE(popup->texts().height, QString("4"));
    stage.click("Cost");
    stage.type(".05");
    QCOMPARE(popup->texts().cost, QString(".05"));
    // A second touch on a field that has the focus places the cursor and keeps the text.
    stage.click("Cost");
    QTest::keyClick(&stage.view, Qt::Key_End);
    stage.type("5");
    QCOMPARE(popup->texts().cost, QString(".055"));
    QVERIFY(drawnTexts(stage.element("saveBtn")->parentItem()->parentItem()).contains(u"Sheet width (in)"_qs));
    stage.shot("paperstockinfo.png");
    stage.click("saveBtn");
    QVERIFY(screen.popups().empty());
    QVERIFY(screen.rows().contains("Linen 13x19"));
    QCOMPARE(t.transport.count(), std::size_t(2));
    // The line at the foot tells how the upload went.
    t.transport.complete(0, "Success");
    t.transport.complete(1, "Success");
    stage.settle();
    QVERIFY(stage.element("saveMessage")->isVisible());
    QCOMPARE(screen.at("saveMessage").text(), uploadDoneText);
    stage.shot("paperstocks-added.png");
    // Back in its one place on every screen, nothing else drawn there.
    QCOMPARE(stage.drawn("PSBack"), test::backControlPlace);
    QCOMPARE(stage.drawnOver("PSBack"), QStringList());
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PaperStocksViews::deleteConfirmation()
{
    TestContext t;
    PaperStocks1& screen = *t->screens().open<PaperStocks1>(t.context());
    Stage stage(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));

    // A held press: the finger stays down past the long-press time on the clock.
    const QPoint row = stage.centre("paperStockRow4");
    QTest::mousePress(&stage.view, Qt::LeftButton, {}, row);
    QCOMPARE(screen.selectedRow(), 4);
    t.clock.advance(PaperStocks1::longPressMs);
    QTest::mouseRelease(&stage.view, Qt::LeftButton, {}, row);
    stage.settle();
    deleteScreen* confirm = screen.deleteConfirmation();
    QVERIFY(confirm);
    QCOMPARE(confirm->stockName(), QString("60# Offset 12x18"));
    for (const QString& name : confirmControls)
        checkTouchTarget(stage, name);
    stage.shot("deletescreen.png");

    stage.click("noBtn");
    QVERIFY(screen.popups().empty());
    QCOMPARE(screen.rows().size(), 9);

    QTest::mousePress(&stage.view, Qt::LeftButton, {}, row);
    t.clock.advance(1500);
    QTest::mouseRelease(&stage.view, Qt::LeftButton, {}, row);
    stage.settle();
    stage.click("yesBtn");
    QVERIFY(screen.popups().empty());
    QCOMPARE(screen.rows().size(), 8);
    QVERIFY(!screen.rows().contains("60# Offset 12x18"));
    stage.shot("paperstocks-deleted.png");

    // A tap or a held press below the last row selects nothing and opens nothing.
    const QPoint below(500, stage.element("paperStocks")->mapToScene(QPointF(0, 8 * 56 + 20)).toPoint().y());
    QTest::mouseClick(&stage.view, Qt::LeftButton, {}, below);
    QTest::mousePress(&stage.view, Qt::LeftButton, {}, below);
    t.clock.advance(1500);
    QTest::mouseRelease(&stage.view, Qt::LeftButton, {}, below);
    stage.settle();
    QVERIFY(screen.popups().empty());
    QCOMPARE(screen.selectedRow(), -1);
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PaperStocksViews::longListScrolls()
{
    TestContext t;
    Store store = t->stores().open("paperpage1");
    QStringList names;
    for (int i = 10; i < 40; ++i)
        names << QString("%1# Stock").arg(i);
    store.set("paperArray", names);
    store.set("firstRunNewPaper", QString("No"));
    PaperStocks1& screen = *t->screens().open<PaperStocks1>(t.context());
    Stage stage(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    QVERIFY(!stage.element("paperStockRow29") || !stage.element("paperStockRow29")->isVisible()
            || stage.element("paperStockRow29")->mapToScene(QPointF()).y() > 662);
    // More lies below, and the indicator says so: a thumb at the top, as long as the part shown.
    QQuickItem* track = stage.element("paperStocksScroll");
    QQuickItem* thumb = stage.element("paperStocksScrollThumb");
    QVERIFY(track && thumb);
    QVERIFY(track->isVisible());
    QCOMPARE(thumb->y(), 0.0);
    QVERIFY(thumb->height() < track->height() / 2);
    QVERIFY(thumb->height() >= 32);
    stage.shot("paperstocks-long.png");

    // A drag scrolls the list and is neither a tap nor a long press.
    QPoint at = stage.centre("paperStockRow6");
    QTest::mousePress(&stage.view, Qt::LeftButton, {}, at);
    for (int i = 0; i < 20; ++i) {
        at.ry() -= 15;
        QTest::mouseMove(&stage.view, at, 16);
    }
    QTest::mouseRelease(&stage.view, Qt::LeftButton, {}, at, 16);
    stage.settle();
    t.clock.advance(2000);
    QVERIFY(screen.popups().empty());
    QCOMPARE(screen.selectedRow(), -1);
    QVERIFY(stage.element("paperStockRow0") == nullptr
            || stage.element("paperStockRow0")->mapToScene(QPointF()).y() < 146);
    QVERIFY(thumb->y() > 0);
    QVERIFY(thumb->y() + thumb->height() <= track->height());
    stage.shot("paperstocks-scrolled.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PaperStocksViews::metricInstallationSaysMillimetres()
{
    TestContext t;
    t->stores().open("generalsettings").set("firstRunUnitPref", QString("metric"));
    PaperStocks1& screen = *t->screens().open<PaperStocks1>(t.context());
    Stage stage(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    QVERIFY(drawnTexts(stage.element("paperStockRow0")).contains(u"12 \u00D7 18 mm \u00B7 $0.00"_qs));
    stage.click("paperAddBtn");
    QVERIFY(screen.stockPopup());
    const QStringList labels = drawnTexts(stage.element("saveBtn")->parentItem()->parentItem());
    QVERIFY(labels.contains(u"Sheet width (mm)"_qs));
    QVERIFY(labels.contains(u"Sheet height (mm)"_qs));
    QVERIFY(!labels.join('|').contains(u"(in)"_qs));
    stage.shot("paperstockinfo-metric.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PaperStocksViews::longNameLeavesTheButtonsRoom()
{
    TestContext t;
    Store store = t->stores().open("paperpage1");
    const QString name = "100# Gloss Enamel Heavyweight Cover 12x18";
    store.set("paperArray", QStringList{name});
    store.set("firstRunNewPaper", QString("No"));
    PaperStocks1& screen = *t->screens().open<PaperStocks1>(t.context());
    Stage stage(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    const QPoint row = stage.centre("paperStockRow0");
    QTest::mousePress(&stage.view, Qt::LeftButton, {}, row);
    t.clock.advance(PaperStocks1::longPressMs);
    QTest::mouseRelease(&stage.view, Qt::LeftButton, {}, row);
    stage.settle();
    QVERIFY(screen.deleteConfirmation());

    // The question, however long, ends well above the buttons; the buttons stand apart.
    QQuickItem* note = textStarting(stage.view.rootObject(), "Its sheet size and cost");
    QVERIFY(note);
    const QRectF noteBox = note->mapRectToScene(QRectF(0, 0, note->width(), note->implicitHeight()));
    const QRectF no = stage.drawn("noBtn");
    const QRectF yes = stage.drawn("yesBtn");
    QVERIFY2(no.top() - noteBox.bottom() >= 32, qPrintable(QString::number(no.top() - noteBox.bottom())));
    QVERIFY(yes.left() - no.right() >= 24);
    QVERIFY(no.width() >= 150 && yes.width() >= 150);
    QVERIFY(no.height() >= 56 && yes.height() >= 56);
    stage.shot("deletescreen-longname.png");
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

void PaperStocksViews::customLogoInTheSlot()
{
    TestContext t;
    const QString id = "0123ABCD-0000-4000-8000-00000000BEEF";
    Store email = t->stores().open("EmailSettings");
    email.set("currentLogoID", id);
    email.set("customLogoSwitch", QString("true"));
    QImage logo(294, 168, QImage::Format_RGB32);
    logo.fill(QColor(20, 160, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(logo.save(&buffer, "PNG"));
    QVERIFY(t.storage.write("LOGO-" + id + ".jpg", bytes));

    PaperStocks1& screen = *t->screens().open<PaperStocks1>(t.context());
    QVERIFY(screen.logoSlot()->filled());
    Stage stage(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    QVERIFY(!stage.element("BRlogo")->isVisible());
    const QImage image = stage.shot("paperstocks-customlogo.png");
    const QColor inSlot = image.pixelColor(image.width() * 90 / 1024, image.height() * 45 / 768);
    QCOMPARE(inSlot, QColor(20, 160, 90));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(PaperStocksViews)
#include "tst_paperstocksviews.moc"
