#pragma once
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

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
    // Whether the device names a mail program for mail links at all. Where it names none, the
    // desktop's launcher may still report success and show nothing.
    virtual bool hasMailProgram() const = 0;
};

// The desktop file the desktop names for mailto links (`xdg-mime query default
// x-scheme-handler/mailto`), empty where none is set up or the tool is missing.
QString desktopMailtoHandler();

class DesktopMailLink final : public MailLink
{
public:
    using HandlerQuery = std::function<QString()>;
    using Launcher = std::function<bool(const QUrl&)>;
    // The defaults ask the desktop; tests give their own answers.
    explicit DesktopMailLink(HandlerQuery handler = {}, Launcher launcher = {});

    bool open(const QString& address, const QString& subject) override;
    bool hasMailProgram() const override;

private:
    HandlerQuery m_handler;
    Launcher m_launcher;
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
    bool hasMailProgram() const override { return configured; }
    QList<QUrl> opened;
    bool answers = true;
    bool configured = true;
};

}  // namespace brellow
