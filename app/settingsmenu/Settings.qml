import QtQuick
import Brellow.Ui

Rectangle {
    id: root
    required property var screen
    width: 1024
    height: 768
    color: Theme.backdrop

    ButtonItem {
        control: root.screen.control("SettingsBack")
        x: 24; y: 680; width: 160; height: 56
        label: "Back"
    }
}
