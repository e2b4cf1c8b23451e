pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Settings

// The stock pop-up: a card over the dimmed catalogue with the stock's name, its sheet size and
// its cost per sheet, the reason a save was refused, and Close / Save. A touch on a number field
// selects what it holds, so typing replaces a preset "0" instead of adding to it. The backdrop takes every
// touch so nothing on the list beneath is hit.
Item {
    id: popup
    required property PaperStockInfo screen
    width: 1024
    height: 768

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.6
        MouseArea { anchors.fill: parent }
    }

    component Label: Text {
        color: Theme.ink
        font.pixelSize: Theme.smallSize
        font.bold: true
    }

    Rectangle {
        id: card
        width: 620
        height: 480
        anchors.centerIn: parent
        radius: 14
        color: Theme.paper

        Rectangle { width: parent.width; height: 10; radius: 14; color: Theme.accent }
        Rectangle { y: 5; width: parent.width; height: 5; color: Theme.accent }

        Column {
            x: 48
            y: 36
            width: card.width - 96
            spacing: 8

            Text {
                text: popup.screen.heading
                color: Theme.ink
                font.pixelSize: Theme.headingSize + 4
                font.bold: true
                bottomPadding: 12
            }
            Label { text: "Stock name" }
            FieldItem {
                control: popup.screen.control("Name")
                width: parent.width
                height: 52
            }
            Item { width: 1; height: 10 }
            Row {
                spacing: 20
                Column {
                    spacing: 8
                    Label { text: "Sheet width (" + popup.screen.sizeUnit + ")" }
                    FieldItem { control: popup.screen.control("Width"); keyboard: Qt.ImhFormattedNumbersOnly; width: 161; height: 52 }
                }
                Column {
                    spacing: 8
                    Label { text: "Sheet height (" + popup.screen.sizeUnit + ")" }
                    FieldItem { control: popup.screen.control("Height"); keyboard: Qt.ImhFormattedNumbersOnly; width: 161; height: 52 }
                }
                Column {
                    spacing: 8
                    Label { text: "Cost per sheet ($)" }
                    FieldItem { control: popup.screen.control("Cost"); keyboard: Qt.ImhFormattedNumbersOnly; width: 162; height: 52 }
                }
            }
        }

        ControlItem {
            control: popup.screen.control("saveMessage")
            x: 48
            y: 300
            width: card.width - 96
            height: 56
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: Theme.errorFill
                border.color: Theme.errorText
                border.width: 1
            }
            Text {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                verticalAlignment: Text.AlignVCenter
                text: parent.control.text
                wrapMode: Text.Wrap
                color: Theme.errorText
                font.pixelSize: Theme.smallSize + 1
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 48
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 36
            spacing: 16
            ButtonItem {
                control: popup.screen.control("closeBtn")
                width: 150
                height: 56
                label: "Close"
            }
            ButtonItem {
                control: popup.screen.control("saveBtn")
                width: 150
                height: 56
                label: "Save"
                plate: Theme.accent
                ink: Theme.paper
            }
        }
    }
}
