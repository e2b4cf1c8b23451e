pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// One slide of the sign-in dialog: a card at the slide's place (out of view and transparent
// while the slide is hidden) that takes the touches beneath its controls, with a heading.
ControlItem {
    id: slide
    property string heading
    property string note
    property int cardWidth: 560
    property int cardHeight: 520
    default property alias content: body.data
    width: 1024
    height: 768
    x: control ? control.x : 0
    y: control ? control.y : 0

    Rectangle {
        id: card
        width: slide.cardWidth
        height: slide.cardHeight
        anchors.centerIn: parent
        radius: 14
        color: Theme.paper

        Rectangle { width: parent.width; height: 10; radius: 14; color: Theme.accent }
        Rectangle { y: 5; width: parent.width; height: 5; color: Theme.accent }

        Text {
            id: title
            x: 40
            y: 34
            text: slide.heading
            color: Theme.ink
            font.pixelSize: Theme.headingSize + 4
            font.bold: true
        }
        Text {
            id: line
            x: 40
            anchors.top: title.bottom
            anchors.topMargin: 6
            width: card.width - 80
            text: slide.note
            wrapMode: Text.Wrap
            color: Theme.muted
            font.pixelSize: Theme.bodySize - 2
        }
        Item {
            id: body
            x: 40
            anchors.top: line.bottom
            anchors.topMargin: 18
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 32
            width: card.width - 80
        }
    }
}
