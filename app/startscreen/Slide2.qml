pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// Slide 2: the pieces laid out on the press sheet, one by one, then the sheets counted for the
// quantity. Finished at frame 335.
SlideBase {
    id: s
    readonly property int columns: 3
    readonly property int rows: 7
    readonly property int pieces: columns * rows
    readonly property real unit: 18           // stage units per inch
    readonly property int firstLanding: 24
    readonly property int landingGap: 10
    readonly property int flight: 14
    // How many pieces are on the sheet by now.
    readonly property int placed: {
        let n = 0
        for (let i = 0; i < pieces; ++i)
            if (frame >= firstLanding + i * landingGap + flight)
                ++n
        return n
    }

    // The press sheet, 12 x 18 in.
    Rectangle {
        id: sheet
        x: 60; y: 38
        width: 12 * s.unit; height: 18 * s.unit
        color: Theme.paper
        border.color: Theme.outlineDrawn; border.width: 1.5
        opacity: s.ease(1, 18)
        // The gripper margin the press needs.
        Rectangle {
            x: 0; y: sheet.height - 0.5 * s.unit; width: sheet.width; height: 0.5 * s.unit
            color: Theme.slideSheet
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.bottom; anchors.topMargin: 6
            text: "Press sheet 12 × 18 in"; color: Theme.muted; font.pixelSize: Theme.smallSize
        }
    }

    // Each piece flies in from the job card on the right to its place on the sheet.
    Repeater {
        model: s.pieces
        Rectangle {
            required property int index
            readonly property real t: s.ease(s.firstLanding + index * s.landingGap,
                                            s.firstLanding + index * s.landingGap + s.flight)
            readonly property real homeX: sheet.x + 0.5 * s.unit + (index % s.columns) * 3.6 * s.unit
            readonly property real homeY: sheet.y + 0.9 * s.unit + Math.floor(index / s.columns) * 2.3 * s.unit
            x: 500 + (homeX - 500) * t
            y: 150 + (homeY - 150) * t
            width: 3.5 * s.unit; height: 2 * s.unit
            radius: 2
            color: Theme.accent
            opacity: s.frame >= s.firstLanding + index * s.landingGap ? 0.35 + 0.65 * t : 0
            Rectangle { x: 5; y: 6; width: 10; height: 10; radius: 5; color: Theme.paper; opacity: 0.9 }
            Rectangle { x: 20; y: 8; width: 30; height: 4; radius: 2; color: Theme.paper; opacity: 0.9 }
            Rectangle { x: 20; y: 16; width: 22; height: 3; radius: 1.5; color: Theme.paper; opacity: 0.7 }
        }
    }

    // The count.
    Column {
        x: 400; y: 60; spacing: 6
        Text { text: "Pieces on a sheet"; color: Theme.ink; font.pixelSize: Theme.bodySize }
        Text {
            text: s.placed + " up"
            color: Theme.ink
            font.pixelSize: 64; font.bold: true
        }
        Item { width: 1; height: 24 }
        Text {
            text: "1,000 pieces ÷ 21 a sheet"
            color: Theme.ink; opacity: s.ease(250, 272)
            font.pixelSize: Theme.bodySize
        }
        Row {
            spacing: 18
            opacity: s.ease(262, 290)
            // A pile of printed sheets.
            Item {
                width: 80; height: 70
                Repeater {
                    model: Math.round(8 * s.ease(270, 316))
                    Rectangle {
                        required property int index
                        x: 0; y: 60 - index * 7
                        width: 72; height: 10; radius: 2
                        color: index % 2 === 0 ? Theme.paper : Theme.slideTint
                        border.color: Theme.outlineDrawn; border.width: 1
                    }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Math.round(48 * s.ease(270, 316)) + " sheets"
                color: Theme.accent
                font.pixelSize: 44; font.bold: true
            }
        }
    }
}
