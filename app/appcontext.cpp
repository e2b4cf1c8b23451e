/*
 * Builds the app's shared parts from the platform devices and service addresses it is handed, and
 * fetches the administrator login for the settings publisher. The publisher works through the
 * stores and the service client built here.
 */
#include "app/appcontext.h"

#include "platform/credentialstore.h"
#include "platform/privatestorage.h"

#include <memory>

namespace brellow {

AppContext::AppContext(const Devices& devices, const ServiceAddresses& service)
    : m_devices(devices),
      m_frames(devices.clock),
      m_glides(m_frames),
      m_database(devices.storage.pathOf(QStringLiteral("stores.sqlite"))),
      m_stores(m_database),
      m_service(devices.transport, devices.clock, service.baseUrl, service.secondaryUploadUrl),
      m_publisher(m_stores, devices.storage, m_service)
{
}

void AppContext::loadAdminCredentials()
{
    // Carries the user name from the first read into the second; the publisher gets a login only
    // when both values exist.
    auto user = std::make_shared<std::optional<QString>>();
    credentials().read(adminUserKey, [this, user](std::optional<QString> value) {
        if (!value)
            return;
        *user = value;
        credentials().read(adminPassKey, [this, user](std::optional<QString> pass) {
            if (pass)
                m_publisher.setAdminCredentials(**user, *pass);
        });
    });
}

}  // namespace brellow
