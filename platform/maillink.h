#pragma once
#include <QList>
#include <QString>
#include <QUrl>

namespace brellow {

// Opens a new message in the device's mail application.
class MailLink
{
public:
    virtual ~MailLink() = default;
    // The mailto link for an address and a subject, both percent-encoded.
    static QUrl linkFor(const QString& address, const QString& subject);
    virtual void open(const QString& address, const QString& subject) = 0;
};

class DesktopMailLink final : public MailLink
{
public:
    void open(const QString& address, const QString& subject) override;
};

class RecordingMailLink final : public MailLink
{
public:
    void open(const QString& address, const QString& subject) override { opened.append(linkFor(address, subject)); }
    QList<QUrl> opened;
};

}  // namespace brellow
