pragma ComponentBehavior: Bound
import QtQuick
// Qualified: QtQuick has a Screen of its own.
import Brellow.Ui as Ui

// Shows one screen: its artwork bound to it, and above it its pop-ups in the order they came.
// A screen of the stack covers the screens below it: a touch that lands on no element of its own
// (a label, a gap between the controls, an empty part of a card) ends here, so only the top
// screen ever takes touches. Its pop-ups are drawn inside it and need no cover of their own.
Item {
    id: view
    required property Ui.Screen screen
    property bool coversBelow: true

    MouseArea {
        objectName: "screenCover"
        anchors.fill: parent
        enabled: view.coversBelow
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }
    Loader {
        anchors.fill: parent
        Component.onCompleted: setSource(view.screen.view, { screen: view.screen })
    }
    Repeater {
        model: view.screen ? view.screen.popups : []
        delegate: Loader {
            required property Ui.Screen modelData
            anchors.fill: parent
            Component.onCompleted: setSource(Qt.resolvedUrl("ScreenView.qml"),
                                             { screen: modelData, coversBelow: false })
        }
    }
}
