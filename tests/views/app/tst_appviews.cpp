// The window: it shows the loading animation, then the start screen, drawn from the root view.
#include "account/mailoutcome.h"
#include "app/qmlplugins.h"
#include "app/root/brellowfennix.h"
#include "app/root/loadinganimation.h"
#include "branding/emallogosettings.h"
#include "branding/howtogetlogo.h"
#include "platform/photolibrary.h"
#include "support/testcontext.h"
#include "support/viewstage.h"
#include "ui/logobadge.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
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
public:
    // Frames are counted on the thread that asks for them: the software scene graph's own loop
    // on the offscreen platform, and a requested frame drawn at the next turn of the event loop
    // (not 5 ms later), so that delivering the pending events shows every frame there is to see.
    static void initMain()
    {
        qputenv("QT_QUICK_BACKEND", "software");
        qputenv("QSG_RENDER_LOOP", "basic");
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    }

private slots:
    // Any warning while a view is drawn fails the test (a QML one, or a screen's own about a
    // control it does not have).
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void windowShowsLoadingThenStartScreen();
    void mailPanelsHoldTheirWords();
    void idleStartScreenDrawsNoFrame_data();
    void idleStartScreenDrawsNoFrame();
    void photoLibraryIsTheWindowsFileChooser();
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
    QQuickItem* panelText = element(panel, "panelText");
    QVERIFY(panelText);
    QCOMPARE(panelText->property("text").toString(),
             QStringLiteral("The shop's settings could not be downloaded. The app will close."));
    shoot(window, "error-panel");
    t.clock.advance(BrellowFennix::errorDelayMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(!element(window->contentItem(), "errorMC2"));
    QCOMPARE(t.exit.requests, 1);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

// A send's outcome says what happened and what to do; the panel's card grows to hold every word.
void AppViews::mailPanelsHoldTheirWords()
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
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    t.clock.advance(3100);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(root.startScreen());

    const MailOutcomeDetails quote{MailSend::QuoteEmail, QStringLiteral("1042"), QStringLiteral("pat@client.example"), 1790};
    const QList<QPair<QString, QString>> shown{
        {QStringLiteral("mail-sent"), mailOutcomeText(MailOutcome::Sent, quote)},
        {QStringLiteral("mail-not-delivered"), mailOutcomeText(MailOutcome::NotDelivered, quote)},
        {QStringLiteral("mail-address-refused"), mailOutcomeText(MailOutcome::AddressRefused, quote)},
        {QStringLiteral("mail-hourly-limit"), mailOutcomeText(MailOutcome::HourlyLimit, quote)},
        {QStringLiteral("mail-too-many-tries"), mailOutcomeText(MailOutcome::TooManyTries, quote)}};
    for (const auto& [name, text] : shown) {
        MessagePanel* panel = t->showPanel(QStringLiteral("errorMC2"), MessagePanel::Timing::UntilClosed, nullptr, 0, text);
        QCoreApplication::processEvents();
        QQuickItem* view = element(window->contentItem(), "errorMC2");
        QVERIFY(view);
        QQuickItem* words = element(view, "panelText");
        QVERIFY(words);
        QCOMPARE(words->property("text").toString(), text);
        QQuickItem* card = words->parentItem();
        QVERIFY2(card->height() >= words->property("implicitHeight").toReal(), qPrintable(name));
        shoot(window, name);
        panel->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

void AppViews::idleStartScreenDrawsNoFrame_data()
{
    QTest::addColumn<bool>("customLogo");
    QTest::newRow("brand logo") << false;
    QTest::newRow("custom logo") << true;
}

// The start screen left alone draws nothing, however long the logo re-check runs; a change of
// the logo draws frames once, and then the window rests again.
void AppViews::idleStartScreenDrawsNoFrame()
{
    QFETCH(bool, customLogo);
    test::TestContext t;
    // Past the first run: no unit dialog, no walk-through.
    t->stores().open("generalsettings").set("firstRunUnitPref", QStringLiteral("standard"));
    t->stores().open("FRSettings").set("firstRun", QStringLiteral("done"));
    const QString id = "0123ABCD-0000-4000-8000-00000000BEEF";
    t->stores().open("EmailSettings").set("currentLogoID", id);
    QImage logo(1600, 1200, QImage::Format_RGB32);
    logo.fill(Qt::darkMagenta);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "JPEG");
    QVERIFY(t.storage.write("LOGO-" + id + ".jpg", jpeg));
    // Past the e-mail and logo settings' first build too, which would switch the logo off.
    t->stores().open("EmailSettings").set("yourCompany", QStringLiteral("Acme Print"));
    if (customLogo)
        t->stores().open("EmailSettings").set("customLogoSwitch", QStringLiteral("true"));

    BrellowFennix root(t.context());
    root.start();
    // The shop's file arrives (a download that never answered would end in the failure panel).
    t.transport.complete(0, "<settings><priceBreaks/><advancedPricing/><bookletsettings/>"
                            "<additionaloperations/><paper/></settings>");
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties({{QStringLiteral("root"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/Brellow/App/Main.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    int frames = 0;
    connect(window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // Through the loading animation to the start screen, drawn.
    t.clock.advance(3100);
    QVERIFY(root.startScreen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int beforeStart = frames;
    QTRY_VERIFY(frames > beforeStart);
    QCoreApplication::processEvents();
    QVERIFY(element(window->contentItem(), "FlatSheetBtn"));

    auto idleFor = [&](qint64 ms) {
        const int before = frames;
        for (qint64 passed = 0; passed < ms; passed += BrellowFennix::logoRecheckMs) {
            t.clock.advance(BrellowFennix::logoRecheckMs);
            QCoreApplication::processEvents();
        }
        return frames - before;
    };
    QCOMPARE(idleFor(60000), 0);  // a minute of re-checks

    // The broker switches the logo: it is drawn within a re-check, and then all is still again.
    t->stores().open("EmailSettings").set("customLogoSwitch", QString(customLogo ? "false" : "true"));
    const int beforeSwitch = frames;
    t.clock.advance(BrellowFennix::logoRecheckMs);
    QTRY_VERIFY(frames > beforeSwitch);
    QCoreApplication::processEvents();
    QCOMPARE(idleFor(30000), 0);
    const QImage shot = shoot(window, customLogo ? "idle-after-custom-logo-off" : "idle-after-custom-logo-on");
    // The logo corner: the broker's logo (its JPEG colour, near enough), or the brand artwork.
    const QColor corner = shot.pixelColor(18 + 100, 3 + 42);
    const bool logoShown = qAbs(corner.red() - 128) < 16 && corner.green() < 16 && qAbs(corner.blue() - 128) < 16;
    QVERIFY2(logoShown == !customLogo, qPrintable(corner.name()));
}

// The desktop's photo library: the window's file dialog attaches, opens when the e-mail and logo
// settings browse, filtered to JPEG and PNG in the Pictures folder, and hands back the choice:
// nothing for a cancel, the file's bytes for the broker's logo.
void AppViews::photoLibraryIsTheWindowsFileChooser()
{
    test::TestContext t;
    FileChooserPhotoLibrary photos;
    AppContext context(Devices{t.clock, t.storage, t.transport, t.credentials, t.mail, t.exit, photos},
                       test::testConfiguration());
    BrellowFennix root(context);
    root.start();
    QTemporaryDir pictures;
    QImage picture(140, 80, QImage::Format_RGB32);
    picture.fill(QColor(40, 160, 220));
    const QString pictureFile = pictures.filePath("logo.png");
    QVERIFY(picture.save(pictureFile, "PNG"));
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.setInitialProperties({{QStringLiteral("root"), QVariant::fromValue(&root)},
                                     {QStringLiteral("photos"), QVariant::fromValue(&photos)}});
        engine.load(QUrl(QStringLiteral("qrc:/Brellow/App/Main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        QVERIFY(photos.chooserAttached());
        QObject* dialog = window->findChild<QObject*>(QStringLiteral("photoChooser"));
        QVERIFY(dialog);
        QCOMPARE(dialog->property("currentFolder").toUrl(), photos.startFolder());
        const QStringList filters = dialog->property("nameFilters").toStringList();
        QCOMPARE(filters.size(), 1);
        QVERIFY(filters[0].contains("*.jpg") && filters[0].contains("*.png"));

        // Opened from the e-mail and logo settings: cancelled, nothing changes.
        auto* settings = context.screens().open<emalLogoSettings>(context);
        QCoreApplication::processEvents();
        QVERIFY(settings->tap("uploadLogo"));
        QVERIFY(settings->instructions()->tap("NextBtn"));
        QCoreApplication::processEvents();
        QVERIFY(dialog->property("visible").toBool());
        shoot(window, "photo-chooser");
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QCoreApplication::processEvents();
        Store email = context.stores().open("EmailSettings");
        QVERIFY(!email.contains("currentLogoID"));

        // Again, signed in, and the broker picks a PNG: kept byte for byte, uploaded, shown.
        email.set("yourEmail", QStringLiteral("ann@broker.example"));
        t.credentials.write(QStringLiteral("yourPass"), QStringLiteral("ann's password"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(settings->tap("uploadLogo"));
        QVERIFY(settings->instructions()->tap("NextBtn"));
        QCoreApplication::processEvents();
        QVERIFY(dialog->property("visible").toBool());
        // The choice as the dialog reports it (its file list is Qt's own, filled on a thread).
        QVERIFY(dialog->setProperty("selectedFile", QUrl::fromLocalFile(pictureFile)));
        QVERIFY(QMetaObject::invokeMethod(dialog, "accepted"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QCoreApplication::processEvents();
        QCOMPARE(email.get("customLogoSwitch"), StoredValue(QStringLiteral("true")));
        QFile file(pictureFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(t.storage.read(customLogoFileName(context)).value_or(QByteArray()), file.readAll());
        QCOMPARE(t.transport.request(t.transport.count() - 1).file->fileName, customLogoFileName(context));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const QImage shot = shoot(window, "photo-chooser-logo-placed");
        const QColor corner = shot.pixelColor(18 + 70, 3 + 42);
        QVERIFY2(qAbs(corner.red() - 40) < 16 && qAbs(corner.green() - 160) < 16 && qAbs(corner.blue() - 220) < 16,
                 qPrintable(corner.name()));
    }
    // The window gone, nothing can be browsed.
    QVERIFY(!photos.chooserAttached());
}

QTEST_MAIN(AppViews)
#include "tst_appviews.moc"
