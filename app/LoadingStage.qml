import QtQuick
import Brellow.Ui

// Shown from launch until the start screen takes over: the brand, and a press sheet filling with
// pieces while the shop's settings arrive.
Rectangle {
    id: stage
    color: Theme.backdrop
    property real progress: 0
    NumberAnimation on progress { from: 0; to: 1; duration: 2400; loops: Animation.Infinite }

    BrandLogo {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 200
        scale: 2
    }

    Rectangle {
        id: sheet
        width: 240
        height: 160
        anchors.horizontalCenter: parent.horizontalCenter
        y: 380
        color: Theme.paper
        radius: 3
        Grid {
            anchors.centerIn: parent
            columns: 6
            spacing: 6
            Repeater {
                model: 18
                Rectangle {
                    width: 32
                    height: 42
                    radius: 2
                    color: Theme.accent
                    opacity: stage.progress * 18 > index ? 1 : 0.12
                }
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: sheet.bottom
        anchors.topMargin: 24
        text: "Loading the shop's prices…"
        color: Theme.panel
        font.pixelSize: Theme.bodySize
    }
}
