pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Brellow.Ui

// The app's window: a 1024 x 768 landscape stage, scaled to fit whatever window it gets, showing
// the screens of the run bottom to top and above them the overlays (message panels, notices). Its
// photo chooser is the desktop's photo library, where the app hands it one (`photos`).
Window {
    id: window
    required property var root
    property var photos: null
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

        Repeater {
            model: window.root.stack.screens
            delegate: ScreenView {
                required property var modelData
                width: stage.width
                height: stage.height
                screen: modelData
            }
        }
        Repeater {
            model: window.root.stack.overlays
            delegate: Loader {
                required property var modelData
                width: stage.width
                height: stage.height
                // Screens (the notice window) have a class name; message panels do not.
                Component.onCompleted: {
                    if (modelData.className !== undefined)
                        setSource("qrc:/Brellow/Ui/ScreenView.qml", { screen: modelData })
                    else
                        setSource("PanelView.qml", { panel: modelData })
                }
            }
        }
    }

    // The photo library's chooser, where the app hands the window one.
    Loader {
        Component.onCompleted: if (window.photos) setSource("PhotoChooser.qml", { photos: window.photos })
    }
}
