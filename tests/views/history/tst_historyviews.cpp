// The quote history's artwork: every named control of both screens has its element, the list
// draws entries only around what it shows and follows the screen's list position, a drag with
// the finger moves it and a tap opens the quote, and screenshots of the list (at rest, scrolled,
// empty) and of the details (a flat sheet, a booklet, sending).
#include "account/accountrecord.h"
#include "app/qmlplugins.h"
#include "history/quotedetails.h"
#include "history/yourquotes.h"
#include "store/storenames.h"
#include "support/historysupport.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QQuickItem>
#include <QtTest>

using namespace brellow;
using brellow::test::TestContext;

namespace {

using test::quoteListingReply;

int liveEntries(const test::ViewStage& stage)
{
    auto* list = stage.element(QStringLiteral("quoteListing"));
    int n = 0;
    if (!list)
        return -1;
    for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems())
        if (child->objectName() == QLatin1String("quoteBtn") && child->isVisible())
            ++n;
    return n;
}

struct Listed
{
    // count < 0: the listing is left unanswered.
    explicit Listed(int count) : Listed(count >= 0 ? quoteListingReply(count) : QByteArray()) {}
    // An empty body: the listing is left unanswered.
    explicit Listed(const QByteArray& body)
    {
        // The hint was shown before: these views are of the list itself.
        test::signInForHistory(t);
        screen = t->screens().open<yourQuotes>(t.context());
        if (!body.isEmpty())
            t.transport.complete(0, body);
    }
    TestContext t;
    yourQuotes* screen = nullptr;
};

}  // namespace

class HistoryViews : public QObject
{
    Q_OBJECT
private slots:
    void listDrawsAScreenful();
    void fingerScrollsAndTaps();
    void emptyList();
    void failedList();
    void details_data();
    void details();
    void detailsShowLongLinesWhole();
    void shopEscapesReadAsStored();
};

void HistoryViews::listDrawsAScreenful()
{
    Listed l(2000);
    test::ViewStage stage(*l.screen, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    for (const QString& name : l.screen->controlNames())
        if (name != QLatin1String("quoteBtns") && name != QLatin1String("firstBox") && name != QLatin1String("block"))
            QVERIFY2(stage.element(name), qPrintable(name));
    QVERIFY(stage.isTouchTarget(QStringLiteral("backBtn")));
    // A screenful and a margin, of 2000.
    const int live = liveEntries(stage);
    QVERIFY2(live >= 5 && live <= 12, qPrintable(QString::number(live)));
    stage.shot(QStringLiteral("yourQuotes.png"));

    // The view follows the list's position, wherever the screen puts it: entry i is drawn
    // 100 i below the list's top.
    l.screen->at(QStringLiteral("quoteBtns")).setY(yourQuotes::placedY - 1234.5);
    stage.settle();
    const auto drawnTop = [&stage](int index) -> double {
        for (QQuickItem* child : stage.element("quoteListing")->property("contentItem").value<QQuickItem*>()->childItems())
            if (child->objectName() == QLatin1String("quoteBtn") && child->property("index").toInt() == index)
                return child->mapToItem(stage.view.contentItem(), QPointF(0, 0)).y();
        return -1;
    };
    QVERIFY(qAbs(drawnTop(14) - (yourQuotes::placedY - 1234.5 + 1400)) < 0.01);
    QVERIFY(qAbs(drawnTop(15) - (yourQuotes::placedY - 1234.5 + 1500)) < 0.01);
    stage.shot(QStringLiteral("yourQuotes-between.png"));
    l.screen->at(QStringLiteral("quoteBtns")).setY(l.screen->endLimit());
    stage.settle();
    QVERIFY(liveEntries(stage) <= 12);
    bool lastShown = false;
    for (QQuickItem* child : stage.element("quoteListing")->property("contentItem").value<QQuickItem*>()->childItems())
        lastShown = lastShown || (child->objectName() == QLatin1String("quoteBtn") && child->property("index").toInt() == 1999);
    QVERIFY(lastShown);
    stage.shot(QStringLiteral("yourQuotes-end.png"));
}

void HistoryViews::fingerScrollsAndTaps()
{
    Listed l(12);
    test::ViewStage stage(*l.screen, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    const double startY = l.screen->listY();
    QTest::mousePress(&stage.view, Qt::LeftButton, {}, QPoint(500, 500));
    for (int y = 490; y >= 400; y -= 10)
        QTest::mouseMove(&stage.view, QPoint(500, y));
    QTest::mouseRelease(&stage.view, Qt::LeftButton, {}, QPoint(500, 400));
    QVERIFY(l.screen->listY() < startY - 50);
    l.t.clock.advance(2000);
    stage.settle();
    stage.shot(QStringLiteral("yourQuotes-scrolled.png"));

    // A tap on the first entry shown opens its quote.
    QTest::mouseClick(&stage.view, Qt::LeftButton, {}, QPoint(500, 300));
    QVERIFY(l.screen->details());
}

void HistoryViews::emptyList()
{
    Listed l(0);
    test::ViewStage stage(*l.screen, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    QCOMPARE(liveEntries(stage), 0);
    QVERIFY(stage.element(yourQuotes::noQuotesText)->isVisible());
    QVERIFY(!stage.element(yourQuotes::retryBtn)->isVisible());
    stage.shot(QStringLiteral("yourQuotes-empty.png"));
}

// A listing that did not come back: what failed and the control to ask again, no empty-list text.
void HistoryViews::failedList()
{
    Listed l(-1);
    test::ViewStage stage(*l.screen, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    l.t.transport.fail(0);
    l.t.clock.advance(yourQuotes::failedMs);
    stage.settle();
    QVERIFY(!stage.element(yourQuotes::noQuotesText)->isVisible());
    QVERIFY(stage.element(yourQuotes::loadFailedText)->isVisible());
    QVERIFY(stage.element(yourQuotes::failureReasonText)->isVisible());
    QVERIFY(stage.isTouchTarget(yourQuotes::retryBtn));
    stage.shot(QStringLiteral("yourQuotes-failed.png"));

    stage.click(yourQuotes::retryBtn);
    QCOMPARE(l.t.transport.count(), std::size_t(2));
    l.t.transport.complete(1, quoteListingReply(0));
    stage.settle();
    QVERIFY(stage.element(yourQuotes::noQuotesText)->isVisible());
    QVERIFY(!stage.element(yourQuotes::retryBtn)->isVisible());
}

void HistoryViews::details_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<bool>("sending");
    QTest::addColumn<QString>("shot");

    QTest::newRow("flat sheet") << 1000.0 << false << "quoteDetails-flat.png";
    QTest::newRow("booklet") << 1001.0 << false << "quoteDetails-booklet.png";
    QTest::newRow("sending") << 1000.0 << true << "quoteDetails-sending.png";
    QTest::newRow("not listed") << 5.0 << false << "quoteDetails-unlisted.png";
}

void HistoryViews::details()
{
    QFETCH(double, number);
    QFETCH(bool, sending);
    QFETCH(QString, shot);
    Listed l(3);
    auto* details = l.t->screens().open<quoteDetails>(l.t.context(), number);
    test::ViewStage stage(*details, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    for (const QString& name : details->controlNames())
        if (name != QLatin1String("loadingAnim") && name != QLatin1String("pages"))
            QVERIFY2(stage.element(name), qPrintable(name));
    for (const char* button : {"backBtn", "invoiceBtn", "orderBtn"})
        QVERIFY(stage.isTouchTarget(QString::fromLatin1(button)));
    if (sending) {
        stage.click(QStringLiteral("orderBtn"));
        QVERIFY(details->at(QStringLiteral("loadingAnim")).isVisible());
        stage.settle();
    }
    stage.shot(shot);
}

// A booklet's stock line names both stocks and its colour line both colours: each wraps to a
// second line rather than hiding the inside stock.
void HistoryViews::detailsShowLongLinesWhole()
{
    QByteArrayList fields(18);
    fields[0] = "1000";
    fields[1] = "Booklet";
    fields[2] = "Cover: Full Color Both Sides, Inside: Black Front, Full Color Back";
    fields[3] = "Cover: 100# C2S Cover 12x18, Inside: 80# Gloss Text Recycled 12x18";
    fields[4] = "5.5 x 8.5";
    fields[5] = "24";
    fields[9] = "250";
    fields[13] = "1826";
    fields[14] = "1305";
    fields[15] = "40";
    fields[17] = "customer@printbuyer.example";
    Listed l("[\"" + fields.join("---") + "~~~\"]");
    auto* details = l.t->screens().open<quoteDetails>(l.t.context(), 1000);
    test::ViewStage stage(*details, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    QVERIFY2(details->at(QStringLiteral("paperStock")).text().contains(QStringLiteral("Recycled")), qPrintable(details->at(QStringLiteral("paperStock")).text()));
    for (const QString& name : details->controlNames()) {
        QQuickItem* line = stage.element(name);
        if (!line || !line->isVisible())
            continue;
        for (QQuickItem* child : line->childItems())
            if (child->inherits("QQuickText"))
                QVERIFY2(!child->property("truncated").toBool(), qPrintable(name));
    }
    stage.shot(QStringLiteral("quoteDetails-booklet-long-lines.png"));
}

// A listing as the shop writes it: "/" as "\/", every letter past ASCII as a \u escape, dashes
// that would meet a separator escaped. The list and the details show each value as stored.
void HistoryViews::shopEscapesReadAsStored()
{
    const QByteArray reply =
        R"(["1000---Flat Sheet---Front: 4\/Color, Back: Black---Opake Wei\u00df 100g 12\u00d718---3.5 x 2---No---)"
        R"(Kraft \u2013 brown, caf\u00e9---Gloss---N\/A---1000---N\/A---21---48---217---180---40---)"
        R"(ann@print.example---jo\u002d\u002d\u002ddoe@example.com~~~1001---Flat Sheet---Black---A\u002d\u002d\u002dB---)"
        R"(\u002d---No------None---N\/A---500---N\/A---8---63---99---80---25---ann@print.example---)"
        R"(cust@client.example~~~"])";
    Listed l(reply);
    auto* details = l.t->screens().open<quoteDetails>(l.t.context(), 1000.0);
    test::ViewStage stage(*details, QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(QTest::qWaitForWindowExposed(&stage.view));
    stage.settle();
    QCOMPARE(details->at(QStringLiteral("paperStock")).text(), QStringLiteral("Paper: Opake Weiß 100g 12×18"));
    QCOMPARE(details->at(QStringLiteral("additionalOperations1")).text(), QStringLiteral("Kraft – brown, café"));
    QCOMPARE(details->at(QStringLiteral("frontColors")).text(), QStringLiteral("Colors: Front: 4/Color, Back: Black"));
    QCOMPARE(details->at(QStringLiteral("custEmail")).text(), QStringLiteral("jo---doe@example.com"));
    stage.shot(QStringLiteral("quoteDetails-escaped.png"));
    QVERIFY2(stage.warnings.isEmpty(), qPrintable(stage.warnings.join('\n')));
}

QTEST_MAIN(HistoryViews)
#include "tst_historyviews.moc"
