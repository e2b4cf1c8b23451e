#include "account/accountentry.h"

#include "account/accountrecord.h"
#include "account/regwindow.h"
#include "platform/credentialstore.h"
#include "ui/appcontext.h"

#include <QPointer>

namespace brellow {

void openAccountEntry(Screen& from)
{
    QPointer<Screen> screen = &from;
    from.context().credentials().read(accountPasswordKey, [screen](std::optional<QString> password) {
        if (!screen)
            return;
        if (!password) {
            openRegWindow(*screen);
            return;
        }
        // Signed in: the quote history (start screen) and the account details (settings menu)
        // open here once they are built; until then the button opens nothing.
    });
}

regWindow* openRegWindow(Screen& from)
{
    for (Screen* popup : from.popups())
        if (auto* open = qobject_cast<regWindow*>(popup))
            return open;
    regWindow* dialog = from.openPopup<regWindow>(from.context(), from);
    QObject::connect(dialog, &Screen::closeRequested, &from, [&from, dialog] { from.removePopup(dialog); });
    return dialog;
}

}  // namespace brellow
