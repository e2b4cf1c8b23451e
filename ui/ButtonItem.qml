pragma ComponentBehavior: Bound
import QtQuick

// A button: a rounded plate with a label, at least a touch target high.
ControlItem {
    id: button
    property string label: control && control.text.length > 0 ? control.text : ""
    property color plate: Theme.panel
    property color ink: Theme.ink
    property int fontSize: Theme.bodySize
    implicitWidth: Math.max(Theme.touchTarget, caption.implicitWidth + 32)
    implicitHeight: Theme.touchTarget

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: button.pressed ? Qt.darker(button.plate, 1.15) : button.plate
    }
    Text {
        id: caption
        anchors.centerIn: parent
        text: button.label
        color: button.ink
        font.pixelSize: button.fontSize
        font.bold: true
    }
}
