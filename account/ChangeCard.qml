pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Account

// A change dialog over the account details: the screen dimmed beneath it (taking every touch),
// a card with three captioned fields, the mark that the two typings differ, and Cancel / Change.
Item {
    id: card
    required property AccountChangeDialog dialog
    property string heading
    property string note
    // Field names and captions: the new value, its confirmation, the current password.
    property string valueName
    property string valueCaption
    property string confirmName
    property string confirmCaption
    property string passwordName
    property string passwordCaption
    property bool valuesMasked: false
    property string mismatch
    width: 1024
    height: 768

    component Entry: Column {
        id: entry
        property string name
        property string caption
        property bool masked
        width: parent.width
        spacing: 4
        Text { text: entry.caption; color: Theme.ink; font.pixelSize: Theme.smallSize; font.bold: true }
        FieldItem {
            control: card.dialog.control(entry.name)
            width: parent.width
            height: 48
            keyboard: entry.masked ? Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                   : Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.6
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        id: plate
        width: 520
        height: 470
        anchors.centerIn: parent
        radius: 14
        color: Theme.paper

        Rectangle { width: parent.width; height: 10; radius: 14; color: Theme.accent }
        Rectangle { y: 5; width: parent.width; height: 5; color: Theme.accent }

        Text {
            id: title
            x: 36; y: 30
            text: card.heading
            color: Theme.ink
            font.pixelSize: Theme.headingSize + 4
            font.bold: true
        }
        Text {
            id: line
            x: 36
            anchors.top: title.bottom
            anchors.topMargin: 4
            width: plate.width - 72
            text: card.note
            wrapMode: Text.Wrap
            color: Theme.muted
            font.pixelSize: Theme.bodySize - 2
        }

        Column {
            x: 36
            anchors.top: line.bottom
            anchors.topMargin: 16
            width: plate.width - 72
            spacing: 6
            Entry { name: card.valueName; caption: card.valueCaption; masked: card.valuesMasked }
            Entry { name: card.confirmName; caption: card.confirmCaption; masked: card.valuesMasked }
            // The mark that the two typings differ.
            ControlItem {
                control: card.dialog.control("errorWarn")
                width: parent.width
                height: warnText.implicitHeight
                Text {
                    id: warnText
                    text: "\u26a0 " + card.mismatch
                    color: Theme.errorText
                    font.pixelSize: Theme.smallSize
                    font.bold: true
                }
            }
            Entry { name: card.passwordName; caption: card.passwordCaption; masked: true }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 36
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 28
            spacing: 16
            ButtonItem { control: card.dialog.control("cancelBtn"); width: 140; height: 56; label: "Cancel" }
            ButtonItem {
                control: card.dialog.control("changeBtn")
                width: 140; height: 56
                label: "Change"
                plate: Theme.accent
                ink: Theme.paper
            }
        }
    }
}
