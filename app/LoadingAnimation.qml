pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.App

// The loading animation, drawn from the clip's frame (1 to 90): pieces are laid out one by one
// on a press sheet, then the price appears. At the last frame the start screen takes over.
Rectangle {
    id: page
    required property LoadingAnimation screen
    readonly property Control clip: screen.control("loadingClip")
    readonly property int frame: clip ? clip.frame : 1
    readonly property int pieces: 18
    color: Theme.backdrop

    Item {
        objectName: "loadingClip"
        anchors.fill: parent

        BrandLogo {
            x: (page.width - width * scale) / 2 + (width * scale - width) / 2
            y: 150
            scale: 2
        }

        Rectangle {
            id: sheet
            width: 300; height: 200
            x: (page.width - width) / 2
            y: 360
            radius: 4
            color: Theme.paper
            Grid {
                anchors.centerIn: parent
                columns: 6
                spacing: 8
                Repeater {
                    model: page.pieces
                    Rectangle {
                        required property int index
                        width: 40; height: 52; radius: 3
                        color: Theme.accent
                        // Piece n lands at frame 3n: the sheet fills during the first 54 frames.
                        opacity: page.frame >= 3 * (index + 1) ? 1 : 0.1
                        scale: page.frame >= 3 * (index + 1) ? 1 : 0.6
                    }
                }
            }
        }

        Rectangle {
            id: tag
            width: 150; height: 56; radius: 28
            color: Theme.panel
            x: sheet.x + sheet.width - 40
            // From frame 60 the price tag slides onto the sheet's corner.
            readonly property real t: Math.max(0, Math.min(1, (page.frame - 60) / 20))
            y: sheet.y - 28 + (1 - t) * 60
            opacity: t
            Text {
                anchors.centerIn: parent
                text: "$217"
                color: Theme.ink
                font.pixelSize: Theme.headingSize
                font.bold: true
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 600
            text: "Loading the shop's prices…"
            color: Theme.panel
            font.pixelSize: Theme.bodySize
        }
    }

    ButtonItem {
        control: page.screen.control("tryBtn")
        label: "Try again"
        width: 200
        x: (page.width - width) / 2
        y: 660
        plate: Theme.accent
        ink: Theme.paper
    }
}
