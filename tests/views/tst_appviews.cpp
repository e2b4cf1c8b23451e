// The window's artwork loads offscreen, names its elements and draws something worth looking at.
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Brellow_AppPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_UiPlugin)

class AppViews : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowShowsTheLoadingStage();
};

void AppViews::mainWindowShowsTheLoadingStage()
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));  // where the app's static QML modules live
    QStringList warnings;
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const auto& w : list)
            warnings << w.toString();
    });
    engine.load(QUrl(QStringLiteral("qrc:/Brellow/App/Main.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    QVERIFY(window->findChild<QQuickItem*>("stage"));
    QVERIFY(window->findChild<QQuickItem*>("loadingStage"));
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QImage shot = window->grabWindow();
    QCOMPARE(shot.size().width() > 0, true);
    QDir().mkpath(SCREENSHOT_DIR);
    shot.save(QStringLiteral(SCREENSHOT_DIR "/loading.png"));
    // Not a blank frame: the brand and the sheet put more than one colour on the stage.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8)
            colours.insert(shot.pixel(x, y));
    QVERIFY(colours.size() > 3);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

QTEST_MAIN(AppViews)
#include "tst_appviews.moc"
