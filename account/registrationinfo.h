#pragma once
#include "account/accountchangedialog.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QPointer>

namespace brellow {


// The signed-in broker's account details, as the device holds them in EmailSettings: edited and
// saved here (the device keeps them first, then tells the service), with the two dialogs that
// change the account's address and its password.
//
// Address and password change on the device only once the service has taken the change: the
// service checks every account request against them, so a device that ran ahead of it would be
// refused from then on. For the same reason the details' `yourEmail` shows the account's address
// and is not edited here: the address changes through its own dialog.
//
// A reply that arrives after the broker has left the screen still counts: what the service took
// is kept on the device.
//
// A field still showing its preset holds nothing of the broker's: it is saved and sent empty, and
// a preset an earlier version stored as a detail shows empty (store/detailtexts.h).
class registrationInfo : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RegistrationInfo)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)

public:
    // How long a refusal panel of the dialogs stays before the dialog closes.
    static constexpr qint64 refusalMs = 5000;

    // The note beside Save (`savedMessage`) after the service took a change, until the next edit.
    static inline const QString savedNote = QStringLiteral("savedMessage");
    static inline const QString detailsSavedText = QStringLiteral("Saved");
    static inline const QString addressChangedText = QStringLiteral("E-mail address changed");
    static inline const QString passwordChangedText = QStringLiteral("Password changed");
    // A current password that is not the one held: the dialog stays open with the new values.
    static inline const QString wrongPasswordText =
        QStringLiteral("That is not your current password. Your new entries are kept: type the current password again.");

    // The nine detail fields (named as their keys in EmailSettings) with the presets of the
    // artwork, in the order the form shows them.
    static const QList<QPair<QString, QString>>& fieldPresets();

    explicit registrationInfo(AppContext& context, QObject* parent = nullptr);

    CustomLogoSlot* logoSlot() const { return m_logoSlot; }
    // The change dialog while it is open, else null.
    AccountChangeDialog* changeDialog() const { return m_dialog; }

private:
    void save();
    template <typename Dialog> void openDialog();
    void closeDialog();
    void changeEmail();
    void changePassword();
    // The dialog's refusal: its panel over the screen for refusalMs, then the dialog closes.
    void refuseChange(const QString& panelName, const QString& wording = QString());
    // The current password typed in the open dialog is not the one held.
    void refusePassword(const QString& panelName);
    void confirm(const QString& text);

    CustomLogoSlot* m_logoSlot;
    QPointer<AccountChangeDialog> m_dialog;
};

}  // namespace brellow
