pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// The band along the top of a screen: the logo slot at the left (the screen's badge control
// drawing the brand logo badge, and over it the broker's own logo when the slot holds one), the
// screen's title with an optional line under it, and an optional note at the right or beside the
// title. A screen's own extras (a button) go in as children, placed in the bar.
Item {
    id: bar
    // The screen's badge control (`BRlogo`), where the screen placed it.
    required property Control badgeControl
    // The badge the control draws; none draws the brand artwork alone.
    property LogoBadge badge: null
    // The custom-logo slot of the screen, when it has one.
    property CustomLogoSlot logoSlot: null
    property string title
    property string subtitle
    property string note
    property bool noteBesideTitle: false
    property real titleX: Theme.titleX
    width: 1024
    height: Theme.titleBarHeight

    Rectangle {
        width: parent.width
        height: parent.height
        color: Theme.titleBar
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 3; color: Theme.accent }
    }
    ControlItem {
        control: bar.badgeControl
        x: control.x; y: control.y; width: control.width; height: control.height
        LogoBadgeView { anchors.fill: parent; badge: bar.badge }
    }
    ImageItem {
        objectName: "customLogo"
        x: bar.logoSlot ? bar.logoSlot.x : 0
        y: bar.logoSlot ? bar.logoSlot.y : 0
        width: bar.logoSlot ? bar.logoSlot.width : 0
        height: bar.logoSlot ? bar.logoSlot.height : 0
        visible: bar.logoSlot ? bar.logoSlot.filled : false
        image: bar.logoSlot ? bar.logoSlot.image : null
    }
    // The title alone sits in the middle of the band; with a line under it, both sit below a
    // small gap.
    Text {
        id: titleText
        x: bar.titleX
        y: bar.subtitle.length > 0 ? 16 : 0
        height: bar.subtitle.length > 0 ? implicitHeight : bar.height - 3
        verticalAlignment: Text.AlignVCenter
        text: bar.title
        color: Theme.paper
        font.pixelSize: Theme.titleSize
        font.bold: true
    }
    Text {
        visible: bar.subtitle.length > 0
        x: bar.titleX
        y: titleText.y + titleText.height + 2
        text: bar.subtitle
        color: Theme.panel
        opacity: 0.85
        font.pixelSize: Theme.smallSize + 1
    }
    Text {
        visible: bar.note.length > 0
        x: bar.noteBesideTitle ? bar.titleX + titleText.implicitWidth + 24 : bar.width - 40 - width
        height: bar.height - 3
        verticalAlignment: Text.AlignVCenter
        text: bar.note
        color: Theme.panel
        opacity: 0.8
        font.pixelSize: Theme.bodySize
    }
}
