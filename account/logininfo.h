#pragma once
#include "account/accountslide.h"

namespace brellow {

// The log-in slide: the account's address and its password (masked). logInBtn starts dimmed and
// comes on for good once a password is typed (neither empty nor its preset).
class logInInfo : public brellow::AccountSlide
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LogInInfo)
    QML_UNCREATABLE("Screens are made in C++")
public:
    logInInfo(AppContext& context, Control& place, QObject* parent = nullptr);

    // Shows the address to sign in with, kept at the field's first touch.
    void offerAddress(const QString& email);
};

}  // namespace brellow
