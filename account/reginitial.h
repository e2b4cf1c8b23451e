#pragma once
#include "account/accountslide.h"

namespace brellow {

// The welcome slide of the sign-in dialog: continue to the log-in, or cancel. When the dialog
// comes back because the shop refused the password the device held, a line says so; where the
// device keeps no password between starts, another says that.
class regInitial : public brellow::AccountSlide
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RegInitial)
    QML_UNCREATABLE("Screens are made in C++")
public:
    static inline const QString reasonLine = QStringLiteral("reasonText");
    // Shown where the device has no keychain: the password goes with the app's end.
    static inline const QString keychainLine = QStringLiteral("keychainText");
    static inline const QString noKeychainText =
        QStringLiteral("This device keeps no password between starts: you sign in again after each start of the app.");

    regInitial(AppContext& context, Control& place, QObject* parent = nullptr);
};

}  // namespace brellow
