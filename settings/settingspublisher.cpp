#include "settings/settingspublisher.h"

#include "platform/privatestorage.h"
#include "service/serviceclient.h"
#include "store/settingsfile.h"

#include <QObject>

namespace brellow {

SettingsPublisher::SettingsPublisher(Stores& stores, PrivateStorage& storage, ServiceClient& service)
    : m_stores(stores), m_storage(storage), m_service(service)
{
}

void SettingsPublisher::setAdminCredentials(const QString& user, const QString& password)
{
    m_admin = Credentials{user, password};
}

void SettingsPublisher::clearAdminCredentials() { m_admin.reset(); }

QByteArray SettingsPublisher::writeAndReadBack(const QByteArray& text)
{
    // What goes up is what the file holds at that moment; if the file cannot be written, an
    // older file must not be sent in its place.
    if (!m_storage.write(settingsFileName, text))
        return text;
    return m_storage.read(settingsFileName).value_or(text);
}

void SettingsPublisher::saveXML()
{
    const QByteArray text = buildSettingsFile(m_stores);

    FormFields fields{{QStringLiteral("Directory"), QStringLiteral("settings")}};
    if (m_admin) {
        fields.append({QStringLiteral("adminUser"), m_admin->user});
        fields.append({QStringLiteral("adminPass"), m_admin->password});
    }

    // The first upload's outcome is not looked at.
    m_service.upload(fields, settingsFileName, writeAndReadBack(text));

    PendingReply* second = m_service.uploadSecondary(fields, settingsFileName, writeAndReadBack(text));
    PrivateStorage* storage = &m_storage;
    QObject::connect(second, &PendingReply::completed, second,
                     [storage] { storage->remove(settingsFileName); });
}

}  // namespace brellow
