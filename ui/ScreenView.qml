pragma ComponentBehavior: Bound
import QtQuick
// Qualified: QtQuick has a Screen of its own.
import Brellow.Ui as Ui

// Shows one screen: its artwork bound to it, and above it its pop-ups in the order they came.
Item {
    id: view
    required property Ui.Screen screen

    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource(view.screen.view, { screen: view.screen })
    }
    Repeater {
        model: view.screen ? view.screen.popups : []
        delegate: Loader {
            required property Ui.Screen modelData
            anchors.fill: parent
            Component.onCompleted: setSource(Qt.resolvedUrl("ScreenView.qml"), { screen: modelData })
        }
    }
}
