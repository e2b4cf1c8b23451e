pragma ComponentBehavior: Bound
import QtQuick
// Qualified: QtQuick has a Screen of its own.
import Brellow.Ui as Ui

// The artwork of a screen whose own drawing is still to come: its name and its back control.
Rectangle {
    id: page
    required property Ui.Screen screen
    property string backName: {
        for (const name of page.screen.controlNames())
            if (name.endsWith("Back"))
                return name
        return ""
    }
    color: Theme.backdrop

    LogoBadgeView { x: 18; y: 3; badge: null }
    Text {
        anchors.centerIn: parent
        text: page.screen.className
        color: Theme.panel
        font.pixelSize: Theme.titleSize
    }
    BackButton { control: page.backName.length > 0 ? page.screen.control(page.backName) : null }
}
