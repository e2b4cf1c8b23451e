pragma Singleton
import QtQuick

// Colours and sizes of every screen, in stage units (the stage is 1024 x 768).
QtObject {
    readonly property color backdrop: "#2a2a2a"
    readonly property color panel: "#d9d7d7"
    readonly property color ink: "#2a2a2a"
    readonly property color paper: "#ffffff"
    readonly property color accent: "#e0592a"
    readonly property color muted: "#8a8888"

    readonly property int touchTarget: 44
    readonly property int titleSize: 34
    readonly property int headingSize: 24
    readonly property int bodySize: 18
    readonly property int smallSize: 14
}
