#include "app/qmlplugins.h"
#include "app/root/brellowfennix.h"
#include "platform/eventloopclock.h"
#include "platform/exitrequest.h"
#include "platform/keychaincredentialstore.h"
#include "platform/maillink.h"
#include "platform/photolibrary.h"
#include "platform/privatestorage.h"
#include "service/qttransport.h"
#include "ui/appcontext.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QStandardPaths>
#include <QTimer>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Brellow"));
    QGuiApplication::setApplicationName(QStringLiteral("Brellow Fennix"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Quotes print jobs from the shop's prices."));
    options.addHelpOption();
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("End the app after <ms> milliseconds."),
                                       QStringLiteral("ms"));
    options.addOption(quitAfter);
    const QCommandLineOption dataFolder(QStringLiteral("data"),
                                        QStringLiteral("Keep the app's state (its stores, logo and downloads) in <dir> "
                                                       "instead of the user's application data folder."),
                                        QStringLiteral("dir"));
    options.addOption(dataFolder);
    const QCommandLineOption serviceUrl(QStringLiteral("service"),
                                        QStringLiteral("Talk to the shop service at <url> (http or https, ending with a "
                                                       "slash) instead of the build's address."),
                                        QStringLiteral("url"));
    options.addOption(serviceUrl);
    options.process(app);

    using namespace brellow;
    Configuration configuration = Configuration::fromBuild();
    if (options.isSet(serviceUrl)) {
        const QUrl url(options.value(serviceUrl), QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()
            || !url.path().endsWith(u'/')) {
            qCritical("--service needs an http or https address ending with a slash");
            return 2;
        }
        configuration.serviceBaseUrl = url;
    }
    EventLoopClock clock;
    PrivateStorage storage(options.isSet(dataFolder) ? options.value(dataFolder)
                                                     : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QtTransport transport;
    KeychainCredentialStore credentials(QStringLiteral("Brellow Fennix"));
    DesktopMailLink mail;
    ApplicationExit exit;
    FileChooserPhotoLibrary photos;
    AppContext context(Devices{clock, storage, transport, credentials, mail, exit, photos}, configuration);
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

    if (options.isSet(quitAfter))
        QTimer::singleShot(options.value(quitAfter).toInt(), &app, [&exit] { exit.requestExit(); });
    return app.exec();
}
