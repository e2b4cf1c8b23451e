pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Branding

// Before the photo library opens: what picture makes a good logo and where it will show, over
// the dimmed settings; Back closes, Next goes on to the pictures.
Item {
    id: howTo
    required property HowToGetLogo screen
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
        width: 620
        height: steps.y + steps.height + 40 + buttons.height + 36
        anchors.centerIn: parent
        radius: 14
        color: Theme.paper

        Rectangle { width: parent.width; height: 10; radius: 14; color: Theme.accent }
        Rectangle { y: 5; width: parent.width; height: 5; color: Theme.accent }

        Column {
            id: steps
            x: 44
            y: 40
            width: card.width - 88
            spacing: 14
            Text {
                width: parent.width
                text: "Your own logo"
                color: Theme.ink
                font.pixelSize: Theme.headingSize
                font.bold: true
            }
            Repeater {
                model: [
                    "Choose a JPEG or PNG picture of your logo from your pictures.",
                    "A wide logo fits best: it is shown 7 wide by 4 high, stretched to that shape.",
                    "It replaces the Brellow Fennix logo on every screen and in your quote e-mails. Use the Brellow Fennix Logo brings that back."
                ]
                delegate: Row {
                    id: step
                    required property int index
                    required property string modelData
                    spacing: 12
                    Rectangle {
                        width: 30; height: 30; radius: 15
                        color: Theme.accent
                        Text {
                            anchors.centerIn: parent
                            text: step.index + 1
                            color: Theme.paper
                            font.pixelSize: Theme.smallSize + 1
                            font.bold: true
                        }
                    }
                    Text {
                        width: steps.width - 42
                        text: step.modelData
                        wrapMode: Text.Wrap
                        color: Theme.ink
                        font.pixelSize: Theme.bodySize - 1
                    }
                }
            }
        }

        Rectangle {
            x: 24
            y: buttons.y - 20
            width: card.width - 48
            height: 1
            color: Theme.rule
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 44
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 36
            spacing: 24
            ButtonItem {
                control: howTo.screen.control("BackBtn")
                width: 170
                height: 60
                label: "Back"
            }
            ButtonItem {
                control: howTo.screen.control("NextBtn")
                width: 170
                height: 60
                label: "Next"
                plate: Theme.accent
                ink: Theme.paper
            }
        }
    }
}
