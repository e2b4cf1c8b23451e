import QtQuick
import QtQuick.Window
import Brellow.Ui

// The app's window: a 1024 x 768 landscape stage, scaled to fit whatever window it gets.
Window {
    id: window
    width: 1024
    height: 768
    visible: true
    title: "Brellow Fennix"
    color: Theme.backdrop

    Item {
        id: stage
        objectName: "stage"
        width: 1024
        height: 768
        anchors.centerIn: parent
        scale: Math.min(window.width / width, window.height / height)
        clip: true

        LoadingStage {
            objectName: "loadingStage"
            anchors.fill: parent
        }
    }
}
