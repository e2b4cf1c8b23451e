#pragma once
#include "platform/credentialstore.h"
#include "platform/exitrequest.h"
#include "platform/maillink.h"
#include "platform/photolibrary.h"
#include "platform/manualclock.h"
#include "platform/privatestorage.h"
#include "service/recordingtransport.h"
#include "ui/appcontext.h"

#include <QTemporaryDir>
#include <memory>

namespace brellow::test {

// The configuration tests run with: the loopback defaults and a known administrator.
// The test build's administrator: shopadmin with this password, kept as its slow hash.
inline const QString testAdminPassword = QStringLiteral("Test-Only-Pa55");
const QByteArray& testAdminPasswordHash();
Configuration testConfiguration();

// Everything an app run needs, on doubles, in a private temporary folder. reopen() builds a new
// context on the same folder, as the next start of the app would.
class TestContext
{
public:
    explicit TestContext(Configuration configuration = testConfiguration());
    ~TestContext();

    AppContext& context() { return *m_context; }
    AppContext* operator->() { return m_context.get(); }
    void reopen();

    ManualClock clock;
    RecordingTransport transport;
    MemoryCredentialStore credentials;
    RecordingMailLink mail;
    RecordingExit exit;
    RecordingPhotoLibrary photos;
    QTemporaryDir folder;
    PrivateStorage storage;

private:
    Configuration m_configuration;
    std::unique_ptr<AppContext> m_context;
};

}  // namespace brellow::test
