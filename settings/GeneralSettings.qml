pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Settings

// The broker's general settings: one card with the mark-up, typed on the numeric keyboard into
// the entry that lies over the `MarkUp` field, and the unit of the shop's paper sizes on a
// two-way switch; then Save or Back. The stage is 1024 x 768.
Item {
    id: page
    required property GeneralSettings screen
    width: 1024
    height: 768

    // Background clip: taps between the controls end text entry.
    BrellowBackground { screen: page.screen; anchors.fill: parent }

    // Title bar with the logo slot.
    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        logoSlot: page.screen.logoSlot
        title: "General Settings"
        note: "Kept on this device only"
    }

    // The mark-up card.
    Rectangle {
        id: card
        x: 192; y: 108
        width: 640; height: 556
        radius: 14
        color: Theme.paper

        Text {
            x: 40; y: 34
            text: "Mark-up"
            color: Theme.ink
            font.pixelSize: Theme.headingSize + 4
            font.bold: true
        }
        Text {
            x: 40; y: 80
            width: card.width - 80
            text: "Your mark-up turns the shop's price into your quoted price"
            wrapMode: Text.Wrap
            color: Theme.ink
            opacity: 0.75
            font.pixelSize: Theme.bodySize
        }

        // The `MarkUp` field lies under the entry, which draws the box and holds the typing.
        ControlItem {
            id: markUpBox
            control: page.screen.control("MarkUp")
            x: 40; y: 136
            width: 150; height: 72
        }
        FieldItem {
            control: page.screen.control("MarkUpEntry")
            x: markUpBox.x; y: markUpBox.y
            width: markUpBox.width; height: markUpBox.height
            radius: 8
            margin: 8
            fill: Theme.fieldFill
            fontSize: Theme.titleSize + 4
            bold: true
            alignment: TextInput.AlignHCenter
            keyboard: Qt.ImhFormattedNumbersOnly
            enterKey: Qt.EnterKeyDone
        }
        Text {
            anchors.left: markUpBox.right
            anchors.leftMargin: 14
            anchors.verticalCenter: markUpBox.verticalCenter
            text: "%"
            color: Theme.ink
            font.pixelSize: Theme.titleSize + 4
            font.bold: true
        }
        Column {
            x: 270; y: 140
            width: card.width - x - 40
            spacing: 6
            Text {
                width: parent.width
                text: "Quoted price = cost + mark-up"
                wrapMode: Text.Wrap
                color: Theme.ink
                font.pixelSize: Theme.bodySize
                font.bold: true
            }
            Text {
                width: parent.width
                text: "25 % on a $100 cost quotes $125. Up to three characters: 0 to 999."
                wrapMode: Text.Wrap
                color: Theme.ink
                opacity: 0.7
                font.pixelSize: Theme.smallSize + 1
            }
        }

        ControlItem {
            id: saveMessage
            control: page.screen.control("saveMessage")
            x: 40; y: 228
            width: card.width - 80
            height: messageText.implicitHeight
            Text {
                id: messageText
                width: parent.width
                text: saveMessage.control ? saveMessage.control.text : ""
                wrapMode: Text.Wrap
                color: saveMessage.control && !saveMessage.control.warning ? Theme.doneText : Theme.errorText
                font.pixelSize: Theme.bodySize
                font.bold: true
            }
        }

        Rectangle { x: 40; y: 262; width: card.width - 80; height: 1; color: Theme.rule }

        // The unit of the shop's paper sizes.
        Text {
            x: 40; y: 282
            text: "Paper sizes"
            color: Theme.ink
            font.pixelSize: Theme.headingSize + 4
            font.bold: true
        }
        Text {
            x: 40; y: 324
            width: card.width - 80
            text: "The unit of the shop's paper stock sizes. Finished sizes, bleed and margin stay in inches."
            wrapMode: Text.Wrap
            color: Theme.ink
            opacity: 0.75
            font.pixelSize: Theme.bodySize
        }
        ControlItem {
            id: units
            readonly property bool metric: control ? control.on : false
            control: page.screen.control("unitPrefSwitch")
            x: 40; y: 384
            width: 420; height: 56

            UnitLabel {
                objectName: "standardUnitLabel"
                x: 0
                anchors.verticalCenter: parent.verticalCenter
                title: "Standard"
                unit: "inches"
                chosen: !units.metric
            }
            // The track, its knob at the end of the unit chosen.
            Rectangle {
                x: 130
                anchors.verticalCenter: parent.verticalCenter
                width: 76; height: 40; radius: 20
                color: units.pressed ? Qt.darker(Theme.track, 1.1) : Theme.track
                border.color: Theme.outline
                Rectangle {
                    x: units.metric ? parent.width - width - 4 : 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32; height: 32; radius: 16
                    color: Theme.accent
                }
            }
            UnitLabel {
                objectName: "metricUnitLabel"
                x: 230
                anchors.verticalCenter: parent.verticalCenter
                title: "Metric"
                unit: "millimetres"
                chosen: units.metric
            }
        }

        // Said after a save went through, until the next edit.
        ControlItem {
            id: savedMessage
            control: page.screen.control("savedMessage")
            x: 40
            y: card.height - 36 - 60
            width: 200; height: 60
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2713 " + (savedMessage.control ? savedMessage.control.text : "")
                color: Theme.doneText
                font.pixelSize: Theme.bodySize
                font.bold: true
            }
        }

        ButtonItem {
            control: page.screen.control("generalSave")
            x: card.width - width - 40
            y: card.height - height - 36
            width: 180; height: 60
            label: "Save"
            plate: Theme.accent
            ink: Theme.paper
        }
    }

    BackButton { control: page.screen.control("generalBack") }

    // One end of the unit switch: the unit's name and what its sizes are in, strong when chosen.
    component UnitLabel: Column {
        id: unitLabel
        property string title
        property string unit
        property bool chosen
        Text {
            text: unitLabel.title
            color: unitLabel.chosen ? Theme.ink : Theme.muted
            font.pixelSize: Theme.bodySize
            font.bold: unitLabel.chosen
        }
        Text {
            text: unitLabel.unit
            color: unitLabel.chosen ? Theme.accent : Theme.muted
            font.pixelSize: Theme.smallSize
            font.bold: unitLabel.chosen
        }
    }

    // Every touch that ends anywhere on the screen, on a control or between them; watched
    // without taking it from the control below.
    Item {
        anchors.fill: parent
        z: 100
        PointHandler {
            onActiveChanged: if (!active) page.screen.stageReleased()
        }
    }
}
