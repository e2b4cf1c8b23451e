/*
 * Turns each kind of service call into a Request and hands it to the transport, whose PendingReply
 * goes straight back to the caller. Form posts and polls take their URL from withQuery, which
 * stamps it with the clock's time; settings and uploads go without that stamp. accountRequest only
 * rewrites the fields, then relies on formRequest. The transport and clock are held by reference,
 * so both must outlive the client.
 */
#include "service/serviceclient.h"

#include "platform/clock.h"
#include "service/formencoding.h"

#include <utility>

namespace brellow {

namespace {

const QString settingsPath = QStringLiteral("settings/settings.xml");
const QString uploadPath = QStringLiteral("upload.php");

// Endpoints are plain paths appended to the base, which ends with the service folder's slash.
QUrl appended(const QUrl& base, const QString& path)
{
    QUrl url = base;
    // setPath takes a decoded path, so a "?" inside it would be percent-encoded instead of
    // starting a query; the time stamp therefore has to go through setQuery.
    url.setPath(base.path() + path);
    return url;
}

Request uploadRequest(QUrl url, const FormFields& fields, const QString& fileName, const QByteArray& content)
{
    Request r;
    r.method = Request::Method::Post;
    r.url = std::move(url);
    r.contentType = QByteArrayLiteral("multipart/form-data");
    r.multipartFields = fields;
    // The field name and content type keep FilePart's defaults; it is the presence of this part
    // that makes isMultipart() true.
    FilePart file;
    file.fileName = fileName;
    file.content = content;
    r.file = std::move(file);
    return r;
}

}  // namespace

ServiceClient::ServiceClient(Transport& transport, const Clock& clock, QUrl baseUrl, QUrl secondaryUploadUrl)
    : m_transport(transport), m_clock(clock), m_base(std::move(baseUrl)),
      m_secondaryUpload(std::move(secondaryUploadUrl))
{
}

QUrl ServiceClient::withQuery(const QString& path) const
{
    // Cache busting: the time the request is built, so proxies never answer from a cache.
    QUrl url = appended(m_base, path);
    // Replaces any query the base carried. Two requests for one path within the same millisecond
    // get the same URL.
    url.setQuery(QString::number(m_clock.epochMs()));
    return url;
}

PendingReply* ServiceClient::formRequest(const QString& path, const FormFields& variables)
{
    Request r;
    r.method = Request::Method::Post;
    r.url = withQuery(path);
    r.body = formEncode(variables);
    r.contentType = QByteArrayLiteral("application/x-www-form-urlencoded");
    return m_transport.send(r);
}

PendingReply* ServiceClient::accountRequest(const QString& path, const FormFields& variables,
                                           const AccountCredentials& credentials)
{
    FormFields fields = variables;
    const auto setField = [&fields](const QString& name, const QString& value) {
        bool placed = false;
        // The first match keeps its place and takes the new value, later ones are dropped: a,
        // emailToCheck=x, b, emailToCheck=y becomes a, emailToCheck=new, b. erase returns the next
        // element, so that branch must not advance the iterator.
        for (auto it = fields.begin(); it != fields.end();) {
            if (it->first != name) {
                ++it;
            } else if (!placed) {
                it->second = value;
                placed = true;
                ++it;
            } else {
                it = fields.erase(it);
            }
        }
        if (!placed)
            fields.append({name, value});
    };
    setField(QStringLiteral("emailToCheck"), credentials.email);
    setField(QStringLiteral("passToCheck"), credentials.password);
    return formRequest(path, fields);
}

PendingReply* ServiceClient::plainPoll(const QString& path)
{
    Request r;
    r.method = Request::Method::Get;
    r.url = withQuery(path);
    return m_transport.send(r);
}

PendingReply* ServiceClient::fetchSettings()
{
    Request r;
    r.method = Request::Method::Get;
    r.url = appended(m_base, settingsPath);
    return m_transport.send(r);
}

PendingReply* ServiceClient::upload(const FormFields& fields, const QString& fileName, const QByteArray& content)
{
    return m_transport.send(uploadRequest(appended(m_base, uploadPath), fields, fileName, content));
}

PendingReply* ServiceClient::uploadSecondary(const FormFields& fields, const QString& fileName,
                                             const QByteArray& content)
{
    return m_transport.send(uploadRequest(m_secondaryUpload, fields, fileName, content));
}

}  // namespace brellow
