import QtQuick
import Brellow.Ui

// The artwork of a screen whose own drawing is still to come: its name and its back control.
Rectangle {
    id: page
    required property var screen
    property string backName: screen.controlNames().find(n => n.endsWith("Back")) || ""
    color: Theme.backdrop

    LogoBadgeView { x: 18; y: 3; badge: null }
    Text {
        anchors.centerIn: parent
        text: page.screen.className
        color: Theme.panel
        font.pixelSize: Theme.titleSize
    }
    ButtonItem {
        x: 860; y: 690; width: 140
        control: page.backName.length > 0 ? page.screen.control(page.backName) : null
        label: "Back"
    }
}
