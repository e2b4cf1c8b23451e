pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Account

// Changing the password: the new one twice, and the current one.
ChangeCard {
    required property RegNewPass screen
    dialog: screen
    heading: "Change password"
    note: "Your new password signs you in from now on, on every device."
    mismatch: "The passwords differ"
    valuesMasked: true
    valueName: "newPass"; valueCaption: "New password"
    confirmName: "confirmPass"; confirmCaption: "New password again"
    passwordName: "currPass"; passwordCaption: "Current password"
}
