pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// The brand mark: a press sheet with a folded corner and four pieces laid out on it, beside the
// name. Drawn in the 147 x 84 logo slot.
Item {
    id: logo
    width: 147
    height: 84
    property color ink: Theme.paper
    property color mark: Theme.accent

    Shape {
        id: sheet
        width: 56
        height: 70
        anchors.verticalCenter: parent.verticalCenter
        x: 4
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            fillColor: logo.ink
            strokeColor: "transparent"
            startX: 0; startY: 0
            PathLine { x: 40; y: 0 }
            PathLine { x: 56; y: 16 }
            PathLine { x: 56; y: 70 }
            PathLine { x: 0; y: 70 }
            PathLine { x: 0; y: 0 }
        }
        ShapePath {
            fillColor: logo.mark
            strokeColor: "transparent"
            startX: 40; startY: 0
            PathLine { x: 40; y: 16 }
            PathLine { x: 56; y: 16 }
            PathLine { x: 40; y: 0 }
        }
        Repeater {
            model: 4
            Rectangle {
                required property int index
                x: 7 + (index % 2) * 23
                y: 22 + Math.floor(index / 2) * 23
                width: 19
                height: 19
                radius: 2
                color: logo.mark
            }
        }
    }
    Column {
        anchors.left: sheet.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: -4
        Text { text: "Brellow"; color: logo.ink; font.pixelSize: 24; font.bold: true }
        Text { text: "Fennix"; color: logo.mark; font.pixelSize: 24; font.bold: true }
    }
}
