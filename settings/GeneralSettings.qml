import QtQuick
import Brellow.Ui

// The broker's general settings: one card with the mark-up, typed on the numeric keyboard into
// the entry that lies over the `MarkUp` field, then Save or Back. The stage is 1024 x 768.
Item {
    id: page
    required property var screen
    width: 1024
    height: 768

    // Background clip: taps between the controls end text entry.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#343333" }
            GradientStop { position: 1; color: Theme.backdrop }
        }
    }
    ControlItem {
        control: page.screen.control("bkgrnd")
        anchors.fill: parent
    }

    // Title bar with the logo slot.
    Rectangle {
        width: parent.width
        height: 96
        color: "#1f1f1f"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 3; color: Theme.accent }
    }
    ControlItem {
        control: page.screen.control("BRlogo")
        x: control.x; y: control.y; width: control.width; height: control.height
        BrandLogo { anchors.fill: parent }
    }
    ImageItem {
        objectName: "customLogo"
        x: 18; y: 3; width: 147; height: 84
        visible: page.screen.logoSlot.filled
        image: page.screen.logoSlot.image
    }
    Text {
        x: 196
        height: 93
        verticalAlignment: Text.AlignVCenter
        text: "General Settings"
        color: Theme.paper
        font.pixelSize: Theme.titleSize
        font.bold: true
    }
    Text {
        anchors.right: parent.right
        anchors.rightMargin: 40
        height: 93
        verticalAlignment: Text.AlignVCenter
        text: "Kept on this device only"
        color: Theme.panel
        opacity: 0.8
        font.pixelSize: Theme.bodySize
    }

    // The mark-up card.
    Rectangle {
        id: card
        x: 192; y: 168
        width: 640; height: 380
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

        // The `MarkUp` field draws the box; the entry above it holds the typing.
        ControlItem {
            id: markUpBox
            control: page.screen.control("MarkUp")
            x: 40; y: 136
            width: 150; height: 72
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: "#f4f3f3"
                border.color: entry.typing ? Theme.accent : Theme.muted
                border.width: entry.typing ? 2 : 1
            }
        }
        ControlItem {
            id: entry
            control: page.screen.control("MarkUpEntry")
            readonly property bool typing: input.activeFocus
            x: markUpBox.x; y: markUpBox.y
            width: markUpBox.width; height: markUpBox.height

            TextInput {
                id: input
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                verticalAlignment: TextInput.AlignVCenter
                horizontalAlignment: TextInput.AlignHCenter
                font.pixelSize: Theme.titleSize + 4
                font.bold: true
                color: Theme.ink
                clip: true
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                EnterKey.type: Qt.EnterKeyDone
                maximumLength: entry.control ? entry.control.maxChars : 3
                validator: RegularExpressionValidator { regularExpression: /[.0-9]*/ }
                enabled: entry.control ? entry.control.takesTouches : false
                text: entry.control ? entry.control.text : ""
                onTextEdited: {
                    entry.control.enterText(text)
                    if (text !== entry.control.text)
                        text = entry.control.text
                }
                // Done puts the keyboard away.
                onAccepted: focus = false
                Connections {
                    target: entry.control
                    function onFocusedChanged() { if (!entry.control.focused) input.focus = false }
                }
            }
            // Watches the touch the input takes, so the entry's press, release and click reach
            // the screen too.
            Item {
                anchors.fill: parent
                z: 1
                PointHandler {
                    property bool inside: false
                    enabled: entry.control ? entry.control.takesTouches : false
                    onPointChanged: if (active) inside = parent.contains(point.position)
                    onActiveChanged: {
                        if (active) {
                            inside = true
                            entry.control.press()
                        } else {
                            if (inside && entry.control.takesTouches) {
                                entry.control.release()
                                entry.control.click()
                            }
                            inside = false
                        }
                    }
                }
            }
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
            control: page.screen.control("saveMessage")
            x: 40; y: 228
            width: card.width - 80
            height: messageText.implicitHeight
            Text {
                id: messageText
                width: parent.width
                text: parent.control ? parent.control.text : ""
                wrapMode: Text.Wrap
                color: "#b3261e"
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

    ButtonItem {
        control: page.screen.control("generalBack")
        x: 48; y: 680
        width: 180; height: 60
        label: "Back"
        plate: Theme.panel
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
