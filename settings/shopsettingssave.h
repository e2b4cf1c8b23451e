#pragma once
#include <QString>
#include <functional>

namespace brellow {

class AppContext;
class Screen;
struct Configuration;

// Whether a login typed into the administrator dialog is the build's administrator: exact,
// case-sensitive texts; a build without an administrator password has no administrator.
bool isAdministrator(const Configuration& configuration, const QString& user, const QString& password);

// Keeps a proven administrator login for the settings uploads: in the credential storage, for
// the next starts (where the platform has no keychain, for this run only), and with the
// publisher, for this run.
void keepAdminCredentials(AppContext& context, const QString& user, const QString& password);

// What a save of the shop's settings shows while and after its settings file goes up.
inline const QString loginRefusedText =
    QStringLiteral("Nothing was saved: saving the shop's settings needs the administrator login.");
inline const QString uploadPendingText = QStringLiteral("Saved on this device. Sending to the other installations\u2026");
inline const QString uploadDoneText = QStringLiteral("Saved for every installation");
// The reason as uploadFailureReason() words it; keptOnDevice: the save stays pending on the
// device and goes up when the service answers again.
QString uploadFailedText(const QString& reason, bool keptOnDevice = false);

// Administrator mode is on but this run holds no administrator credentials (they were kept
// for one run only, or the keychain answered nothing): the service would refuse the upload.
bool needsAdminLogin(AppContext& context);

// Every save of the shop's settings (those the settings file carries) goes through here. Without
// the administrator's credentials in hand, the administrator dialog opens over `screen` first and
// nothing is stored until it took the administrator's login; then, or at once when they are
// held, `store` writes the stores and the settings file goes up, its outcome shown in the
// screen's text control `statusName` (a warning when refused or failed). A cancelled or wrong login runs `loginRefused` instead
// (by default, `statusName` says that nothing was saved). While the dialog is open, a second
// save is ignored. Returns whether it stored at once.
bool saveShopSettings(Screen& screen, const QString& statusName, std::function<void()> store,
                      std::function<void()> loginRefused = {});

// Uploads the settings file from what the stores hold and shows its outcome in the screen's text
// control `statusName`: under way and done plainly, a failure as a warning.
void publishShopSettings(Screen& screen, const QString& statusName);

}  // namespace brellow
