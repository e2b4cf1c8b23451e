pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// A placed element bound to its control: it shows the control's opacity and visibility, takes
// touches only while the control does, and forwards them to the screen. A release counts only
// over the element, a click is a press and release on it.
Item {
    id: item
    required property Control control
    property alias pressed: touch.pressed
    objectName: control ? control.name : ""
    opacity: control ? control.opacity : 1
    visible: control ? control.visible && control.opacity > 0 : true

    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: item.control ? item.control.takesTouches : false
        onPressed: item.control.press()
        onReleased: if (containsMouse) item.control.release()
        onClicked: item.control.click()
        onPositionChanged: (mouse) => item.control.moveTo(mouse.x, mouse.y)
    }
}
