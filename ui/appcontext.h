#pragma once
#include "service/messagepanel.h"
#include "platform/frameticker.h"
#include "history/historyvalues.h"
#include "platform/glides.h"
#include "quoting/booklet/bookletjobvalues.h"
#include "quoting/flat/flatsheetvalues.h"
#include "service/serviceclient.h"
#include "settings/papercatalogue.h"
#include "settings/settingspublisher.h"
#include "settings/settingsvalues.h"
#include "store/storedatabase.h"
#include "store/stores.h"
#include "ui/logobadge.h"
#include "ui/screenstack.h"
#include "widgets/pickervalues.h"

#include <QUrl>

namespace brellow {

class Clock;
class CredentialStore;
class ExitRequest;
class MailLink;
class PhotoLibrary;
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
    PhotoLibrary& photos;
};

// The settings of the application build (cmake/BuildSettings.cmake); tests make their own.
struct Configuration
{
    QUrl serviceBaseUrl;
    QUrl secondaryUploadUrl;
    QString supportAddress;
    QString estimatingAddress;
    QString adminUser;
    // The administrator password's salted slow hash (platform/adminpassword.h); the empty text
    // unlocks nothing. The password itself is not in the app.
    QByteArray adminPasswordHash;

    static Configuration fromBuild();
};

// Everything that exists once per application run and outlives the screens: the devices, the
// stores, the service client, the settings publisher and the values screens hand on to each
// other, each under its own name. Each test builds a fresh one; nothing of this is static.
//
// The values are plain data declared beside their subsystem, in headers that know nothing of
// the screens (flatsheetvalues.h, settingsvalues.h, pickervalues.h ...): the context sits below
// the screen libraries and holds their values without linking them (only the pricing engine,
// whose result types the flat job keeps, and the settings values library lie beneath it).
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
    PhotoLibrary& photos() const { return m_devices.photos; }
    FrameTicker& frames() { return m_frames; }
    Glides& glides() { return m_glides; }
    StoreDatabase& database() { return m_database; }
    Stores& stores() { return m_stores; }
    ServiceClient& service() { return m_service; }
    SettingsPublisher& settingsPublisher() { return m_publisher; }
    ScreenStack& screens() { return m_screens; }
    // A message panel by name, shown now over the screen (removed with it; over the top screen
    // without one). plainMs is the showing time of a Plain panel; wording, when given, replaces
    // the name's usual wording for this showing.
    MessagePanel* showPanel(const QString& name, MessagePanel::Timing timing, Screen* over = nullptr,
                            qint64 plainMs = 0, const QString& wording = QString());

    // Reads the administrator credentials kept at an earlier login, so that settings uploads
    // can prove them to the service. Answers may arrive after the call.
    void loadAdminCredentials();

    // The flat-sheet job: the entry screen's description, the quote screen's choices, layout
    // and last result (read by the job details and the quote e-mail).
    FlatJobValues& flatJob() { return m_flatJob; }
    // The booklet job, likewise.
    BookletJobValues& bookletJob() { return m_bookletJob; }
    // The paper catalogue's list of stock names.
    PaperCatalogue& paperCatalogue() { return m_paperCatalogue; }
    // The broker's logo images that the badges show.
    CustomLogo& customLogo() { return m_customLogo; }
    // The settings screens' class-level values.
    GeneralSettingsValues& generalSettings() { return m_generalSettings; }
    PriceBreaksValues& priceBreaks() { return m_priceBreaks; }
    AdditionalOperationsValues& additionalOperations() { return m_additionalOperations; }
    // The paper picker's selection and drag position, kept after its pop-up closes.
    PickerValues& picker() { return m_picker; }
    // The quote history's listed records, which the details screen looks quotes up in.
    QuoteHistoryValues& quoteHistory() { return m_quoteHistory; }

private:
    Devices m_devices;
    Configuration m_configuration;
    FrameTicker m_frames;
    Glides m_glides;
    StoreDatabase m_database;
    Stores m_stores;
    ServiceClient m_service;
    SettingsPublisher m_publisher;
    FlatJobValues m_flatJob;
    BookletJobValues m_bookletJob;
    PaperCatalogue m_paperCatalogue;
    CustomLogo m_customLogo;
    GeneralSettingsValues m_generalSettings;
    PriceBreaksValues m_priceBreaks;
    AdditionalOperationsValues m_additionalOperations;
    PickerValues m_picker;
    QuoteHistoryValues m_quoteHistory;
    ScreenStack m_screens;  // last: its screens go before everything they use
};

}  // namespace brellow
