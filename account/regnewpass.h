#pragma once
#include "account/accountchangedialog.h"

namespace brellow {

// Changes the password: newPass, confirmPass and the current one, currPass, all masked.
class regNewPass : public brellow::AccountChangeDialog
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RegNewPass)
    QML_UNCREATABLE("Screens are made in C++")
public:
    explicit regNewPass(AppContext& context, QObject* parent = nullptr);
};

}  // namespace brellow
