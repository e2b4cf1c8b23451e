#pragma once
// The proof of a broker's address as the broker gives it: the link the service mailed at
// registration (or at a change of address) read from the outbox and opened.
#include "support/mailfile.h"
#include "support/serverprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

namespace brellow::test {

// The file of the newest link mailed to the address (by the file's time) in a folder of messages
// (the service's outbox, or what a relay took); empty when there is none.
inline QString verificationMessageIn(const QString &folder, const QString &address)
{
    const QDir outbox(folder);
    const QStringList names = outbox.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Time);
    for (const QString &name : names) {
        QFile file(outbox.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const MailFile mail = readMailFile(file.readAll());
        if (mail.header("subject") == "Confirm your e-mail address"
            && QString::fromUtf8(mail.header("to")).compare(address.trimmed(), Qt::CaseInsensitive) == 0)
            return outbox.filePath(name);
    }
    return {};
}

inline QString outboxOf(const ServerProcess &server)
{
    return QDir(server.dataDir()).filePath(QStringLiteral("outbox"));
}

inline QString verificationMessage(const ServerProcess &server, const QString &address)
{
    return verificationMessageIn(outboxOf(server), address);
}

// The link in a message of the outbox; empty when it holds none.
inline QUrl linkIn(const QString &messageFile)
{
    QFile file(messageFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const MailFile mail = readMailFile(file.readAll());
    static const QRegularExpression link(QStringLiteral(R"(https?://[^\s"<>]+/verify\?token=[0-9a-f]{64})"));
    const QRegularExpressionMatch found = link.match(mail.parts.value("text/html"));
    return found.hasMatch() ? QUrl(found.captured(0)) : QUrl();
}

// Opens the link as a browser would (GET); the status of the answer, 0 when none came.
inline int openLink(const QUrl &url)
{
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(80)));
    if (!socket.waitForConnected(5000))
        return 0;
    socket.write("GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\nHost: "
                 + url.host().toUtf8() + "\r\nConnection: close\r\n\r\n");
    const QDeadlineTimer deadline(10000);
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForReadyRead(int(deadline.remainingTime()));
    const QList<QByteArray> words = socket.readLine().split(' ');
    return words.size() >= 2 && words[0].startsWith("HTTP/1.") ? words[1].toInt() : 0;
}

// Opens the link mailed to the address and takes its message (and a relay's envelope file beside
// it) out of the folder, so that a test counting the broker's mail sees only that. True once the
// service confirmed the address.
inline bool confirmAddressIn(const QString &folder, const QString &address)
{
    const QString message = verificationMessageIn(folder, address);
    const QUrl link = message.isEmpty() ? QUrl() : linkIn(message);
    if (!link.isValid() || openLink(link) != 200)
        return false;
    QString envelope = message;
    envelope.replace(QRegularExpression(QStringLiteral("\\.eml$")), QStringLiteral(".envelope"));
    QFile::remove(envelope);
    return QFile::remove(message);
}

inline bool confirmAddress(const ServerProcess &server, const QString &address)
{
    if (confirmAddressIn(outboxOf(server), address))
        return true;
    // With a relay the link waits in the mail queue (taken out of it once opened, as from the
    // outbox), or has left it for the relay. A message may move on between two looks: look twice.
    for (int round = 0; round < 2; ++round) {
        if (confirmAddressIn(outboxOf(server) + QStringLiteral("/pending"), address))
            return true;
        const QString sent = verificationMessageIn(outboxOf(server) + QStringLiteral("/sent"), address);
        const QUrl link = sent.isEmpty() ? QUrl() : linkIn(sent);
        if (link.isValid() && openLink(link) == 200)
            return true;
    }
    return false;
}

}  // namespace brellow::test
