#pragma once
#include "platform/credentialstore.h"
#include "platform/exitrequest.h"
#include "platform/maillink.h"
#include "platform/photolibrary.h"
#include "platform/manualclock.h"
#include "platform/privatestorage.h"
#include "service/qttransport.h"
#include "ui/appcontext.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <memory>

namespace brellow::test {

class ServerProcess;

// An app run on the real network stack against a stand-in service, with time on a manual clock.
// reopen() is the next start on the same folder.
class LiveApp
{
public:
    LiveApp(const QUrl& base, const QString& adminUser, const QString& adminPassword);
    // With the configuration as given (the app's command line read over it, say).
    explicit LiveApp(Configuration configuration);
    ~LiveApp();

    AppContext& context() { return *m_context; }
    void reopen();
    // The next start talks to the service at base (and its mirror), as with --service.
    void reopen(const QUrl& base);

    ManualClock clock;
    QTemporaryDir folder;
    PrivateStorage storage;
    QtTransport transport;
    MemoryCredentialStore credentials;
    RecordingMailLink mail;
    RecordingExit exit;
    RecordingPhotoLibrary photos;

private:
    Configuration m_configuration;
    std::unique_ptr<AppContext> m_context;
};

// The settings file the service serves: its own copy ("/files") or the secondary upload's
// ("/mirror"), read from its data folder.
QByteArray servedSettings(ServerProcess& server, const QString& area = QStringLiteral("/files"));

// Runs the real event loop until the condition holds or the deadline passes.
template <typename F> bool waitFor(F condition, int deadlineMs = 15000)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

}  // namespace brellow::test
