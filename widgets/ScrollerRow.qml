pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Widgets

// One stock on the drum: centred on its place below the centre line, faded to its opacity and
// squeezed vertically to its height. Bound to the row, so it follows every frame of a glide and
// every move of a drag.
Item {
    id: rowItem
    required property ScrollerText row
    // Where the drum's centre line lies in the parent.
    property real centreY: 0
    readonly property real fullHeight: 57.3

    objectName: row.key
    y: centreY + row.y - fullHeight / 2
    height: fullHeight
    opacity: row.opacity
    visible: row.opacity > 0

    transform: Scale {
        origin.y: rowItem.fullHeight / 2
        yScale: rowItem.row.height / rowItem.fullHeight
    }

    Text {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        text: rowItem.row.myText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: Theme.ink
        font.pixelSize: 34
    }
}
