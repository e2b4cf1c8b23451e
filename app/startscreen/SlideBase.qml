pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// A walk-through slide: a clip drawn entirely from its frame number, so the picture at any frame
// is the same every time. The helpers give 0 before `from`, 1 from `to` on, and in between a
// straight (lin) or an eased-out (ease) rise.
ControlItem {
    id: slide
    readonly property int frame: control ? control.frame : 1
    width: 800
    height: 400

    function lin(from, to) {
        return Math.max(0, Math.min(1, (frame - from) / (to - from)))
    }
    function ease(from, to) {
        return 1 - Math.pow(1 - lin(from, to), 5)
    }
    // The first n characters of text, n growing from `from` to `to`: typing.
    function typed(text, from, to) {
        return text.substring(0, Math.round(lin(from, to) * text.length))
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.slideStage
    }
}
