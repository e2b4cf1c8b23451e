pragma ComponentBehavior: Bound
import QtQuick
// Qualified: QtQuick has a Screen of its own.
import Brellow.Ui as Ui

// The background clip behind a screen's controls: a deep backdrop, on the start screen with a
// faint press-sheet grid. Its element `bkgrnd` takes the taps that land between the controls; the
// screen then ends text entry.
Item {
    id: background
    required property Ui.Screen screen
    // Crop marks and a fine grid, the way a press sheet looks before anything is laid on it.
    property bool sheetGrid: false
    objectName: "brellowBackground"
    width: 1024
    height: 768

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.gradientTop }
            GradientStop { position: 1; color: Theme.backdrop }
        }
    }
    Repeater {
        model: background.sheetGrid ? 16 : 0
        Rectangle {
            required property int index
            x: 64 * index; y: 0
            width: 1; height: background.height
            color: Theme.sheetGrid; opacity: 0.025
        }
    }
    Repeater {
        model: background.sheetGrid ? 12 : 0
        Rectangle {
            required property int index
            x: 0; y: 64 * index
            width: background.width; height: 1
            color: Theme.sheetGrid; opacity: 0.025
        }
    }
    ControlItem {
        control: background.screen.control("bkgrnd")
        anchors.fill: parent
    }
}
