// The window: it shows the loading animation, then the start screen, drawn from the root view.
#include "app/qmlplugins.h"
#include "app/root/brellowfennix.h"
#include "app/root/loadinganimation.h"
#include "support/testcontext.h"
#include "support/viewstage.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace brellow;

namespace {

QImage shoot(QQuickWindow* window, const QString& name)
{
    const QImage shot = window->grabWindow();
    QDir().mkpath(SCREENSHOT_DIR);
    shot.save(QStringLiteral(SCREENSHOT_DIR "/") + name + ".png");
    return shot;
}

// Elements made by loaders and repeaters hang in the visual tree, not always in the object tree.
QQuickItem* element(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = element(child, name))
            return found;
    return nullptr;
}
}  // namespace

class AppViews : public QObject
{
    Q_OBJECT
private slots:
    void windowShowsLoadingThenStartScreen();
};

void AppViews::windowShowsLoadingThenStartScreen()
{
    test::TestContext t;
    BrellowFennix root(t.context());
    root.start();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QStringList warnings;
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const auto& w : list)
            warnings << w.toString();
    });
    engine.setInitialProperties({{QStringLiteral("root"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Brellow/App/Main.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(element(window->contentItem(), "loadingClip"));
    QVERIFY(element(window->contentItem(), "tryBtn"));

    // The loading animation half way: pieces on the sheet.
    t.clock.advance(1500);
    QCoreApplication::processEvents();
    QVERIFY(test::colourCount(shoot(window, "loading-half"), 8) > 3);
    t.clock.advance(1350);
    QCoreApplication::processEvents();
    shoot(window, "loading-end");

    // The hand-over: the start screen replaces the animation in the same window.
    t.clock.advance(200);
    QVERIFY(root.startScreen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(element(window->contentItem(), "FlatSheetBtn"));
    QVERIFY(!element(window->contentItem(), "loadingClip"));
    QVERIFY(test::colourCount(shoot(window, "start"), 8) > 3);

    // A failed download: the error panel over everything, until the exit request.
    t.transport.fail(0);
    QCoreApplication::processEvents();
    QQuickItem* panel = element(window->contentItem(), "errorMC2");
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    shoot(window, "error-panel");
    t.clock.advance(BrellowFennix::errorDelayMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(!element(window->contentItem(), "errorMC2"));
    QCOMPARE(t.exit.requests, 1);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

QTEST_MAIN(AppViews)
#include "tst_appviews.moc"
