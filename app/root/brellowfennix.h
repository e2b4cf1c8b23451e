#pragma once
#include "platform/timer.h"
#include "ui/screenstack.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace brellow {

class AppContext;
class LoadingAnimation;
class MessagePanel;
class PendingReply;
class StartScreen;
class UpdateNotices;

// The root view: the start-up of the app and the one failure that ends it. It preloads the
// broker's logo, fetches and installs the shop's settings, shows the loading animation, primes the
// settings screens, starts the notice poll, and hands over to the start screen when the loading
// animation reaches its last frame.
class BrellowFennix : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root view is made by main()")
    Q_PROPERTY(brellow::ScreenStack* stack READ stack CONSTANT)

public:
    static constexpr qint64 installDelayMs = 1000;
    static constexpr qint64 installFallbackMs = 2000;
    static constexpr qint64 errorDelayMs = 5000;
    static constexpr qint64 logoRecheckMs = 500;
    static constexpr qint64 noticePollMs = 30000;
    // A settings download that has not answered by then has failed.
    static constexpr qint64 downloadTimeoutMs = 20000;
    // The error panel's wording when the settings download fails: the app ends 5 s later.
    static inline const QString settingsFailedText =
        QStringLiteral("The shop's settings could not be downloaded. The app will close.");

    // loadingFrames: the length of the loading animation (tests lengthen it to reach try-again).
    explicit BrellowFennix(AppContext& context, int loadingFrames = 90, QObject* parent = nullptr);
    ~BrellowFennix() override;

    // The start-up sequence; runs once.
    void start();

    ScreenStack* stack() const;
    LoadingAnimation* loading() const { return m_loading; }
    StartScreen* startScreen() const { return m_start; }
    bool installPending() const { return m_installDelay.isActive() || m_installFallback.isActive(); }
    const Timer& noticePoll() const { return m_noticePoll; }
    const Timer& logoRecheck() const { return m_logoRecheck; }

signals:
    void handedOver();
    void settingsInstalled();

private:
    void preloadCustomLogo();
    void requestSettings();
    void settingsArrived(const QByteArray& bytes);
    void readBack();
    void install();
    void settingsFailed();
    void offerTryAgain();
    void primeSettingsScreens();
    void watchFrame(int frame);
    void handOver();

    AppContext& m_context;
    int m_loadingFrames;
    LoadingAnimation* m_loading = nullptr;
    StartScreen* m_start = nullptr;
    QByteArray m_readBack;          // the temporary file's text between its read and the install
    bool m_readBackParsed = false;
    Timer m_installDelay;
    Timer m_installFallback;
    Timer m_errorDelay;
    Timer m_logoRecheck;
    Timer m_noticePoll;
    Timer m_downloadTimeout;
    QPointer<PendingReply> m_download;
    // The save pending when the download was asked for: the download may have been served
    // before that save's upload landed.
    std::optional<QByteArray> m_pendingAtRequest;
    std::unique_ptr<UpdateNotices> m_notices;
};

}  // namespace brellow
