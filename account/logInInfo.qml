pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Account

// The log-in slide: the account's address and its masked password, and the way to register.
SlideCard {
    id: page
    required property LogInInfo screen
    control: page.screen.place
    heading: "Log in"
    note: "Sign in with the address and password of your shop account."
    cardHeight: 470

    Column {
        width: parent.width
        spacing: 10
        Text { text: "E-mail"; color: Theme.ink; font.pixelSize: Theme.smallSize; font.bold: true }
        FieldItem {
            control: page.screen.control("emailText")
            width: parent.width
            height: 52
            keyboard: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        }
        Text { text: "Password"; color: Theme.ink; font.pixelSize: Theme.smallSize; font.bold: true; topPadding: 6 }
        FieldItem {
            control: page.screen.control("passwordText")
            width: parent.width
            height: 52
            keyboard: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        }
    }
    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 16
        ButtonItem { control: page.screen.control("cancelBtn"); width: 130; height: 56; label: "Cancel" }
        ButtonItem { control: page.screen.control("regBtn"); width: 130; height: 56; label: "Register" }
        ButtonItem {
            control: page.screen.control("logInBtn")
            width: 130
            height: 56
            label: "Log In"
            plate: Theme.accent
            ink: Theme.paper
        }
    }
}
