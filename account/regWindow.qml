pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// The sign-in dialog's backdrop: the opener dimmed beneath it, taking every touch so nothing on
// the screen is hit. The three slides draw themselves above it, each at its place.
Item {
    id: dialog
    required property Screen screen
    width: 1024
    height: 768

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.6
        MouseArea { anchors.fill: parent }
    }
}
