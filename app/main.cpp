/*
 * Starts the app: reads the command line, builds the platform devices, joins them in one context,
 * starts the root view and then loads the QML that draws it. Exit codes tell the early endings
 * apart: 2 for a command line it cannot run, 1 when the QML gives no root object, 0 after help.
 */
#include "app/qmlplugins.h"
#include "app/root/appoptions.h"
#include "app/root/brellowfennix.h"
#include "platform/eventloopclock.h"
#include "platform/exitrequest.h"
#include "platform/keychaincredentialstore.h"
#include "platform/maillink.h"
#include "platform/photolibrary.h"
#include "platform/privatestorage.h"
#include "service/qttransport.h"
#include "ui/appcontext.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace brellow;
    // Help is answered before any window system is reached, so it needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Only the help answer counts here: -platform would still be an unknown option, so errors are
    // judged after the second reading.
    if (const AppOptions early = readAppOptions(arguments, Configuration::fromBuild()); early.helpAsked) {
        std::fputs(qPrintable(early.helpText), stdout);
        return 0;
    }

    QGuiApplication app(argc, argv);
    // Set before writableLocation() below, which builds the data folder's path from both names.
    QGuiApplication::setOrganizationName(QStringLiteral("Brellow"));
    QGuiApplication::setApplicationName(QStringLiteral("Brellow Fennix"));
    // Read again without the window system's own options (-platform ...), which the application
    // object has taken out.
    const AppOptions options = readAppOptions(QGuiApplication::arguments(), Configuration::fromBuild());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return 2;
    }

    EventLoopClock clock;
    PrivateStorage storage(!options.dataFolder.isEmpty()
                               ? options.dataFolder
                               : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QtTransport transport;
    KeychainCredentialStore credentials(QStringLiteral("Brellow Fennix"));
    DesktopMailLink mail;
    ApplicationExit exit;
    FileChooserPhotoLibrary photos;
    AppContext context(Devices{clock, storage, transport, credentials, mail, exit, photos}, options.configuration);
    // Asked for before start(), which tries to send a settings save left pending.
    context.loadAdminCredentials();

    BrellowFennix root(context);
    root.start();

    // Declared last, so it is destroyed first, while the root view and photo library its QML
    // points to still exist.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));  // where the app's static QML modules live
    // The window's file dialog is the desktop's photo library.
    engine.setInitialProperties({{QStringLiteral("root"), QVariant::fromValue(&root)},
                                 {QStringLiteral("photos"), QVariant::fromValue(&photos)}});
    engine.load(QUrl(QStringLiteral("qrc:/Brellow/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    // Tests whether the option was given, not its value, so 0 asks for the exit as soon as the
    // event loop runs.
    if (options.quitAfterMs)
        QTimer::singleShot(*options.quitAfterMs, &app, [&exit] { exit.requestExit(); });
    return app.exec();
}
