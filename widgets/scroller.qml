pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Widgets
import Brellow.Widgets

// The paper picker: a sheet at the foot of the stage with the drum of stocks, the highlight band
// on its centre line, the two arrows and Done. Below the sheet the screen is dimmed and takes no
// touches. The rows redraw from their model on every frame; touches on the drum go to the touch
// area, which hands the finger's height in stage units to the picker.
Item {
    id: popup
    required property Scroller screen
    readonly property var area: screen.area
    width: 1024
    height: 768

    // 0 while the sheet is below the stage, 1 at its resting place.
    readonly property real shown: Math.max(0, Math.min(1,
        (screen.hiddenY - screen.y) / (screen.hiddenY - screen.restingY)))

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.45 * popup.shown
        MouseArea { anchors.fill: parent }
    }

    Item {
        id: sheet
        x: (popup.width - width) / 2
        y: popup.screen.y
        width: popup.screen.panelWidth
        height: popup.screen.panelHeight

        Rectangle {
            anchors.fill: parent
            radius: 18
            color: Theme.paper
        }
        Rectangle {
            width: parent.width
            height: 18
            anchors.bottom: parent.bottom
            color: Theme.paper
        }

        ControlItem {
            control: popup.screen.control("bar1")
            width: sheet.width
            height: 72
            Rectangle { anchors.fill: parent; radius: 18; color: Theme.backdrop }
            Rectangle { width: parent.width; height: 18; anchors.bottom: parent.bottom; color: Theme.backdrop }
            Rectangle { width: parent.width; height: 4; anchors.bottom: parent.bottom; color: Theme.accent }
        }
        Text {
            x: 28
            height: 72
            verticalAlignment: Text.AlignVCenter
            text: "Paper Stock"
            color: Theme.paper
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        ButtonItem {
            control: popup.screen.control("doneBtn")
            x: sheet.width - width - 24
            y: 10
            width: 128
            height: 52
            plate: Theme.accent
            ink: Theme.paper
        }

        Rectangle {
            id: drum
            x: popup.screen.control("touchArea").x
            y: 88
            width: 640
            height: 448
            radius: 10
            color: Theme.fieldFill
            clip: true
            readonly property real centreY: popup.screen.centreLine - y

            Rectangle {
                width: parent.width
                height: 68
                y: drum.centreY - height / 2
                color: Theme.accent
                opacity: 0.12
            }
            Repeater {
                model: popup.area.rows
                delegate: ScrollerRow {
                    required property var modelData
                    row: modelData
                    centreY: drum.centreY
                    width: drum.width
                }
            }
        }
        ControlItem {
            control: popup.screen.control("bar2")
            x: drum.x
            y: popup.screen.centreLine - 34 - height / 2
            width: drum.width
            height: 2
            Rectangle { anchors.fill: parent; color: Theme.accent }
        }
        ControlItem {
            control: popup.screen.control("bar3")
            x: drum.x
            y: popup.screen.centreLine + 34 - height / 2
            width: drum.width
            height: 2
            Rectangle { anchors.fill: parent; color: Theme.accent }
        }

        ArrowButton {
            control: popup.screen.control("goLeft")
            pointsUp: true
            x: drum.x + drum.width + 48
            y: popup.screen.centreLine - 8 - height
            width: 144
            height: 96
        }
        ArrowButton {
            control: popup.screen.control("goRight")
            pointsUp: false
            x: drum.x + drum.width + 48
            y: popup.screen.centreLine + 8
            width: 144
            height: 96
        }

        // Over the rows and far beyond them: every touch on the list lands here, and a drag that
        // wanders off the drum still belongs to it.
        MouseArea {
            readonly property var control: popup.screen.control("touchArea")
            objectName: control.name
            x: control.x
            y: control.y
            width: control.width
            height: control.height
            enabled: control.takesTouches
            preventStealing: true
            function stageY(mouse) { return mapToItem(popup, mouse.x, mouse.y).y }
            onPressed: (mouse) => popup.screen.touchDown(stageY(mouse))
            onPositionChanged: (mouse) => popup.screen.touchMove(stageY(mouse))
            onReleased: popup.screen.touchUp()
            onCanceled: popup.screen.touchUp()
        }
    }
}
