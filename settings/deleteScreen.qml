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
        width: 560
        // As tall as the question needs (a long stock name wraps), with the buttons on a strip of
        // their own below it.
        height: question.y + question.height + 40 + buttons.height + 36
        anchors.centerIn: parent
        radius: 14
        color: Theme.paper

        Rectangle { width: parent.width; height: 10; radius: 14; color: Theme.accent }
        Rectangle { y: 5; width: parent.width; height: 5; color: Theme.accent }

        Column {
            id: question
            x: 44
            y: 40
            width: card.width - 88
            spacing: 12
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
                control: confirm.screen.control("noBtn")
                width: 170
                height: 60
                label: "No"
            }
            ButtonItem {
                control: confirm.screen.control("yesBtn")
                width: 170
                height: 60
                label: "Yes"
                plate: Theme.accent
                ink: Theme.paper
            }
        }
    }
}
