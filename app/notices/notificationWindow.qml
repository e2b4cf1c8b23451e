pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.App.Notices

// The shop's notice: a card centred over the dimmed stage, its heading and body (simple HTML,
// <br> breaking lines) and one large Close button. The backdrop takes every touch, so nothing
// beneath is tapped by accident while the notice is up.
Item {
    id: notice
    required property NotificationWindow screen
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
        width: 640
        height: Math.min(620, content.implicitHeight + 2 * 36)
        anchors.centerIn: parent
        radius: 14
        color: Theme.paper
        border.color: Theme.panel
        border.width: 1

        Rectangle {
            id: band
            width: parent.width
            height: 10
            radius: 14
            color: Theme.accent
        }
        Rectangle {  // squares the band's lower corners
            y: 5
            width: parent.width
            height: 5
            color: Theme.accent
        }

        Column {
            id: content
            x: 40
            y: 36
            width: card.width - 80
            spacing: 22

            Text {
                objectName: "headingText"
                width: parent.width
                text: notice.screen.control("headingText").text
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                color: Theme.ink
                font.pixelSize: Theme.headingSize + 4
                font.bold: true
            }
            Rectangle { width: parent.width; height: 1; color: Theme.panel }
            Flickable {
                id: bodyArea
                width: parent.width
                height: Math.min(body.implicitHeight, 380)
                contentHeight: body.implicitHeight
                clip: true
                interactive: contentHeight > height
                Text {
                    id: body
                    objectName: "bodyText"
                    width: bodyArea.width
                    text: notice.screen.control("bodyText").text
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    lineHeight: 1.2
                    color: Theme.ink
                    font.pixelSize: Theme.bodySize + 2
                }
            }
            ButtonItem {
                control: notice.screen.control("closeBtn")
                anchors.horizontalCenter: parent.horizontalCenter
                width: 260
                height: 64
                label: "Close"
                plate: Theme.accent
                ink: Theme.paper
                fontSize: Theme.headingSize
            }
        }
    }
}
