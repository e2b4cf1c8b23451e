pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Settings

// The confirmation after a long press on a stock: a small card over the dimmed catalogue asking
// whether the stock leaves the list, with No and Yes.
Item {
    id: confirm
    required property DeleteScreen screen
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
        width: 480
        height: 228
        anchors.centerIn: parent
        radius: 14
        color: Theme.paper

        Rectangle { width: parent.width; height: 10; radius: 14; color: Theme.accent }
        Rectangle { y: 5; width: parent.width; height: 5; color: Theme.accent }

        Column {
            x: 40
            y: 36
            width: card.width - 80
            spacing: 10
            Text {
                width: parent.width
                text: "Delete " + confirm.screen.stockName + "?"
                wrapMode: Text.Wrap
                color: Theme.ink
                font.pixelSize: Theme.headingSize
                font.bold: true
            }
            Text {
                width: parent.width
                text: "Its sheet size and cost stay on record; adding the name again brings them back."
                wrapMode: Text.Wrap
                color: Theme.muted
                font.pixelSize: Theme.smallSize + 1
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 40
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 32
            spacing: 16
            ButtonItem {
                control: confirm.screen.control("noBtn")
                width: 130
                height: 56
                label: "No"
            }
            ButtonItem {
                control: confirm.screen.control("yesBtn")
                width: 130
                height: 56
                label: "Yes"
                plate: Theme.accent
                ink: Theme.paper
            }
        }
    }
}
