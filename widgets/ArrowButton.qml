pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Brellow.Ui

// An arrow of the picker: a plate with a chevron pointing the way the drum turns. While locked
// after a press it is drawn faint.
ControlItem {
    id: arrow
    property bool pointsUp: true
    implicitWidth: 144
    implicitHeight: 96

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: arrow.pressed ? Qt.darker(Theme.panel, 1.15) : Theme.panel
        opacity: arrow.control && arrow.control.takesTouches ? 1 : 0.45

        Shape {
            width: 44
            height: 24
            anchors.centerIn: parent
            rotation: arrow.pointsUp ? 0 : 180
            ShapePath {
                strokeColor: Theme.ink
                strokeWidth: 6
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: 4; startY: 20
                PathLine { x: 22; y: 4 }
                PathLine { x: 40; y: 20 }
            }
        }
    }
}
