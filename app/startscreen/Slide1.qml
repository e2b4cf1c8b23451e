pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// Slide 1: describing the job. The size is typed and the piece takes its shape, then a stock is
// picked on the drum and the piece takes its finish. Finished at frame 114.
SlideBase {
    id: s
    readonly property var stocks: ["80 lb Gloss Text", "100 lb Gloss Text", "14 pt Gloss Cover",
                                   "16 pt Matte Cover", "100 lb Uncoated"]
    readonly property real shape: ease(10, 46)
    readonly property real pick: ease(50, 86)
    readonly property real picked: ease(86, 96)
    readonly property real done: ease(100, 112)

    // The form.
    Column {
        x: 40; y: 44; spacing: 10
        Text { text: "Finished size"; color: Theme.ink; font.pixelSize: Theme.bodySize; font.bold: true }
        Rectangle {
            width: 300; height: 52; radius: 8
            color: Theme.paper
            border.color: s.frame >= 8 && s.frame < 48 ? Theme.accent : Theme.outline
            border.width: 2
            Text {
                x: 16; anchors.verticalCenter: parent.verticalCenter
                text: s.typed("3.5 × 2", 8, 40) + (s.frame >= 8 && s.frame < 48 && Math.floor(s.frame / 8) % 2 === 0 ? "|" : "")
                color: Theme.ink
                font.pixelSize: Theme.headingSize
            }
            Text {
                anchors.right: parent.right; anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "in"; color: Theme.muted; font.pixelSize: Theme.bodySize
            }
        }
        Item { width: 1; height: 18 }
        Text { text: "Paper stock"; color: Theme.ink; font.pixelSize: Theme.bodySize; font.bold: true }
        // The picker drum: the list turns until the chosen stock sits in the window.
        Rectangle {
            width: 300; height: 156; radius: 8
            color: Theme.paper
            border.color: Theme.outline; border.width: 2
            clip: true
            Rectangle {
                x: 4; y: 54; width: 292; height: 48; radius: 6
                color: Theme.accent
                opacity: 0.15 + 0.85 * s.picked
            }
            Repeater {
                model: s.stocks
                Text {
                    required property int index
                    required property string modelData
                    x: 18
                    // Stock 2 comes to rest in the window (y 54 to 102).
                    y: 54 + 12 + (index - 2 * s.pick) * 48
                    text: modelData
                    color: index === 2 && s.picked > 0.5 ? Theme.paper : Theme.ink
                    font.pixelSize: Theme.bodySize
                    font.bold: index === 2 && s.picked > 0.5
                }
            }
        }
    }

    // The piece as described so far.
    Item {
        id: preview
        x: 400; y: 40; width: 360; height: 320
        Rectangle {
            id: piece
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -20
            width: 40 + 200 * s.shape
            height: 40 + 96 * s.shape
            radius: 6
            color: Theme.paper
            border.color: Theme.outlineDrawn; border.width: 1.5
            Rectangle {
                // The gloss finish of the chosen stock.
                anchors.fill: parent; radius: 6
                opacity: s.picked
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.glossClear }
                    GradientStop { position: 0.45; color: Theme.glossStrong }
                    GradientStop { position: 0.55; color: Theme.glossFaint }
                    GradientStop { position: 1; color: Theme.glossClear }
                }
            }
            Rectangle {
                x: 16; y: 16; width: 34; height: 34; radius: 17
                color: Theme.accent; opacity: s.shape
            }
            Column {
                x: 62; y: 20; spacing: 8; opacity: s.shape
                Rectangle { width: 110 * s.shape; height: 9; radius: 4; color: Theme.ink }
                Rectangle { width: 80 * s.shape; height: 7; radius: 3; color: Theme.muted }
                Rectangle { width: 94 * s.shape; height: 7; radius: 3; color: Theme.muted }
            }
        }
        // Dimensions.
        Text {
            anchors.horizontalCenter: piece.horizontalCenter
            anchors.top: piece.bottom; anchors.topMargin: 10
            text: "3.5 in"; color: Theme.ink; opacity: s.shape
            font.pixelSize: Theme.smallSize
        }
        Text {
            anchors.verticalCenter: piece.verticalCenter
            anchors.right: piece.left; anchors.rightMargin: 10
            text: "2 in"; color: Theme.ink; opacity: s.shape
            font.pixelSize: Theme.smallSize
        }
        Text {
            anchors.horizontalCenter: piece.horizontalCenter
            y: piece.y + piece.height + 44
            text: "14 pt Gloss Cover"; color: Theme.ink; opacity: s.picked
            font.pixelSize: Theme.bodySize; font.bold: true
        }
        // Done.
        Rectangle {
            x: piece.x + piece.width - 20; y: piece.y - 20
            width: 44; height: 44; radius: 22
            color: Theme.slideDone
            scale: s.done
            Text { anchors.centerIn: parent; text: "✓"; color: Theme.paper; font.pixelSize: 26; font.bold: true }
        }
    }
}
