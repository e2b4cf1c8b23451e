#pragma once
#include "service/transport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace brellow {

class PendingReply;
class PrivateStorage;
class ServiceClient;
class Stores;

// What a refused or failed settings upload means, in the broker's words: the HTTP status the
// service answered with, 0 when no answer came.
QString uploadFailureReason(int status);
// The same for the second upload address, once the service itself took the file.
QString secondaryUploadFailureReason(int status);

// The two uploads of one save, reported as one outcome: succeeded once both were accepted,
// failed otherwise. The service's own answer decides the reason: its refusal (a login refused)
// is what the administrator can act on, whichever upload failed first; the second address's
// failure is told only once the service took the file. Exactly one of the two signals comes; the
// object deletes itself after it.
class SettingsUpload : public QObject
{
    Q_OBJECT
public:
    SettingsUpload() = default;
    enum class Address { Service, Secondary };
    // Each of the two uploads, when it is sent.
    void attach(PendingReply* reply, Address address);

    // A later save's uploads carry everything this one did: this one reports nothing more.
    void supersede() { m_reported = true; }
    // Its outcome has been told (or will never be).
    bool isReported() const { return m_reported; }
    // One of the two uploads will never be sent: a later save's took its place.
    void abandon();

signals:
    void succeeded();
    // keptOnDevice: the service gave no answer (or had a fault), so the save stays pending on
    // the device and goes up when the service answers again.
    void failed(const QString& reason, bool keptOnDevice);

private:
    void accepted(Address address);
    void refused(Address address, int status);
    void ended(Address address);
    void report();

    int m_accepted = 0;
    // The service's upload has ended (either way), or will never end.
    bool m_serviceEnded = false;
    std::optional<int> m_serviceRefusal;
    std::optional<int> m_secondaryRefusal;
    bool m_reported = false;
    int m_open = 2;
};

// The settings file of a save the service has not yet taken, kept in the private storage until it
// has: the next start installs it instead of the service's older file.
inline const QString pendingSettingsFileName = QStringLiteral("pending-settings.xml");

// Whether a save whose upload to the service ended with this status stays pending: no answer or
// a fault of the service; a refusal would be refused again.
bool keepsSettingsPending(int status);

// Publishes the shop's pricing settings after every save on a pricing screen (saveXML): builds
// the settings file from the carried stores and uploads it twice, to the service and to the
// secondary upload address. The service takes the settings file only from the administrator,
// so the administrator's credentials go with each upload when they are known.
//
// Uploads to one address go one at a time, in the order of the saves: two uploads under way at
// once could arrive in either order and leave the shop with the older file. A save made while
// an upload is under way waits for it; of several waiting saves only the newest goes, since it
// carries everything the others did.
class SettingsPublisher
{
public:
    SettingsPublisher(Stores& stores, PrivateStorage& storage, ServiceClient& service);
    ~SettingsPublisher();
    SettingsPublisher(const SettingsPublisher&) = delete;
    SettingsPublisher& operator=(const SettingsPublisher&) = delete;

    // Held in memory only; the app loads them from the credential store at start and the
    // administrator login sets them.
    void setAdminCredentials(const QString& user, const QString& password);
    void clearAdminCredentials();
    bool hasAdminCredentials() const { return m_admin.has_value(); }

    // Runs to completion within the call, both uploads started; their replies come later, and
    // the returned object tells how both ended (an earlier save's object falls silent). The temporary file is deleted when the second
    // upload completes and left in place on failure.
    SettingsUpload* saveXML();

    // The settings file of a save the service has not taken yet (read from the device).
    std::optional<QByteArray> pendingSettings() const;
    // Sends the pending save again, with the administrator's credentials; nothing (a null
    // result) without a pending save, without credentials, or while a save is under way (it
    // carries the newer stores).
    SettingsUpload* sendPending();
    // The settings file the service took last in this run (empty before).
    const QByteArray& lastTaken() const { return m_lastTaken; }

private:
    struct Credentials
    {
        QString user;
        QString password;
    };

    QByteArray writeAndReadBack(const QByteArray& text);

    // One upload address: the upload under way, if any, and the newest save waiting for it.
    struct Lane
    {
        bool secondary = false;
        bool busy = false;
        struct Waiting
        {
            FormFields fields;
            QByteArray content;
            QPointer<SettingsUpload> upload;
        };
        std::optional<Waiting> waiting;
    };
    FormFields uploadFields() const;
    SettingsUpload* publish(const QByteArray& content);
    // The service's answer to an upload of content: the pending save goes once it is taken or
    // refused for good.
    void serviceAnswered(const QByteArray& content, std::optional<int> refusal);
    void send(Lane& lane, const FormFields& fields, const QByteArray& content,
              SettingsUpload* upload);
    void laneFinished(Lane& lane);

    Stores& m_stores;
    PrivateStorage& m_storage;
    ServiceClient& m_service;
    std::optional<Credentials> m_admin;
    QPointer<SettingsUpload> m_latest;
    QByteArray m_lastTaken;
    Lane m_primary;
    Lane m_secondary{true, false, std::nullopt};
    // The receiver of the replies' notifications: a reply that ends after the publisher has gone
    // reaches nothing.
    QObject m_guard;
};

}  // namespace brellow
