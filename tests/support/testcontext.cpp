#include "support/testcontext.h"

#include "platform/adminpassword.h"

#include <QCoreApplication>

namespace brellow::test {

const QByteArray& testAdminPasswordHash()
{
    // Made once per test program: a slow hash costs a tenth of a second.
    static const QByteArray hash = hashAdminPassword(testAdminPassword);
    return hash;
}

Configuration testConfiguration()
{
    return Configuration{QUrl(QStringLiteral("http://127.0.0.1:8710/")),
                         QUrl(QStringLiteral("http://127.0.0.1:8710/mirror/upload.php")),
                         QStringLiteral("support@shop.invalid"),
                         QStringLiteral("estimating@shop.invalid"),
                         QStringLiteral("shopadmin"),
                         testAdminPasswordHash()};
}

TestContext::TestContext(Configuration configuration)
    : storage(folder.path() + QStringLiteral("/private")), m_configuration(std::move(configuration))
{
    reopen();
}

namespace {
// Screens removed during a test are deleted on the loop's next turn; they must go while the
// context they use is still there.
void dropRemovedScreens()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

TestContext::~TestContext()
{
    dropRemovedScreens();
    m_context.reset();
    dropRemovedScreens();
}

void TestContext::reopen()
{
    dropRemovedScreens();
    m_context.reset();
    m_context = std::make_unique<AppContext>(Devices{clock, storage, transport, credentials, mail, exit, photos},
                                             m_configuration);
}

}  // namespace brellow::test
