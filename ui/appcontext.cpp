/*
 * Turns build settings into a configuration, wires the database, stores, service client and
 * publisher to one another, and creates message panels for the screen stack. Stored credentials
 * reach the publisher through two chained reads.
 */
#include "ui/appcontext.h"

#include "platform/credentialstore.h"
#include "platform/privatestorage.h"

#include <adminpasswordhash.h>
#include <buildsettings.h>

#include <memory>

namespace brellow {

Configuration Configuration::fromBuild()
{
    // Values are matched to fields by position, so keep the declaration order: swapping two of the
    // three neighbouring QStrings would still compile.
    return Configuration{QUrl(QString::fromUtf8(build::serviceBaseUrl)),
                         QUrl(QString::fromUtf8(build::secondaryUploadUrl)),
                         QString::fromUtf8(build::supportAddress),
                         QString::fromUtf8(build::estimatingAddress),
                         QString::fromUtf8(build::adminUser),
                         QByteArray(build::adminPasswordHash)};
}

// Members initialise in the header's declaration order, not this list's; m_database must stay
// declared before m_stores, and both m_stores and m_service before m_publisher.
AppContext::AppContext(const Devices& devices, const Configuration& configuration)
    : m_devices(devices),
      m_configuration(configuration),
      m_frames(devices.clock),
      m_glides(m_frames),
      m_database(devices.storage.pathOf(QStringLiteral("stores.sqlite"))),
      m_stores(m_database),
      m_service(devices.transport, devices.clock, configuration.serviceBaseUrl, configuration.secondaryUploadUrl),
      m_publisher(m_stores, devices.storage, m_service)
{
}

void AppContext::loadAdminCredentials()
{
    // Shared because the callbacks may run after this function has returned.
    auto user = std::make_shared<std::optional<QString>>();
    credentials().read(adminUserKey, [this, user](std::optional<QString> value) {
        if (!value)
            return;
        *user = value;
        // Asked for only once a user name was found, so the publisher gets both credentials or
        // neither.
        credentials().read(adminPassKey, [this, user](std::optional<QString> pass) {
            if (!pass)
                return;
            m_publisher.setAdminCredentials(**user, *pass);
            // A save the service never took goes up now that it can be proven.
            m_publisher.sendPending();
        });
    });
}

MessagePanel* AppContext::showPanel(const QString& name, MessagePanel::Timing timing, Screen* over, qint64 plainMs,
                                    const QString& wording)
{
    auto* panel = new MessagePanel(clock(), glides(), name, timing, plainMs);
    if (!wording.isEmpty())
        panel->setText(wording);
    screens().showPanel(panel, over);
    return panel;
}

}  // namespace brellow
