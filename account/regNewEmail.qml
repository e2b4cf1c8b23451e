pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Account

// Changing the account's address: the new one twice, and the current password.
ChangeCard {
    required property RegNewEmail screen
    dialog: screen
    heading: "Change e-mail"
    note: "Your new address signs you in from now on, on every device."
    mismatch: "The addresses differ"
    valueName: "newEmailText"; valueCaption: "New e-mail"
    confirmName: "confirmEmailText"; confirmCaption: "New e-mail again"
    passwordName: "passwordText"; passwordCaption: "Your password"
}
