pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Settings

// The paper stock catalogue: the stocks as a scrolling list of rows (name, sheet size and cost),
// the add button in the title bar, Back at the foot. A row forwards its press to the screen with
// its index, then its release and click; the screen tells a tap from a long press.
Rectangle {
    id: page
    required property PaperStocks1 screen
    readonly property Control listControl: screen.control("paperStocks")
    readonly property int rowHeight: 56
    width: 1024
    height: 768
    color: Theme.backdrop

    // Title bar with the logo badge (or the custom logo in its slot) and the add button.
    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        badge: page.screen.badge
        logoSlot: page.screen.logoSlot
        title: "Paper Stocks"
        titleX: 212
    }
    ButtonItem {
        control: page.screen.control("paperAddBtn")
        x: 796; y: 18; width: 180; height: 60
        label: "+  Add Stock"
        plate: Theme.accent
        ink: Theme.paper
    }

    Text {
        x: 48; y: 112
        text: "Tap a stock to edit it, hold to delete it"
        color: Theme.panel
        font.pixelSize: Theme.bodySize
    }
    Text {
        anchors.right: card.right
        y: 114
        text: page.screen.rows.length === 1 ? "1 stock" : page.screen.rows.length + " stocks"
        color: Theme.muted
        font.pixelSize: Theme.smallSize + 1
    }

    Rectangle {
        id: card
        x: 48; y: 146; width: 928; height: 516
        radius: 12
        color: Theme.paper
        clip: true

        // The list element: a press below the last row selects nothing.
        Item {
            id: listArea
            objectName: "paperStocks"
            anchors.fill: parent
            anchors.margins: 6
            opacity: page.listControl.opacity
            visible: page.listControl.visible && page.listControl.opacity > 0

            MouseArea {
                anchors.fill: parent
                enabled: page.listControl.takesTouches
                onPressed: page.screen.pressRow(-1)
                onReleased: if (containsMouse) page.listControl.release()
                onClicked: page.listControl.click()
            }

            ListView {
                id: list
                width: parent.width
                height: Math.min(page.screen.rows.length * page.rowHeight, parent.height)
                clip: true
                interactive: page.listControl.takesTouches && contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                model: page.screen.rows

                delegate: Item {
                    id: row
                    required property int index
                    required property string modelData
                    readonly property bool selected: row.index === page.screen.selectedRow
                    objectName: "paperStockRow" + row.index
                    width: list.width
                    height: page.rowHeight

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 8
                        color: row.selected ? Theme.rowSelected
                                            : touch.pressed ? Qt.darker(Theme.paper, 1.06) : "transparent"
                    }
                    Rectangle {
                        x: 16; width: parent.width - 32; height: 1
                        anchors.bottom: parent.bottom
                        color: Theme.panel
                        visible: row.index < page.screen.rows.length - 1
                    }
                    Text {
                        x: 20
                        width: parent.width - detail.width - 60
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData
                        elide: Text.ElideRight
                        color: Theme.ink
                        font.pixelSize: Theme.bodySize + 1
                        font.bold: true
                    }
                    Text {
                        id: detail
                        anchors.right: parent.right
                        anchors.rightMargin: 20
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.screen.rowDetails[row.index] || ""
                        color: Theme.muted
                        font.pixelSize: Theme.bodySize - 1
                    }
                    MouseArea {
                        id: touch
                        anchors.fill: parent
                        enabled: page.listControl.takesTouches
                        onPressed: page.screen.pressRow(row.index)
                        onReleased: if (containsMouse) page.listControl.release()
                        onClicked: page.listControl.click()
                        onCanceled: page.screen.cancelPress()
                    }
                }
            }
        }

        // A list taller than the card shows where it stands and that more lies below: a thumb
        // on a track at the card's right edge, as long as the part in view.
        Rectangle {
            id: scrollTrack
            objectName: "paperStocksScroll"
            x: card.width - width - 4
            y: listArea.y + 4
            width: 8
            height: list.height - 8
            radius: 4
            color: Theme.plateLight
            visible: listArea.visible && list.contentHeight > list.height
            Rectangle {
                objectName: "paperStocksScrollThumb"
                width: parent.width
                radius: 4
                y: Math.max(0, Math.min(parent.height - height, list.visibleArea.yPosition * parent.height))
                height: Math.max(32, list.visibleArea.heightRatio * parent.height)
                color: Theme.muted
            }
        }

        Text {
            anchors.centerIn: parent
            visible: page.screen.rows.length === 0
            text: "No stocks yet. Add the first one."
            color: Theme.muted
            font.pixelSize: Theme.bodySize
        }
    }

    BackButton { control: page.screen.control("PSBack") }
    // How the last change's upload went.
    ControlItem {
        id: saveMessage
        control: page.screen.control("saveMessage")
        x: Theme.footMargin + Theme.backWidth + 24; y: Theme.footY
        width: page.width - x - 48; height: Theme.footHeight
        Text {
            anchors.fill: parent
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: saveMessage.control.text
            color: saveMessage.control.warning ? Theme.errorOnDark : Theme.doneOnDark
            font.pixelSize: Theme.smallSize + 1
            font.bold: true
        }
    }
}
