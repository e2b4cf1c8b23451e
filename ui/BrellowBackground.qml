import QtQuick
import Brellow.Ui

// The background clip behind a screen's controls: a deep backdrop with a faint press-sheet grid.
// Its element `bkgrnd` takes the taps that land between the controls; the screen then ends text
// entry.
Item {
    id: background
    required property var screen
    objectName: "brellowBackground"
    width: 1024
    height: 768

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#343333" }
            GradientStop { position: 1; color: Theme.backdrop }
        }
    }
    // Crop marks and a fine grid, the way a press sheet looks before anything is laid on it.
    Repeater {
        model: 16
        Rectangle {
            required property int index
            x: 64 * index; y: 0
            width: 1; height: background.height
            color: "#ffffff"; opacity: 0.025
        }
    }
    Repeater {
        model: 12
        Rectangle {
            required property int index
            x: 0; y: 64 * index
            width: background.width; height: 1
            color: "#ffffff"; opacity: 0.025
        }
    }
    ControlItem {
        control: background.screen.control("bkgrnd")
        anchors.fill: parent
    }
}
