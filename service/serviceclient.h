#pragma once
#include "service/transport.h"

#include <QUrl>

namespace brellow {

class Clock;

// Who an account request acts for: the account's address and its password, as the service checks
// them before it reads or changes anything of the account.
struct AccountCredentials
{
    QString email;
    QString password;
};

// The shop service's request kinds, addressed relative to the service base URL.
class ServiceClient
{
public:
    ServiceClient(Transport& transport, const Clock& clock, QUrl baseUrl, QUrl secondaryUploadUrl);

    const QUrl& baseUrl() const { return m_base; }
    const QUrl& secondaryUploadUrl() const { return m_secondaryUpload; }

    // POST of URL-encoded variables to base + path + "?" + current epoch milliseconds.
    PendingReply* formRequest(const QString& path, const FormFields& variables);
    // A form request for what belongs to an account: the variables with `emailToCheck` and
    // `passToCheck` set from the credentials. Set, never appended: a variable of either name
    // already among the variables takes the credentials' value, so the service never sees two.
    PendingReply* accountRequest(const QString& path, const FormFields& variables, const AccountCredentials& credentials);
    // GET of base + path + "?" + current epoch milliseconds.
    PendingReply* plainPoll(const QString& path);
    // GET of base + "settings/settings.xml", without the query; raw bytes.
    PendingReply* fetchSettings();
    // Multipart POST to base + "upload.php" (or to the secondary upload URL): fields plus the file
    // in the part "Filedata" under its own file name; no query.
    PendingReply* upload(const FormFields& fields, const QString& fileName, const QByteArray& content);
    PendingReply* uploadSecondary(const FormFields& fields, const QString& fileName, const QByteArray& content);

private:
    QUrl withQuery(const QString& path) const;

    Transport& m_transport;
    const Clock& m_clock;
    QUrl m_base;
    QUrl m_secondaryUpload;
};

}  // namespace brellow
