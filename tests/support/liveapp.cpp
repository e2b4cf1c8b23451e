/*
 * Builds and rebuilds the app context a test drives over the real network. Both constructors fill
 * in the configuration and end in reopen(), which drops the old context and makes a new one over
 * the same device members, so what those hold lasts from one start to the next.
 */
#include "support/liveapp.h"

#include "support/serverprocess.h"

#include "platform/adminpassword.h"

#include <QFile>

namespace brellow::test {

LiveApp::LiveApp(const QUrl& base, const QString& adminUser, const QString& adminPassword)
    : storage(folder.path()),
      m_configuration{base, base.resolved(QUrl(QStringLiteral("mirror/upload.php"))),
                      QStringLiteral("support@shop.invalid"), QStringLiteral("estimating@shop.invalid"),
                      adminUser, hashAdminPassword(adminPassword)}
{
    reopen();
}

LiveApp::LiveApp(Configuration configuration) : storage(folder.path()), m_configuration(std::move(configuration))
{
    reopen();
}

LiveApp::~LiveApp()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context.reset();
    // A second pass, for objects that the context's own destruction left to deleteLater().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void LiveApp::reopen()
{
    // Screens removed during the run go while the context they use is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Assigning alone would build the new context while the old one still used the same devices.
    m_context.reset();
    m_context = std::make_unique<AppContext>(Devices{clock, storage, transport, credentials, mail, exit, photos},
                                             m_configuration);
}

void LiveApp::reopen(const QUrl& base)
{
    m_configuration.serviceBaseUrl = base;
    m_configuration.secondaryUploadUrl = base.resolved(QUrl(QStringLiteral("mirror/upload.php")));
    reopen();
}

QByteArray servedSettings(ServerProcess& server, const QString& area)
{
    QFile f(server.dataDir() + area + QStringLiteral("/settings/settings.xml"));
    // A file that can't be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace brellow::test
