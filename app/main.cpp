#include "ui/appcontext.h"
#include "platform/eventloopclock.h"
#include "platform/exitrequest.h"
#include "platform/keychaincredentialstore.h"
#include "platform/maillink.h"
#include "platform/privatestorage.h"
#include "service/qttransport.h"
#include "store/settingsfile.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QStandardPaths>
#include <QTimer>

Q_IMPORT_QML_PLUGIN(Brellow_AppPlugin)
Q_IMPORT_QML_PLUGIN(Brellow_UiPlugin)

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
    options.process(app);

    using namespace brellow;
    EventLoopClock clock;
    PrivateStorage storage(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QtTransport transport;
    KeychainCredentialStore credentials(QStringLiteral("Brellow Fennix"));
    DesktopMailLink mail;
    ApplicationExit exit;
    AppContext context(Devices{clock, storage, transport, credentials, mail, exit}, Configuration::fromBuild());
    context.loadAdminCredentials();

    // Until the start-up sequence is in place: fetch the shop's settings and install them.
    PendingReply* fetch = context.service().fetchSettings();
    QObject::connect(fetch, &PendingReply::completed, &app, [&context](const QByteArray& bytes) {
        if (auto document = parseSettingsFile(bytes)) {
            if (auto paper = installSettings(*document, context.stores()))
                context.paperArray = *paper;
        }
    });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));  // where the app's static QML modules live
    engine.load(QUrl(QStringLiteral("qrc:/Brellow/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (options.isSet(quitAfter))
        QTimer::singleShot(options.value(quitAfter).toInt(), &app, [&exit] { exit.requestExit(); });
    return app.exec();
}
