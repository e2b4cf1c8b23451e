#pragma once
#include "account/accountslide.h"

namespace brellow {

// The welcome slide of the sign-in dialog: continue to the log-in, or cancel. When the dialog
// comes back because the shop refused the password the device held, a line says so.
class regInitial : public brellow::AccountSlide
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RegInitial)
    QML_UNCREATABLE("Screens are made in C++")
public:
    static inline const QString reasonLine = QStringLiteral("reasonText");

    regInitial(AppContext& context, Control& place, QObject* parent = nullptr);
};

}  // namespace brellow
