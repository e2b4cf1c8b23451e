// The notice window's artwork: its named elements, a Close tap reaching the window, the body's
// <br> breaking lines, and a screenshot to look at.
#include "app/notices/notificationwindow.h"
#include "app/qmlplugins.h"
#include "support/testcontext.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace brellow;
using brellow::test::TestContext;

class NoticeViews : public QObject
{
    Q_OBJECT
private slots:
    // Any warning while a view is drawn fails the test (a QML one, or a screen's own about a
    // control it does not have).
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void windowShowsTheNoticeAndCloses();
};

void NoticeViews::windowShowsTheNoticeAndCloses()
{
    TestContext t;
    notificationWindow notice(t.context(), QStringLiteral("Price update"),
                              QStringLiteral("New paper prices apply from Monday.<br>Restart the app to "
                                             "load them."));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QStringList warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const auto& w : list)
            warnings << w.toString();
    });
    QQmlComponent component(&engine, notice.view());
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("screen"), QVariant::fromValue<QObject*>(&notice)}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    QVERIFY(item);

    QQuickWindow window;
    window.setColor(QColor("#d9d7d7"));  // a light screen beneath, so the dimming shows
    window.resize(1024, 768);
    item->setParentItem(window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (const QString& name : notice.controlNames())
        QVERIFY2(item->findChild<QQuickItem*>(name), qPrintable(name));

    // The line-break element breaks the body into lines.
    auto* body = item->findChild<QQuickItem*>(QStringLiteral("bodyText"));
    QVERIFY(body->property("lineCount").toInt() >= 2);
    QVERIFY(!body->property("text").toString().isEmpty());

    const QImage shot = window.grabWindow();
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(shot.save(QStringLiteral(SCREENSHOT_DIR "/notificationWindow.png")));

    // A tap on the dimmed backdrop does nothing; a tap on Close reaches the window.
    QSignalSpy closed(&notice, &Screen::closeRequested);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(closed.count(), 0);
    auto* close = item->findChild<QQuickItem*>(QStringLiteral("closeBtn"));
    QVERIFY(close->height() >= 44);
    const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    QCOMPARE(closed.count(), 1);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

QTEST_MAIN(NoticeViews)
#include "tst_noticeviews.moc"
