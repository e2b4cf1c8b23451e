#include "platform/maillink.h"

#include <QDesktopServices>
#include <QProcess>

namespace brellow {

QUrl MailLink::linkFor(const QString& address, const QString& subject)
{
    // Everything outside the unreserved set is escaped, "@" included in the subject, so neither
    // text can add header fields to the link.
    const QByteArray to = QUrl::toPercentEncoding(address, "@");
    const QByteArray sub = QUrl::toPercentEncoding(subject);
    return QUrl::fromEncoded("mailto:" + to + "?subject=" + sub, QUrl::StrictMode);
}

QString desktopMailtoHandler()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

DesktopMailLink::DesktopMailLink(HandlerQuery handler, Launcher launcher)
    : m_handler(std::move(handler)), m_launcher(std::move(launcher))
{
    if (!m_handler) {
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
        m_handler = desktopMailtoHandler;
#else
        // The platform's own launcher answers whether a mail program took the link.
        m_handler = [] { return QStringLiteral("system"); };
#endif
    }
    if (!m_launcher)
        m_launcher = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool DesktopMailLink::hasMailProgram() const
{
    return !m_handler().trimmed().isEmpty();
}

bool DesktopMailLink::open(const QString& address, const QString& subject)
{
    // The launcher reports success where it finds no handler for the link (it only logs that):
    // without a mail program named, the link is not handed over at all.
    if (!hasMailProgram())
        return false;
    return m_launcher(linkFor(address, subject));
}

}  // namespace brellow
