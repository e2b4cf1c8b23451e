#pragma once
#include "account/accountslide.h"

namespace brellow {

// The registration slide: the ten details of a new account, the password masked. regBtn2 is on
// exactly while an address and a password are typed (each neither empty nor its preset).
class regInfo : public brellow::AccountSlide
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RegInfo)
    QML_UNCREATABLE("Screens are made in C++")
public:
    // The ten fields, in the order the form shows them, with the presets of the artwork.
    static const QList<QPair<QString, QString>>& fieldPresets();

    regInfo(AppContext& context, Control& place, QObject* parent = nullptr);
};

}  // namespace brellow
