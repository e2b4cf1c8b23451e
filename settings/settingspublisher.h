#pragma once
#include <QString>
#include <optional>

namespace brellow {

class PrivateStorage;
class ServiceClient;
class Stores;

// Publishes the shop's pricing settings after every save on a pricing screen (saveXML): builds
// the settings file from the carried stores and uploads it twice, to the service and to the
// secondary upload address. The service takes the settings file only from the administrator,
// so the administrator's credentials go with each upload when they are known.
class SettingsPublisher
{
public:
    SettingsPublisher(Stores& stores, PrivateStorage& storage, ServiceClient& service);

    // Held in memory only; the app loads them from the credential store at start and the
    // administrator login sets them.
    void setAdminCredentials(const QString& user, const QString& password);
    void clearAdminCredentials();
    bool hasAdminCredentials() const { return m_admin.has_value(); }

    // Runs to completion within the call, both uploads started; their replies come later. The
    // temporary file is deleted when the second upload completes and left in place on failure.
    void saveXML();

private:
    struct Credentials
    {
        QString user;
        QString password;
    };

    QByteArray writeAndReadBack(const QByteArray& text);

    Stores& m_stores;
    PrivateStorage& m_storage;
    ServiceClient& m_service;
    std::optional<Credentials> m_admin;
};

}  // namespace brellow
