pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Quoting.Email

// The quote e-mail over the quote screen: the customer's address, the broker's, the message, and
// Send or Cancel.
Item {
    id: popup
    required property EmailPopUp screen
    width: 1024
    height: 768

    // The screen underneath takes no touches while the pop-up is open.
    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.55
    }
    MouseArea { anchors.fill: parent }

    // The message: several lines, each edit handed to the screen.
    component MessageField: ControlItem {
        id: field
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: Theme.fieldFill
            border.color: edit.activeFocus ? Theme.accent : Theme.muted
            border.width: edit.activeFocus ? 2 : 1
        }
        TextEdit {
            id: edit
            anchors.fill: parent
            anchors.margins: 10
            wrapMode: TextEdit.Wrap
            font.pixelSize: Theme.bodySize
            color: Theme.ink
            selectionColor: Theme.accent
            selectedTextColor: Theme.paper
            clip: true
            enabled: field.control ? field.control.takesTouches : false
            text: field.control ? field.control.text : ""
            onTextChanged: if (field.control && text !== field.control.text) field.control.enterText(text)
            Connections {
                target: field.control
                function onFocusedChanged() { if (!field.control.focused) edit.focus = false }
            }
        }
    }
    component Caption: Text {
        color: Theme.ink
        font.pixelSize: Theme.smallSize
        font.bold: true
    }

    Rectangle {
        id: card
        x: 152; y: 64
        width: 720; height: 620
        radius: 16
        color: Theme.paper

        Text {
            x: 36; y: 26
            text: "E-mail Quote"
            color: Theme.ink
            font.pixelSize: Theme.titleSize
            font.bold: true
        }
        Rectangle { x: 36; y: 78; width: 64; height: 4; radius: 2; color: Theme.accent }

        Caption { x: 36; y: 100; text: "To" }
        FieldItem {
            control: popup.screen.control("toAddress")
            x: 36; y: 122
            width: card.width - 72; height: 56
            fill: Theme.fieldFill
            keyboard: Qt.ImhEmailCharactersOnly
        }
        Caption { x: 36; y: 190; text: "From" }
        FieldItem {
            control: popup.screen.control("fromAddress")
            x: 36; y: 212
            width: card.width - 72; height: 56
            fill: Theme.fieldFill
            keyboard: Qt.ImhEmailCharactersOnly
        }
        Caption { x: 36; y: 280; text: "Message" }
        MessageField {
            control: popup.screen.control("yourMessage")
            x: 36; y: 302
            width: card.width - 72; height: 180
        }

        // Why Send did not send.
        ControlItem {
            id: warning
            control: popup.screen.control("addressWarn")
            x: 36; y: 490
            width: card.width - 72; height: warningText.implicitHeight
            Text {
                id: warningText
                width: parent.width
                text: warning.control ? warning.control.text : ""
                wrapMode: Text.Wrap
                color: Theme.errorText
                font.pixelSize: Theme.bodySize - 2
                font.bold: true
            }
        }

        // The contact control is part of the artwork but never shown.
        ButtonItem {
            control: popup.screen.control("contactBtn")
            x: 36; y: card.height - height - 28
            width: 160; height: 60
            label: "Contact"
        }
        ButtonItem {
            control: popup.screen.control("cancelBtn")
            x: card.width - 2 * width - 56; y: card.height - height - 28
            width: 180; height: 60
            label: "Cancel"
            plate: Theme.panel
            ink: Theme.ink
        }
        ButtonItem {
            control: popup.screen.control("sendBtn")
            x: card.width - width - 36; y: card.height - height - 28
            width: 180; height: 60
            label: "Send"
            plate: Theme.backdrop
            ink: Theme.paper
        }
    }
}
