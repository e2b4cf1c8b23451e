pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.History

// The broker's quotes: one card per quote (its number and the customer's address) in a band
// between the heading (`topper`) and the foot (`bottom`). The list's position is the screen's:
// the view only follows it, making cards for what it shows and a little beyond.
Rectangle {
    id: page
    required property YourQuotes screen
    readonly property Control listControl: screen.control("quoteBtns")
    // The band the cards show in, in stage units.
    readonly property real viewTop: 242
    readonly property real viewBottom: 672
    width: 1024
    height: 768
    color: Theme.backdrop

    ListView {
        id: listing
        objectName: "quoteListing"
        x: 112
        y: page.viewTop
        width: 800
        height: page.viewBottom - page.viewTop
        interactive: false
        clip: true
        cacheBuffer: 200
        visible: page.screen.control("firstBox").visible
        model: page.screen.entries
        function follow() { contentY = page.viewTop - page.listControl.y }
        onCountChanged: follow()
        Component.onCompleted: follow()
        Connections {
            target: page.listControl
            function onGeometryChanged() { listing.follow() }
        }
        delegate: Item {
            id: entry
            required property int index
            required property string quoteNum
            required property string custEmail
            objectName: "quoteBtn"
            width: listing.width
            height: 100
            Rectangle {
                y: 8
                width: parent.width
                height: 84
                radius: 10
                color: Theme.paper
                Rectangle { width: 10; height: parent.height; radius: 10; color: Theme.accent }
                Text {
                    x: 36
                    width: 220
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    objectName: "quoteNum"
                    text: entry.quoteNum
                    elide: Text.ElideRight
                    color: Theme.ink
                    font.pixelSize: Theme.headingSize + 4
                    font.bold: true
                }
                Text {
                    x: 270
                    width: parent.width - 270 - 60
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    objectName: "custEmail"
                    text: entry.custEmail
                    elide: Text.ElideMiddle
                    color: Theme.ink
                    font.pixelSize: Theme.bodySize + 2
                }
                Text {
                    x: parent.width - 44
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: "›"
                    color: Theme.muted
                    font.pixelSize: Theme.titleSize
                }
            }
        }

        // Every touch on the list lands here, and a drag that wanders off it still belongs to it.
        MouseArea {
            id: touch
            // The finger's last stage height, for a touch the system takes away.
            property real lastY: 0
            objectName: "listTouch"
            anchors.fill: parent
            preventStealing: true
            function stageY(mouse) { return mapToItem(page, mouse.x, mouse.y).y }
            function entryAt(mouse) {
                if (mouse.y < 0 || mouse.y >= height || mouse.x < 0 || mouse.x >= width)
                    return -1
                return listing.indexAt(mouse.x, mouse.y + listing.contentY)
            }
            onPressed: (mouse) => { touch.lastY = stageY(mouse); page.screen.touchDown(touch.lastY) }
            onPositionChanged: (mouse) => { touch.lastY = stageY(mouse); page.screen.touchMove(touch.lastY) }
            onReleased: (mouse) => page.screen.touchUp(stageY(mouse), entryAt(mouse))
            onCanceled: page.screen.touchUp(touch.lastY, -1)
        }
    }

    // In the list's place when it shows no entries: the empty-list text for a listing that came
    // back empty, or what failed and a control to ask again.
    ControlItem {
        id: noQuotes
        control: page.screen.control("noQuotes")
        x: 112
        y: page.viewTop + 60
        width: 800
        height: emptyText.implicitHeight
        Text {
            id: emptyText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: noQuotes.control.text
            color: Theme.panel
            font.pixelSize: Theme.bodySize + 2
        }
    }
    ControlItem {
        id: loadFailed
        control: page.screen.control("loadFailed")
        x: 112
        y: page.viewTop + 48
        width: 800
        height: failedHeading.implicitHeight
        Text {
            id: failedHeading
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: loadFailed.control.text
            color: Theme.paper
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
    }
    ControlItem {
        id: failureReason
        control: page.screen.control("loadFailedReason")
        x: 112
        y: loadFailed.y + loadFailed.height + 16
        width: 800
        height: reasonText.implicitHeight
        Text {
            id: reasonText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: failureReason.control.text
            color: Theme.panel
            font.pixelSize: Theme.bodySize
        }
    }
    ButtonItem {
        control: page.screen.control("retryBtn")
        anchors.horizontalCenter: parent.horizontalCenter
        y: failureReason.y + failureReason.height + 28
        width: 240
        height: Theme.footHeight
        plate: Theme.accent
        ink: Theme.paper
    }

    ControlItem {
        control: page.screen.control("topper")
        width: page.width
        height: page.viewTop
        Rectangle { anchors.fill: parent; color: Theme.backdrop }
        Rectangle {
            width: parent.width
            height: Theme.titleBarHeight
            color: Theme.titleBar
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 3; color: Theme.accent }
            Text {
                x: 112
                height: parent.height - 3
                verticalAlignment: Text.AlignVCenter
                text: "My Quotes"
                color: Theme.paper
                font.pixelSize: Theme.titleSize
                font.bold: true
            }
        }
        Text {
            x: 112
            y: Theme.titleBarHeight + 28
            text: "Tap a quote to see it, send it again or order it."
            color: Theme.panel
            font.pixelSize: Theme.bodySize
        }
        Text {
            x: 148
            y: 196
            text: "Quote"
            color: Theme.panel
            font.pixelSize: Theme.smallSize + 2
            font.bold: true
        }
        Text {
            x: 382
            y: 196
            text: "Customer"
            color: Theme.panel
            font.pixelSize: Theme.smallSize + 2
            font.bold: true
        }
        Rectangle { x: 112; y: page.viewTop - 6; width: 800; height: 2; color: Theme.darkRule }
    }
    ControlItem {
        control: page.screen.control("bottom")
        y: page.viewBottom
        width: page.width
        height: page.height - page.viewBottom
        Rectangle { anchors.fill: parent; color: Theme.backdrop }
        Rectangle { x: 112; width: 800; height: 2; color: Theme.darkRule }
    }
    BackButton {
        control: page.screen.control("backBtn")
    }
}
