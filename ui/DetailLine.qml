pragma ComponentBehavior: Bound
import QtQuick

// One line of a job's details, bound to its text field: its placeholder drawn faint and slanted
// while the field is empty, the quoted price in bold.
ControlItem {
    id: line
    property bool strong: false
    property string placeholder
    readonly property string shown: control ? control.text : ""
    // Lines the text may wrap to before it is cut (a long stock name takes two).
    property int lines: 1
    width: 380
    height: Math.max(30, lineText.implicitHeight + 8)
    Text {
        id: lineText
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        wrapMode: line.lines > 1 ? Text.Wrap : Text.NoWrap
        maximumLineCount: line.lines
        elide: Text.ElideRight
        text: line.shown.length > 0 ? line.shown : line.placeholder
        color: line.shown.length > 0 ? Theme.ink : Theme.muted
        font.pixelSize: line.strong ? Theme.bodySize + 2 : Theme.bodySize - 1
        font.bold: line.strong
        font.italic: line.shown.length === 0
    }
}
