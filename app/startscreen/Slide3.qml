pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// Slide 3: quantity and finishing. The quantity is typed and the pile grows, then a gloss coating
// is switched on and sweeps over the piece, then variable data numbers the pieces. Finished at
// frame 390.
SlideBase {
    id: s
    readonly property real pile: ease(12, 70)
    readonly property real gloss: ease(96, 110)
    readonly property real sweep: lin(110, 170)
    readonly property real numbering: ease(196, 210)
    readonly property real counting: lin(214, 320)
    readonly property real summary: ease(336, 364)

    component Option: Item {
        id: option
        property string label
        property real on: 0
        width: 300; height: 52
        Rectangle {
            anchors.fill: parent; radius: 8
            color: Theme.paper
            border.color: option.on > 0.5 ? Theme.accent : Theme.outline; border.width: 2
        }
        Rectangle {
            x: 14; anchors.verticalCenter: parent.verticalCenter
            width: 26; height: 26; radius: 5
            color: option.on > 0.5 ? Theme.accent : Theme.paper
            border.color: option.on > 0.5 ? Theme.accent : Theme.muted; border.width: 2
            Text {
                anchors.centerIn: parent; text: "✓"; color: Theme.paper
                font.pixelSize: 18; font.bold: true
                scale: option.on
            }
        }
        Text {
            x: 54; anchors.verticalCenter: parent.verticalCenter
            text: option.label; color: Theme.ink; font.pixelSize: Theme.bodySize
        }
    }

    Column {
        x: 40; y: 40; spacing: 10
        Text { text: "Quantity"; color: Theme.ink; font.pixelSize: Theme.bodySize; font.bold: true }
        Rectangle {
            width: 300; height: 52; radius: 8
            color: Theme.paper
            border.color: s.frame >= 8 && s.frame < 80 ? Theme.accent : Theme.outline; border.width: 2
            Text {
                x: 16; anchors.verticalCenter: parent.verticalCenter
                text: s.typed("1000", 8, 40)
                color: Theme.ink; font.pixelSize: Theme.headingSize
            }
        }
        Item { width: 1; height: 16 }
        Text { text: "Finishing"; color: Theme.ink; font.pixelSize: Theme.bodySize; font.bold: true }
        Option { label: "Gloss coating"; on: s.gloss }
        Option { label: "Variable data"; on: s.numbering }
        Option { label: "Folding"; on: 0 }
    }

    // The pile of pieces, the top one showing its finish.
    Item {
        x: 420; y: 40; width: 340; height: 320
        Repeater {
            model: Math.round(14 * s.pile)
            Rectangle {
                required property int index
                x: 50 + (index % 3) - 1; y: 170 - index * 5
                width: 240; height: 136; radius: 6
                color: Theme.slidePile; border.color: Theme.outlineSoft; border.width: 1
            }
        }
        Rectangle {
            id: top
            x: 50; y: 170 - 14 * 5 * s.pile
            width: 240; height: 136; radius: 6
            color: Theme.paper; border.color: Theme.outlineDrawn; border.width: 1.5
            clip: true
            Rectangle { x: 16; y: 16; width: 34; height: 34; radius: 17; color: Theme.accent }
            Column {
                x: 62; y: 20; spacing: 8
                Rectangle { width: 110; height: 9; radius: 4; color: Theme.ink }
                Rectangle { width: 80; height: 7; radius: 3; color: Theme.muted }
            }
            // The pieces' own numbers, counting through the run.
            Text {
                x: 16; y: 96
                opacity: s.numbering
                text: "No. " + String(1 + Math.round(999 * s.counting)).padStart(4, "0")
                color: Theme.ink; font.pixelSize: Theme.bodySize; font.bold: true; font.family: "monospace"
            }
            // The coating's shine: a band sweeps across once, then the piece keeps a soft sheen.
            Rectangle {
                width: 60; height: 260; rotation: 25
                x: -90 + 420 * s.sweep; y: -60
                visible: s.sweep > 0 && s.sweep < 1
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.glossClear }
                    GradientStop { position: 0.5; color: Theme.glossShine }
                    GradientStop { position: 1; color: Theme.glossClear }
                }
            }
            Rectangle {
                anchors.fill: parent
                opacity: s.gloss * 0.5
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.glossMedium }
                    GradientStop { position: 0.5; color: Theme.glossClear }
                    GradientStop { position: 1; color: Theme.glossFaint }
                }
            }
        }
        Text {
            anchors.horizontalCenter: top.horizontalCenter
            y: 314
            text: Math.round(1000 * s.pile).toLocaleString(Qt.locale("en_US"), "f", 0) + " pieces"
            color: Theme.ink; font.pixelSize: Theme.headingSize; font.bold: true
        }
    }

    // What the job now is.
    Row {
        x: 470; y: 30; spacing: 8
        opacity: s.summary
        Repeater {
            model: ["1,000", "Gloss", "Numbered"]
            Rectangle {
                id: chipPlate
                required property string modelData
                width: chip.implicitWidth + 24; height: 32; radius: 16
                color: Theme.ink
                Text {
                    id: chip
                    anchors.centerIn: parent; text: chipPlate.modelData; color: Theme.paper
                    font.pixelSize: Theme.smallSize; font.bold: true
                }
            }
        }
    }
}
