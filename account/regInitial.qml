pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Account

// The welcome slide: what an account is for, why the broker signs in again (when the shop
// refused the password the device held), and the way on.
SlideCard {
    id: page
    required property RegInitial screen
    readonly property Control reason: page.screen.control("reasonText")
    readonly property Control keychain: page.screen.control("keychainText")
    control: page.screen.place
    heading: "Your shop account"
    note: "Your account keeps your quote history and sends your quotes by e-mail. Everything else works without it."
    cardHeight: 236 + (page.reason.visible ? 74 : 0) + (page.keychain.visible ? 60 : 0)

    ControlItem {
        control: page.reason
        width: parent.width
        height: reasonText.implicitHeight
        Text {
            id: reasonText
            width: parent.width
            text: page.reason.text
            wrapMode: Text.Wrap
            color: Theme.errorText
            font.pixelSize: Theme.bodySize - 2
            font.bold: true
        }
    }

    ControlItem {
        control: page.keychain
        y: page.reason.visible ? reasonText.implicitHeight + 12 : 0
        width: parent.width
        height: keychainText.implicitHeight
        Text {
            id: keychainText
            width: parent.width
            text: page.keychain.text
            wrapMode: Text.Wrap
            color: Theme.ink
            font.pixelSize: Theme.bodySize - 2
        }
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 16
        ButtonItem { control: page.screen.control("cancelBtn"); width: 150; height: 56; label: "Cancel" }
        ButtonItem {
            control: page.screen.control("contBtn")
            width: 150
            height: 56
            label: "Continue"
            plate: Theme.accent
            ink: Theme.paper
        }
    }
}
