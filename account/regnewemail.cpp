/*
 * Supplies the shared change dialog with this form's names for the new address, its confirmation
 * and the current password, in that order.
 */
#include "account/regnewemail.h"

namespace brellow {

regNewEmail::regNewEmail(AppContext& context, QObject* parent)
    : AccountChangeDialog(context, QStringLiteral("regNewEmail"), QUrl(QStringLiteral("qrc:/Brellow/Account/regNewEmail.qml")),
                          QStringLiteral("newEmailText"), QStringLiteral("confirmEmailText"),
                          QStringLiteral("passwordText"), parent)
{
}

}  // namespace brellow
