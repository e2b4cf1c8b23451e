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
    // Whether a mail program took the link; false where none is set up.
    virtual bool open(const QString& address, const QString& subject) = 0;
};

class DesktopMailLink final : public MailLink
{
public:
    bool open(const QString& address, const QString& subject) override;
};

// Records every link; `answers` says whether a mail program takes them.
class RecordingMailLink final : public MailLink
{
public:
    bool open(const QString& address, const QString& subject) override
    {
        opened.append(linkFor(address, subject));
        return answers;
    }
    QList<QUrl> opened;
    bool answers = true;
};

}  // namespace brellow
