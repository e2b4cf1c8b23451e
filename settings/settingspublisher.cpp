#include "settings/settingspublisher.h"

#include "platform/privatestorage.h"
#include "service/serviceclient.h"
#include "store/settingsfile.h"

#include <QObject>
#include <memory>

namespace brellow {

QString uploadFailureReason(int status)
{
    switch (status) {
    case 0: return QStringLiteral("the shop's service could not be reached.");
    case 401: return QStringLiteral("the shop's service did not accept the administrator login.");
    case 403: return QStringLiteral("the shop's service takes no settings from anyone (no administrator is set up there).");
    default: break;
    }
    if (status >= 500)
        return QStringLiteral("the shop's service had a fault (error %1).").arg(status);
    return QStringLiteral("the shop's service refused the file (error %1).").arg(status);
}

QString secondaryUploadFailureReason(int status)
{
    const QString start = QStringLiteral("the shop's service took the file, but its second upload address ");
    switch (status) {
    case 0: return start + QStringLiteral("could not be reached.");
    case 401: return start + QStringLiteral("did not accept the administrator login.");
    default: break;
    }
    return start + QStringLiteral("refused it (error %1).").arg(status);
}

bool keepsSettingsPending(int status)
{
    return status == 0 || status >= 500;
}

void SettingsUpload::attach(PendingReply* reply, Address address)
{
    // A reply that goes without ending (its transport went first) ends nothing here either, but
    // no longer keeps this object waiting.
    auto done = std::make_shared<bool>(false);
    connect(reply, &PendingReply::completed, this, [this, done, address] {
        *done = true;
        accepted(address);
    });
    connect(reply, &PendingReply::failed, this, [this, reply, done, address] {
        *done = true;
        refused(address, reply->status());
    });
    connect(reply, &QObject::destroyed, this, [this, done, address] {
        if (*done)
            return;
        if (address == Address::Service)
            m_serviceEnded = true;
        report();
        abandon();
    });
}

void SettingsUpload::abandon()
{
    // No reply of this object's can come any more: nothing will delete it later.
    if (--m_open == 0)
        delete this;
}

void SettingsUpload::accepted(Address address)
{
    ++m_accepted;
    ended(address);
}

void SettingsUpload::refused(Address address, int status)
{
    (address == Address::Service ? m_serviceRefusal : m_secondaryRefusal) = status;
    ended(address);
}

void SettingsUpload::ended(Address address)
{
    --m_open;
    if (address == Address::Service)
        m_serviceEnded = true;
    report();
    if (m_open == 0)
        deleteLater();
}

void SettingsUpload::report()
{
    if (m_reported)
        return;
    if (m_serviceRefusal) {
        m_reported = true;
        emit failed(uploadFailureReason(*m_serviceRefusal), keepsSettingsPending(*m_serviceRefusal));
    } else if (m_secondaryRefusal && m_serviceEnded) {
        // Waits for the service's answer: its refusal would be the reason to give.
        m_reported = true;
        emit failed(secondaryUploadFailureReason(*m_secondaryRefusal), false);
    } else if (m_accepted == 2) {
        m_reported = true;
        emit succeeded();
    }
}

SettingsPublisher::SettingsPublisher(Stores& stores, PrivateStorage& storage, ServiceClient& service)
    : m_stores(stores), m_storage(storage), m_service(service)
{
}

SettingsPublisher::~SettingsPublisher()
{
    // Saves still waiting for an upload before them are never sent now.
    for (Lane* lane : {&m_primary, &m_secondary})
        if (lane->waiting && lane->waiting->upload)
            lane->waiting->upload->abandon();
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

FormFields SettingsPublisher::uploadFields() const
{
    FormFields fields{{QStringLiteral("Directory"), QStringLiteral("settings")}};
    if (m_admin) {
        fields.append({QStringLiteral("adminUser"), m_admin->user});
        fields.append({QStringLiteral("adminPass"), m_admin->password});
    }
    return fields;
}

SettingsUpload* SettingsPublisher::saveXML()
{
    const QByteArray text = buildSettingsFile(m_stores);
    // Kept before it goes: a save the service never answers (or an app ended meanwhile) is not
    // lost at the next start.
    m_storage.write(pendingSettingsFileName, text);
    return publish(text);
}

std::optional<QByteArray> SettingsPublisher::pendingSettings() const
{
    return m_storage.read(pendingSettingsFileName);
}

SettingsUpload* SettingsPublisher::sendPending()
{
    if (!m_admin || (m_latest && !m_latest->isReported()))
        return nullptr;
    const std::optional<QByteArray> pending = pendingSettings();
    if (!pending)
        return nullptr;
    return publish(*pending);
}

SettingsUpload* SettingsPublisher::publish(const QByteArray& text)
{
    const FormFields fields = uploadFields();
    if (m_latest)
        m_latest->supersede();
    m_latest = new SettingsUpload;
    send(m_primary, fields, writeAndReadBack(text), m_latest);
    send(m_secondary, fields, writeAndReadBack(text), m_latest);
    return m_latest;
}

void SettingsPublisher::serviceAnswered(const QByteArray& content, std::optional<int> refusal)
{
    if (refusal && keepsSettingsPending(*refusal))
        return;
    if (!refusal)
        m_lastTaken = content;
    // Only the save that is pending: a newer one, not yet answered, stays.
    if (pendingSettings() == content)
        m_storage.remove(pendingSettingsFileName);
}

void SettingsPublisher::send(Lane& lane, const FormFields& fields, const QByteArray& content, SettingsUpload* upload)
{
    if (lane.busy) {
        // Replaces an older waiting save: this one carries all it did.
        if (lane.waiting && lane.waiting->upload)
            lane.waiting->upload->abandon();
        lane.waiting = Lane::Waiting{fields, content, upload};
        return;
    }
    lane.busy = true;
    PendingReply* reply = lane.secondary ? m_service.uploadSecondary(fields, settingsFileName, content)
                                         : m_service.upload(fields, settingsFileName, content);
    if (upload)
        upload->attach(reply, lane.secondary ? SettingsUpload::Address::Secondary : SettingsUpload::Address::Service);
    Lane* l = &lane;
    PrivateStorage* storage = &m_storage;
    const bool secondary = lane.secondary;
    QObject::connect(reply, &PendingReply::completed, &m_guard, [this, l, storage, secondary, content] {
        if (secondary)
            storage->remove(settingsFileName);
        else
            serviceAnswered(content, std::nullopt);
        laneFinished(*l);
    });
    QObject::connect(reply, &PendingReply::failed, &m_guard, [this, l, reply, secondary, content] {
        if (!secondary)
            serviceAnswered(content, reply->status());
        laneFinished(*l);
    });
}

void SettingsPublisher::laneFinished(Lane& lane)
{
    lane.busy = false;
    if (!lane.waiting)
        return;
    Lane::Waiting next = std::move(*lane.waiting);
    lane.waiting.reset();
    send(lane, next.fields, next.content, next.upload);
}

}  // namespace brellow
