pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// One of the start screen's menu tiles: a large plate with a picture, a title and a line of help.
// The picture is the tile's children, drawn in the area `art`.
ControlItem {
    id: tile
    property string title
    property string caption
    property color plate: Theme.panel
    property color ink: Theme.ink
    property bool large: true
    default property alias art: picture.data

    Rectangle {
        id: plateRect
        anchors.fill: parent
        radius: 18
        color: tile.pressed ? Qt.darker(tile.plate, 1.12) : tile.plate
        border.color: Qt.rgba(1, 1, 1, 0.08)
        border.width: 1
        scale: tile.pressed ? 0.98 : 1
    }
    Item {
        id: picture
        x: tile.large ? (tile.width - width) / 2 : 28
        y: tile.large ? 34 : (tile.height - height) / 2
        width: tile.large ? 200 : 72
        height: tile.large ? 150 : 72
    }
    Column {
        x: tile.large ? 0 : picture.x + picture.width + 24
        width: tile.large ? tile.width : tile.width - x - 24
        anchors.bottom: tile.large ? parent.bottom : undefined
        anchors.bottomMargin: tile.large ? 34 : 0
        anchors.verticalCenter: tile.large ? undefined : parent.verticalCenter
        spacing: 6
        Text {
            width: parent.width
            horizontalAlignment: tile.large ? Text.AlignHCenter : Text.AlignLeft
            text: tile.title
            color: tile.ink
            font.pixelSize: Theme.titleSize
            font.bold: true
        }
        Text {
            width: parent.width
            horizontalAlignment: tile.large ? Text.AlignHCenter : Text.AlignLeft
            text: tile.caption
            color: tile.ink
            opacity: 0.7
            font.pixelSize: Theme.bodySize
            wrapMode: Text.WordWrap
        }
    }
}
