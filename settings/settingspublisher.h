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

// The two uploads of one save, reported as one outcome: succeeded once both were accepted,
// failed at the first refusal or network failure. Exactly one of the two signals comes; the
// object deletes itself after it.
class SettingsUpload : public QObject
{
    Q_OBJECT
public:
    SettingsUpload() = default;
    // Each of the two uploads, when it is sent.
    void attach(PendingReply* reply);

    // A later save's uploads carry everything this one did: this one reports nothing more.
    void supersede() { m_reported = true; }
    // One of the two uploads will never be sent: a later save's took its place.
    void abandon();

signals:
    void succeeded();
    void failed(const QString& reason);

private:
    void accepted();
    void refused(int status);

    int m_accepted = 0;
    bool m_reported = false;
    int m_open = 2;
};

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
    void send(Lane& lane, const FormFields& fields, const QByteArray& content,
              SettingsUpload* upload);
    void laneFinished(Lane& lane);

    Stores& m_stores;
    PrivateStorage& m_storage;
    ServiceClient& m_service;
    std::optional<Credentials> m_admin;
    QPointer<SettingsUpload> m_latest;
    Lane m_primary;
    Lane m_secondary{true, false, std::nullopt};
    // The receiver of the replies' notifications: a reply that ends after the publisher has gone
    // reaches nothing.
    QObject m_guard;
};

}  // namespace brellow
