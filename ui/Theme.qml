pragma Singleton
import QtQuick

// Colours and sizes of every screen by the role they play, in stage units (the stage is
// 1024 x 768). Views take their colours from here only.
QtObject {
    // The stage and its text.
    readonly property color backdrop: "#2a2a2a"
    readonly property color gradientTop: "#343333"
    readonly property color sheetGrid: "#ffffff"
    readonly property color panel: "#d9d7d7"
    readonly property color ink: "#2a2a2a"
    readonly property color paper: "#ffffff"
    readonly property color accent: "#e0592a"
    readonly property color muted: "#8a8888"
    // Behind a pop-up: the screen underneath, dimmed.
    readonly property color scrim: "#000000"

    // The title bar.
    readonly property color titleBar: "#1f1f1f"
    readonly property color titleButton: "#3a3939"

    // Plates and fields on paper.
    readonly property color fieldFill: "#f4f3f3"
    readonly property color pressedFill: "#ecebeb"
    readonly property color chosenFill: "#fff3ee"
    readonly property color plateLight: "#efeeee"
    readonly property color plateSubtle: "#f1efef"
    readonly property color disabledPlate: "#e4e2e2"
    readonly property color disabledInk: "#a9a7a7"
    readonly property color outline: "#c9c7c7"
    readonly property color outlineSoft: "#c4c2c2"
    readonly property color outlineDrawn: "#b9b7b7"
    readonly property color indicatorRing: "#b3b1b1"
    readonly property color track: "#cfcdcd"
    readonly property color rule: "#dddbdb"
    readonly property color ruleStrong: "#bdbbbb"

    // Plates and tables on the dark stage.
    readonly property color darkPlate: "#3b3a3a"
    readonly property color darkButton: "#4a4848"
    readonly property color darkRule: "#4a4a4a"
    readonly property color tablePlate: "#333232"
    readonly property color tableBorder: "#444343"
    readonly property color rowSelected: Qt.rgba(0.878, 0.349, 0.165, 0.16)

    // What went wrong: on paper, and on the dark stage.
    readonly property color errorText: "#b3261e"
    readonly property color errorFill: "#fbe9e7"
    readonly property color errorOnDark: "#ffb199"
    // What went through or is under way (a save): on paper, and on the dark stage.
    readonly property color doneText: "#2e7d4f"
    readonly property color doneOnDark: "#9fd9b3"

    // The press-sheet drawing of the job details.
    readonly property color drawingPanel: "#efeded"
    readonly property color sheetShadow: "#cfcccc"
    readonly property color sheetEdge: "#9a9898"
    readonly property color marginLine: "#8f8d8d"
    readonly property color pieceFill: "#fdf3ee"
    readonly property color bleed: "#f3b79d"
    readonly property color pieceBlock: "#f6c9b6"

    // Process inks, for the colour swatches.
    readonly property color inkCyan: "#00a0e0"
    readonly property color inkMagenta: "#e0007a"
    readonly property color inkYellow: "#f5d100"
    readonly property color inkBlack: "#1a1a1a"

    // The walk-through slides' own palette.
    readonly property color slideStage: "#f1f0f0"
    readonly property color slideSheet: "#e8e6e6"
    readonly property color slidePile: "#f7f6f6"
    readonly property color slideTint: "#f4d7cb"
    readonly property color slideTintStrong: "#efc4b2"
    readonly property color slideDone: "#3a9a5b"
    readonly property color glossClear: "#00ffffff"
    readonly property color glossShine: "#aaffffff"
    readonly property color glossStrong: "#55e0592a"
    readonly property color glossMedium: "#33e0592a"
    readonly property color glossFaint: "#22e0592a"

    readonly property int touchTarget: 44
    // The foot row along the bottom of a screen: Back at its left edge, in one size and one place
    // on every screen, a screen's own last step (Save, Next, Start Over) at its right edge.
    readonly property int footY: 696
    readonly property int footHeight: 56
    readonly property int footMargin: 40
    readonly property int backWidth: 180
    readonly property int titleBarHeight: 96
    readonly property int titleX: 196
    readonly property int titleSize: 34
    readonly property int headingSize: 24
    readonly property int bodySize: 18
    readonly property int smallSize: 14
}
