import QtQuick
import Brellow.Ui

// The paper stock catalogue: the stocks as a scrolling list of rows (name, sheet size and cost),
// the add button in the title bar, Back at the foot. A row forwards its press to the screen with
// its index, then its release and click; the screen tells a tap from a long press.
Rectangle {
    id: page
    required property var screen
    readonly property var listControl: screen.control("paperStocks")
    readonly property int rowHeight: 56
    width: 1024
    height: 768
    color: Theme.backdrop

    // Title bar with the logo badge (or the custom logo in its slot) and the add button.
    Rectangle {
        width: parent.width
        height: 96
        color: "#1f1f1f"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 3; color: Theme.accent }
    }
    ControlItem {
        control: page.screen.control("BRlogo")
        x: control.x; y: control.y; width: control.width; height: control.height
        LogoBadgeView { anchors.fill: parent; badge: page.screen.badge }
    }
    ImageItem {
        x: 18; y: 3; width: 147; height: 84
        visible: page.screen.logoSlot.filled
        image: page.screen.logoSlot.image
    }
    Text {
        x: 212
        height: 93
        verticalAlignment: Text.AlignVCenter
        text: "Paper Stocks"
        color: Theme.paper
        font.pixelSize: Theme.titleSize
        font.bold: true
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
                    readonly property bool selected: index === page.screen.selectedRow
                    objectName: "paperStockRow" + index
                    width: list.width
                    height: page.rowHeight

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        radius: 8
                        color: row.selected ? Qt.rgba(0.878, 0.349, 0.165, 0.16)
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

        Text {
            anchors.centerIn: parent
            visible: page.screen.rows.length === 0
            text: "No stocks yet. Add the first one."
            color: Theme.muted
            font.pixelSize: Theme.bodySize
        }
    }

    ButtonItem {
        control: page.screen.control("PSBack")
        x: 48; y: 684; width: 180; height: 60
        label: "Back"
        plate: Theme.panel
    }
}
