#include "service/qttransport.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace brellow {

namespace {

// Names in a Content-Disposition header are quoted strings; the three characters that would
// break one are escaped the way browsers escape them.
QByteArray dispositionQuoted(const QString& text)
{
    QByteArray out = text.toUtf8();
    out.replace('"', "%22");
    out.replace('\r', "%0D");
    out.replace('\n', "%0A");
    return '"' + out + '"';
}

QHttpMultiPart* multipartBody(const Request& request)
{
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : request.multipartFields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + dispositionQuoted(name));
        part.setBody(value.toUtf8());
        multi->append(part);
    }
    const FilePart& file = *request.file;
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=" + dispositionQuoted(file.fieldName)
                                                 + "; filename=" + dispositionQuoted(file.fileName));
    part.setRawHeader("Content-Type", file.contentType);
    part.setBody(file.content);
    multi->append(part);
    return multi;
}

}  // namespace

QtTransport::QtTransport()
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_manager.setTransferTimeout(0);
}

PendingReply* QtTransport::send(const Request& request)
{
    QNetworkRequest net(request.url);
    net.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    net.setTransferTimeout(0);

    QNetworkReply* reply = nullptr;
    if (request.isMultipart()) {
        // QHttpMultiPart sets the content type with its boundary itself.
        QHttpMultiPart* multi = multipartBody(request);
        reply = m_manager.post(net, multi);
        multi->setParent(reply);
    } else if (request.method == Request::Method::Post) {
        if (!request.contentType.isEmpty())
            net.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
        reply = m_manager.post(net, request.body);
    } else {
        reply = m_manager.get(net);
    }

    // Owned by the manager too, so a request still under way when the transport goes is deleted
    // with it rather than left waiting for a signal that never comes.
    auto* pending = new PendingReply(&m_manager);
    QPointer<PendingReply> guard(pending);
    QObject::connect(reply, &QNetworkReply::finished, pending, [reply, guard] {
        reply->deleteLater();
        if (!guard)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Only the seconds form of Retry-After is used by the service; a date reads as none.
        bool seconds = false;
        const int retryAfter = reply->rawHeader("Retry-After").trimmed().toInt(&seconds);
        const int wait = seconds ? retryAfter : 0;
        // Qt reports most error statuses as errors of its own; the status goes with either.
        if (reply->error() != QNetworkReply::NoError)
            guard->fail(reply->errorString(), status, wait, status >= 400 ? reply->readAll() : QByteArray());
        else if (status >= 400)
            guard->fail(QStringLiteral("HTTP status %1").arg(status), status, wait, reply->readAll());
        else
            guard->complete(reply->readAll());
    });
    // A reply nobody waits for any more still has to be cleaned up when it ends.
    QObject::connect(pending, &QObject::destroyed, reply, [reply] {
        if (reply->isFinished())
            return;
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    });
    return pending;
}

}  // namespace brellow
