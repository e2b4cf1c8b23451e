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
    // The options are read before any window system is reached: --help and a mistyped option
    // answer without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const AppOptions options = readAppOptions(arguments, Configuration::fromBuild());
    if (options.helpAsked) {
        std::fputs(qPrintable(options.helpText), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return 2;
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Brellow"));
    QGuiApplication::setApplicationName(QStringLiteral("Brellow Fennix"));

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
    context.loadAdminCredentials();

    BrellowFennix root(context);
    root.start();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));  // where the app's static QML modules live
    // The window's file dialog is the desktop's photo library.
    engine.setInitialProperties({{QStringLiteral("root"), QVariant::fromValue(&root)},
                                 {QStringLiteral("photos"), QVariant::fromValue(&photos)}});
    engine.load(QUrl(QStringLiteral("qrc:/Brellow/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (options.quitAfterMs)
        QTimer::singleShot(*options.quitAfterMs, &app, [&exit] { exit.requestExit(); });
    return app.exec();
}
