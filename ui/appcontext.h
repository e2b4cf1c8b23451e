#pragma once
#include "platform/frameticker.h"
#include "platform/glides.h"
#include "service/serviceclient.h"
#include "settings/settingspublisher.h"
#include "store/storedatabase.h"
#include "store/stores.h"
#include "ui/screenstack.h"

#include <QImage>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace brellow {

class Clock;
class CredentialStore;
class ExitRequest;
class MailLink;
class PrivateStorage;
class Transport;

// The devices the app runs on: real ones in the app, doubles in tests.
struct Devices
{
    Clock& clock;
    PrivateStorage& storage;
    Transport& transport;
    CredentialStore& credentials;
    MailLink& mail;
    ExitRequest& exit;
};

// The settings of the application build (cmake/BuildSettings.cmake); tests make their own.
struct Configuration
{
    QUrl serviceBaseUrl;
    QUrl secondaryUploadUrl;
    QString supportAddress;
    QString estimatingAddress;
    QString adminUser;
    QString adminPassword;

    static Configuration fromBuild();
};

// Everything that exists once per application run and outlives the screens: the devices, the
// stores, the service client, the settings publisher and the values screens hand on to each
// other. Each test builds a fresh one; nothing of this is static.
class AppContext
{
public:
    // Names under which the administrator's typed credentials live in the credential storage.
    static inline const QString adminUserKey = QStringLiteral("adminUser");
    static inline const QString adminPassKey = QStringLiteral("adminPass");

    AppContext(const Devices& devices, const Configuration& configuration);

    const Configuration& configuration() const { return m_configuration; }

    Clock& clock() const { return m_devices.clock; }
    PrivateStorage& storage() const { return m_devices.storage; }
    CredentialStore& credentials() const { return m_devices.credentials; }
    MailLink& mail() const { return m_devices.mail; }
    ExitRequest& exit() const { return m_devices.exit; }
    FrameTicker& frames() { return m_frames; }
    Glides& glides() { return m_glides; }
    StoreDatabase& database() { return m_database; }
    Stores& stores() { return m_stores; }
    ServiceClient& service() { return m_service; }
    SettingsPublisher& settingsPublisher() { return m_publisher; }
    ScreenStack& screens() { return m_screens; }

    // Reads the administrator credentials kept at an earlier login, so that settings uploads
    // can prove them to the service. Answers may arrive after the call.
    void loadAdminCredentials();

    // A subsystem's class-level values (a struct of its own, default-constructed at first use),
    // shared by every screen of the run: context.shared<GeneralSettingsValues>().colorClick.
    template <typename T> T& shared()
    {
        std::shared_ptr<void>& slot = m_shared[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // The paper catalogue's list as the screens see it.
    QStringList paperArray;
    // The shared custom-logo image that small badges copy, and the large badge's image.
    QImage customLogo;
    QImage largeLogoImage;

private:
    Devices m_devices;
    Configuration m_configuration;
    FrameTicker m_frames;
    Glides m_glides;
    StoreDatabase m_database;
    Stores m_stores;
    ServiceClient m_service;
    SettingsPublisher m_publisher;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_shared;
    ScreenStack m_screens;  // last: its screens go before everything they use
};

}  // namespace brellow
