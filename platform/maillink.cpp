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

bool DesktopMailLink::open(const QString& address, const QString& subject)
{
    // False where no launcher or mail handler is found; Qt only logs that.
    return QDesktopServices::openUrl(linkFor(address, subject));
}

}  // namespace brellow
