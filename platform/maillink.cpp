#include "platform/maillink.h"

#include <QDesktopServices>

namespace brellow {

QUrl MailLink::linkFor(const QString& address, const QString& subject)
{
    // Everything outside the unreserved set is escaped, "@" included in the subject, so neither
    // text can add header fields to the link.
    const QByteArray to = QUrl::toPercentEncoding(address, "@");
    const QByteArray sub = QUrl::toPercentEncoding(subject);
    return QUrl::fromEncoded("mailto:" + to + "?subject=" + sub, QUrl::StrictMode);
}

void DesktopMailLink::open(const QString& address, const QString& subject)
{
    QDesktopServices::openUrl(linkFor(address, subject));
}

}  // namespace brellow
