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

void SettingsUpload::attach(PendingReply* reply)
{
    // A reply that goes without ending (its transport went first) ends nothing here either, but
    // no longer keeps this object waiting.
    auto ended = std::make_shared<bool>(false);
    connect(reply, &PendingReply::completed, this, [this, ended] {
        *ended = true;
        accepted();
    });
    connect(reply, &PendingReply::failed, this, [this, reply, ended] {
        *ended = true;
        refused(reply->status());
    });
    connect(reply, &QObject::destroyed, this, [this, ended] {
        if (!*ended)
            abandon();
    });
}

void SettingsUpload::abandon()
{
    // No reply of this object's can come any more: nothing will delete it later.
    if (--m_open == 0)
        delete this;
}

void SettingsUpload::accepted()
{
    --m_open;
    if (++m_accepted == 2 && !m_reported) {
        m_reported = true;
        emit succeeded();
    }
    if (m_open == 0)
        deleteLater();
}

void SettingsUpload::refused(int status)
{
    --m_open;
    // The first failure tells; the other upload's end changes nothing then.
    if (!m_reported) {
        m_reported = true;
        emit failed(uploadFailureReason(status));
    }
    if (m_open == 0)
        deleteLater();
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

SettingsUpload* SettingsPublisher::saveXML()
{
    const QByteArray text = buildSettingsFile(m_stores);

    FormFields fields{{QStringLiteral("Directory"), QStringLiteral("settings")}};
    if (m_admin) {
        fields.append({QStringLiteral("adminUser"), m_admin->user});
        fields.append({QStringLiteral("adminPass"), m_admin->password});
    }

    if (m_latest)
        m_latest->supersede();
    m_latest = new SettingsUpload;
    send(m_primary, fields, writeAndReadBack(text), m_latest);
    send(m_secondary, fields, writeAndReadBack(text), m_latest);
    return m_latest;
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
        upload->attach(reply);
    Lane* l = &lane;
    PrivateStorage* storage = &m_storage;
    const bool secondary = lane.secondary;
    QObject::connect(reply, &PendingReply::completed, &m_guard, [this, l, storage, secondary] {
        if (secondary)
            storage->remove(settingsFileName);
        laneFinished(*l);
    });
    QObject::connect(reply, &PendingReply::failed, &m_guard, [this, l] { laneFinished(*l); });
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
