/*
 * Asks the credential store for a password and, by the answer, opens the sign-in dialog or runs
 * the caller's continuation. The answer may come late, so the screen is held weakly until then.
 */
#include "account/accountentry.h"

#include "account/accountrecord.h"
#include "account/regwindow.h"
#include "platform/credentialstore.h"
#include "ui/appcontext.h"

#include <QPointer>

namespace brellow {

void openAccountEntry(Screen& from, std::function<void()> whenSignedIn)
{
    QPointer<Screen> screen = &from;
    from.context().credentials().read(accountPasswordKey, [screen, whenSignedIn = std::move(whenSignedIn)](
                                                              std::optional<QString> password) {
        if (!screen)
            return;
        if (!password) {
            openRegWindow(*screen);
            return;
        }
        if (whenSignedIn)
            whenSignedIn();
    });
}

regWindow* openRegWindow(Screen& from)
{
    // A second tap finds the dialog already open and gets it back instead of stacking another.
    for (Screen* popup : from.popups())
        if (auto* open = qobject_cast<regWindow*>(popup))
            return open;
    regWindow* dialog = from.openPopup<regWindow>(from.context(), from);
    // With the screen as the connection's context, the captured reference is not used once the
    // screen is destroyed.
    QObject::connect(dialog, &Screen::closeRequested, &from, [&from, dialog] { from.removePopup(dialog); });
    return dialog;
}

}  // namespace brellow
