pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Account

// The account details: the nine details in two columns on one card (the account's address
// shown, not edited: it changes through "Change e-mail"), the two changes as links under them,
// then Save, and Back at the foot. The stage is 1024 x 768.
Item {
    id: page
    required property RegistrationInfo screen
    width: 1024
    height: 768

    BrellowBackground { screen: page.screen; anchors.fill: parent }

    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        logoSlot: page.screen.logoSlot
        title: "Your Account"
        note: "Shown on the quotes you send"
    }

    component Entry: Column {
        id: entry
        property string name
        property string caption
        property int keyboard: Qt.ImhNone
        readonly property Control field: page.screen.control(entry.name)
        width: 400
        spacing: 4
        Text { text: entry.caption; color: Theme.ink; font.pixelSize: Theme.smallSize; font.bold: true }
        FieldItem {
            control: entry.field
            width: parent.width
            height: 48
            keyboard: entry.keyboard
            // Shown only: the field takes no typing.
            fill: entry.field.active ? Theme.paper : Theme.plateSubtle
        }
    }

    component Link: ControlItem {
        id: link
        property string label
        width: linkText.implicitWidth
        height: Theme.touchTarget
        Text {
            id: linkText
            anchors.verticalCenter: parent.verticalCenter
            text: link.label
            color: link.pressed ? Theme.ink : Theme.accent
            font.pixelSize: Theme.bodySize
            font.bold: true
            font.underline: true
        }
    }

    Rectangle {
        id: card
        x: 72; y: 120
        width: 880; height: 548
        radius: 14
        color: Theme.paper

        Grid {
            x: 30; y: 28
            columns: 2
            columnSpacing: 20
            rowSpacing: 12
            Entry { name: "yourName"; caption: "Name" }
            Entry { name: "yourCompany"; caption: "Company" }
            Entry { name: "yourEmail"; caption: "E-mail (your sign-in)" }
            Entry { name: "yourPhone"; caption: "Phone"; keyboard: Qt.ImhDialableCharactersOnly }
            Entry { name: "yourAddress"; caption: "Street address" }
            Entry { name: "town"; caption: "City" }
            Entry { name: "stateBox"; caption: "State" }
            Entry { name: "zip"; caption: "Postal code" }
            Entry { name: "country"; caption: "Country" }
        }

        Row {
            x: 30
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 32
            spacing: 36
            Link { control: page.screen.control("changeEmailBtn"); label: "Change e-mail" }
            Link { control: page.screen.control("changePassBtn"); label: "Change password" }
        }
        // Said after the shop took a change, until the next edit.
        ControlItem {
            id: savedMessage
            control: page.screen.control("savedMessage")
            anchors.right: saveButton.left
            anchors.rightMargin: 20
            y: card.height - 24 - 60
            width: 280; height: 60
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2713 " + (savedMessage.control ? savedMessage.control.text : "")
                color: Theme.doneText
                font.pixelSize: Theme.bodySize
                font.bold: true
            }
        }
        ButtonItem {
            id: saveButton
            control: page.screen.control("saveBtn")
            x: card.width - width - 30
            y: card.height - height - 24
            width: 180; height: 60
            label: "Save"
            plate: Theme.accent
            ink: Theme.paper
        }
    }

    BackButton { control: page.screen.control("backBtn") }
}
