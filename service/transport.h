#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

namespace brellow {

// Named text values of a form, in the order they are sent.
using FormFields = QList<QPair<QString, QString>>;

// The file part of a multipart upload.
struct FilePart
{
    QString fieldName = QStringLiteral("Filedata");
    QString fileName;
    QByteArray content;
    QByteArray contentType = "application/octet-stream";
};

// One HTTP request as the app sends it. Either a plain body (empty for GET, a URL-encoded form
// for POST) or a multipart form of fields plus one file.
struct Request
{
    enum class Method { Get, Post };
    Method method = Method::Get;
    QUrl url;
    QByteArray body;
    QByteArray contentType;
    FormFields multipartFields;
    std::optional<FilePart> file;

    bool isMultipart() const { return file.has_value(); }
};

// A request under way. It ends by exactly one of completed (with the whole reply body) or failed
// (network error or error status), and deletes itself after that signal has been handled.
class PendingReply : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Called by transports; each acts only once, the first of them wins. A failure carries the
    // HTTP status the service answered with, or 0 when no answer came (network error).
    void complete(const QByteArray& body);
    // retryAfterSeconds: the answer's Retry-After in whole seconds (0 when it gave none); body: the
    // refusing answer's text, which tells apart refusals of one status.
    void fail(const QString& reason, int status = 0, int retryAfterSeconds = 0, const QByteArray& body = {});
    bool isFinished() const { return m_finished; }
    // The status of a failed request's answer; 0 before a failure or when nothing answered.
    int status() const { return m_status; }
    // How long a failed answer asked to wait before trying again, in seconds; 0 when it did not say.
    int retryAfterSeconds() const { return m_retryAfter; }
    // The body of a failed request's answer; empty when nothing answered.
    const QByteArray& failedBody() const { return m_failedBody; }

signals:
    void completed(const QByteArray& body);
    void failed(const QString& reason);

private:
    bool m_finished = false;
    int m_status = 0;
    int m_retryAfter = 0;
    QByteArray m_failedBody;
};

// Sends requests. The app uses the network; tests use a double that records each request and
// lets the test complete or fail it, in any order.
class Transport
{
public:
    virtual ~Transport() = default;
    virtual PendingReply* send(const Request& request) = 0;
};

}  // namespace brellow
