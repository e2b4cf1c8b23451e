pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Settings

// The administrator dialog: a card over the dimmed screen with the user name, the masked password
// and two buttons. The backdrop takes every touch so nothing on the screen is hit beneath it.
Item {
    id: dialog
    required property AdminLogIn screen
    width: 1024
    height: 768

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.6
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        id: card
        width: 520
        height: 470
        anchors.centerIn: parent
        radius: 14
        color: Theme.paper

        Rectangle { width: parent.width; height: 10; radius: 14; color: Theme.accent }
        Rectangle { y: 5; width: parent.width; height: 5; color: Theme.accent }

        Column {
            x: 48
            y: 40
            width: card.width - 96
            spacing: 10

            Text {
                text: "Administrator"
                color: Theme.ink
                font.pixelSize: Theme.headingSize + 4
                font.bold: true
            }
            Text {
                width: parent.width
                text: dialog.screen.note
                wrapMode: Text.Wrap
                color: Theme.muted
                font.pixelSize: Theme.bodySize - 2
                bottomPadding: 10
            }
            Text { text: "User name"; color: Theme.ink; font.pixelSize: Theme.smallSize; font.bold: true }
            FieldItem {
                control: dialog.screen.control("userName")
                width: parent.width
                height: 52
            }
            Text { text: "Password"; color: Theme.ink; font.pixelSize: Theme.smallSize; font.bold: true; topPadding: 6 }
            FieldItem {
                control: dialog.screen.control("password")
                width: parent.width
                height: 52
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 48
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 40
            spacing: 16
            ButtonItem {
                control: dialog.screen.control("cancelBtn")
                width: 150
                height: 56
                label: "Cancel"
            }
            ButtonItem {
                control: dialog.screen.control("logInBtn")
                width: 150
                height: 56
                label: "Log In"
                plate: Theme.accent
                ink: Theme.paper
            }
        }
    }
}
