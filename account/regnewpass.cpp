/*
 * Sets up the shared change dialog for a password, and masks the new password and its
 * confirmation, since here both are secrets.
 */
#include "account/regnewpass.h"

namespace brellow {

regNewPass::regNewPass(AppContext& context, QObject* parent)
    : AccountChangeDialog(context, QStringLiteral("regNewPass"), QUrl(QStringLiteral("qrc:/Brellow/Account/regNewPass.qml")),
                          QStringLiteral("newPass"), QStringLiteral("confirmPass"), QStringLiteral("currPass"), parent)
{
    at(QStringLiteral("newPass")).setMasked(true);
    at(QStringLiteral("confirmPass")).setMasked(true);
}

}  // namespace brellow
