#pragma once
#include "platform/timer.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <memory>

namespace brellow {

class adminLogIn;

// The settings menu: leads to every settings screen, the broker's account and the support
// e-mail. The shop's four pricing screens stay hidden from brokers until administrator mode is
// unlocked: 20 or more taps on the menu's logo within one 10 s window bring up the administrator
// dialog, and a login with the build's administrator credentials unlocks them for good.
class Settings : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::logoMC* badge READ badge CONSTANT)

public:
    // Length of one counting window of the unlock gesture, and the taps it needs.
    static constexpr qint64 unlockWindowMs = 10000;
    static constexpr int unlockTaps = 20;

    explicit Settings(AppContext& context, QObject* parent = nullptr);
    ~Settings() override;

    // What the menu shows when Contact Support finds no mail program to take the link.
    static QString noMailProgramText(const QString& address);

    logoMC* badge() const { return m_badge; }
    bool unlockTimerRunning() const { return m_unlockTimer.isActive(); }
    int tapCount() const { return m_taps; }
    // The administrator dialog while it is shown, else null.
    adminLogIn* loginDialog() const { return m_dialog; }

    // Stops the unlock timer besides the usual leave steps.
    void leave() override;

private:
    void showPricingButtons();
    void onUnlockTick();
    void openLoginDialog();
    void logIn(const QString& user, const QString& password);
    void closeLoginDialog();
    void openAccountDetails();
    template <typename T> void openSettingsScreen(const QString& button, bool removeBeforeCheck);

    logoMC* m_badge;
    Timer m_unlockTimer;
    int m_taps = 0;
    adminLogIn* m_dialog = nullptr;
};

}  // namespace brellow
