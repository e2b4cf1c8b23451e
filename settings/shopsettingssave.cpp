/*
 * Guards and reports saves of the shop's pricing settings. saveShopSettings either runs the
 * caller's store step at once or parks it behind the administrator dialog; both routes end in the
 * same closure, which writes the stores and then calls publishShopSettings. That hands over to the
 * settings publisher and turns the upload's later signal into a status line on the screen. A login
 * accepted here goes to the credential store and the publisher, so needsAdminLogin lets later
 * saves through without the dialog.
 */
#include "settings/shopsettingssave.h"

#include "core/storedvalue.h"
#include "platform/adminpassword.h"
#include "platform/credentialstore.h"
#include "settings/adminlogin.h"
#include "settings/settingspublisher.h"
#include "store/storenames.h"
#include "ui/appcontext.h"
#include "ui/screen.h"

#include <algorithm>

namespace brellow {

namespace {

const QString saveNote = QStringLiteral("Log in to save the shop's pricing settings: the shop's service takes them "
                                        "only from the administrator.");

// A refusal or failure shows as a warning; a save under way or done does not.
void showStatus(Screen& screen, const QString& statusName, const QString& text, bool warning)
{
    // The control is looked up by name on each call, so the deferred callers only have to carry
    // the name. Visibility and opacity are both set because the control may have been hidden or
    // faded out before.
    Control& status = screen.at(statusName);
    status.setText(text);
    status.setWarning(warning);
    status.setVisible(true);
    status.setOpacity(1);
}

bool askingForLogin(const Screen& screen)
{
    const auto& popups = screen.popups();
    return std::any_of(popups.begin(), popups.end(),
                       [](const Screen* p) { return qobject_cast<const adminLogIn*>(p) != nullptr; });
}

}  // namespace

bool isAdministrator(const Configuration& configuration, const QString& user, const QString& password)
{
    // Exact, case-sensitive texts; the password is checked against its slow hash, and a build
    // without an administrator password unlocks nothing.
    return user == configuration.adminUser && adminPasswordMatches(configuration.adminPasswordHash, password);
}

void keepAdminCredentials(AppContext& context, const QString& user, const QString& password)
{
    context.credentials().write(AppContext::adminUserKey, user);
    context.credentials().write(AppContext::adminPassKey, password);
    context.settingsPublisher().setAdminCredentials(user, password);
}

QString uploadFailedText(const QString& reason, bool keptOnDevice)
{
    return QStringLiteral("Not saved for other installations: ") + reason
           + (keptOnDevice ? QStringLiteral(" The change is kept on this device and sent when the shop can be reached.")
                           : QStringLiteral(" This device keeps the change until its next start."));
}

bool needsAdminLogin(AppContext& context)
{
    // Both conditions have to hold: a shop outside administrator mode saves without being asked,
    // and so does one whose publisher already has the credentials.
    return isText(context.stores().open(emailSettingsStore).get(adminModeKey), u"true")
           && !context.settingsPublisher().hasAdminCredentials();
}

void publishShopSettings(Screen& screen, const QString& statusName)
{
    // The pending text goes up before the upload starts, so that the outcome replaces it and not
    // the other way round.
    showStatus(screen, statusName, uploadPendingText, false);
    SettingsUpload* upload = screen.context().settingsPublisher().saveXML();
    // The screen may be gone when the replies come: then nobody is told.
    QObject::connect(upload, &SettingsUpload::succeeded, &screen,
                     [&screen, statusName] { showStatus(screen, statusName, uploadDoneText, false); });
    // Connecting after saveXML() has returned misses nothing, as the replies come later. Passing
    // the screen as context object ends the connection with the screen, which keeps the captured
    // reference from being used after it.
    QObject::connect(upload, &SettingsUpload::failed, &screen,
                     [&screen, statusName](const QString& reason, bool keptOnDevice) {
                         showStatus(screen, statusName, uploadFailedText(reason, keptOnDevice), true);
                     });
}

bool saveShopSettings(Screen& screen, const QString& statusName, std::function<void()> store,
                      std::function<void()> loginRefused)
{
    // One closure serves both routes, and the dialog's connection keeps its own copy beyond this
    // call. The store step has to come first: the uploaded file is built from what the stores hold
    // at that moment.
    auto proceed = [&screen, statusName, store = std::move(store)] {
        store();
        publishShopSettings(screen, statusName);
    };
    AppContext& context = screen.context();
    if (!needsAdminLogin(context)) {
        proceed();
        return true;
    }
    // This second save is dropped whole: neither its store step nor its loginRefused runs, and the
    // status text stays as it is.
    if (askingForLogin(screen))
        return false;

    // An empty std::function throws when called, so the default message stands in for it.
    auto refused = [&screen, statusName, loginRefused = std::move(loginRefused)] {
        if (loginRefused)
            loginRefused();
        else
            showStatus(screen, statusName, loginRefusedText, true);
    };
    adminLogIn* dialog = screen.openPopup<adminLogIn>(context, saveNote);
    QObject::connect(dialog, &adminLogIn::logInRequested, &screen,
                     [&screen, dialog, proceed, refused](const QString& user, const QString& password) {
                         AppContext& context = screen.context();
                         const bool proven = isAdministrator(context.configuration(), user, password);
                         // This has to precede proceed(): the upload takes along the credentials
                         // the publisher holds at that time.
                         if (proven)
                             keepAdminCredentials(context, user, password);
                         screen.removePopup(dialog);
                         if (proven)
                             proceed();
                         else
                             refused();
                     });
    // Closing the dialog without a login ends like a wrong one: nothing is stored and the refusal
    // is shown.
    QObject::connect(dialog, &Screen::closeRequested, &screen, [&screen, dialog, refused] {
        screen.removePopup(dialog);
        refused();
    });
    // False says only that nothing has been stored yet; the store step may still run later, from
    // the dialog's login.
    return false;
}

}  // namespace brellow
