#pragma once
#include "account/accountchangedialog.h"

namespace brellow {

// Changes the account's address: newEmailText, confirmEmailText and the current password
// (passwordText, masked).
class regNewEmail : public brellow::AccountChangeDialog
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RegNewEmail)
    QML_UNCREATABLE("Screens are made in C++")
public:
    explicit regNewEmail(AppContext& context, QObject* parent = nullptr);
};

}  // namespace brellow
