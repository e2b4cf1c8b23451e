#include "account/reginitial.h"

#include "platform/credentialstore.h"
#include "ui/appcontext.h"

namespace brellow {

regInitial::regInitial(AppContext& context, Control& place, QObject* parent)
    : AccountSlide(context, place, QStringLiteral("regInitial"), QUrl(QStringLiteral("qrc:/Brellow/Account/regInitial.qml")),
                   parent)
{
    addControls({QStringLiteral("contBtn"), QStringLiteral("cancelBtn"), reasonLine, keychainLine});
    // Text only, shown when the dialog comes back after the shop refused the held password.
    at(reasonLine).setActive(false);
    at(reasonLine).setVisible(false);
    at(keychainLine).setActive(false);
    at(keychainLine).setText(noKeychainText);
    at(keychainLine).setVisible(!context.credentials().keepsSecretsBetweenStarts());
}

}  // namespace brellow
