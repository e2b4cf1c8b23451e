pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Settings

// The price breaks: two tables, flat sheets above booklets, one row per range of press sheets and
// one column per value, so the administrator reads a range across and compares ranges down.
Rectangle {
    id: page
    required property PriceBreaks screen
    width: 1024
    height: 768
    color: Theme.backdrop

    // What each column edits, in the order of the row: the key's middle part and its heading.
    readonly property var columns: [
        { kind: "MinRange", title: "From", detail: "press sheets" },
        { kind: "MaxRange", title: "To", detail: "press sheets" },
        { kind: "MaxUpCharge", title: "at start", detail: "at the From count" },
        { kind: "MinUpCharge", title: "at end", detail: "at the To count" },
        { kind: "Setup", title: "Set-up", detail: "added once" }
    ]
    readonly property int labelWidth: 150
    readonly property int columnWidth: 160
    readonly property int fieldWidth: 140
    readonly property int rowHeight: 48

    // One table: its title, the column headings, four ranges, and beside it the nine placed
    // buttons that carry no action (they draw nothing).
    component RangeTable: Rectangle {
        id: table
        property string prefix
        property string title
        property string buttonPrefix
        width: 976
        height: 38 + 46 + 4 * page.rowHeight + 8
        radius: 10
        color: Theme.tablePlate
        border.color: Theme.tableBorder

        Text {
            x: 18; y: 6
            height: 32
            verticalAlignment: Text.AlignVCenter
            text: table.title
            color: Theme.accent
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        // The two up-charge columns under one heading.
        Item {
            x: 10 + page.labelWidth + 2 * page.columnWidth + 12
            y: 10
            width: 2 * page.columnWidth - 24
            height: 28
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Up-charge"
                color: Theme.paper
                font.pixelSize: Theme.smallSize + 2
                font.bold: true
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.muted }
        }
        Row {
            x: 10 + page.labelWidth
            y: 38
            Repeater {
                model: page.columns
                Column {
                    id: heading
                    required property var modelData
                    width: page.columnWidth
                    height: 46
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: heading.modelData.title
                        color: Theme.paper
                        font.pixelSize: Theme.smallSize + 2
                        font.bold: true
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: heading.modelData.detail
                        color: Theme.muted
                        font.pixelSize: Theme.smallSize - 1
                    }
                }
            }
        }
        Repeater {
            model: 4
            Item {
                id: range
                required property int index
                readonly property int number: index + 1
                x: 10
                y: 38 + 46 + index * page.rowHeight
                width: table.width - 20
                height: page.rowHeight

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: range.index % 2 === 0 ? Theme.darkPlate : "transparent"
                }
                Text {
                    x: 10
                    width: page.labelWidth - 10
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: "Range " + range.number
                    color: Theme.panel
                    font.pixelSize: Theme.bodySize
                    font.bold: true
                }
                Repeater {
                    model: page.columns
                    FieldItem {
                        id: cell
                        required property var modelData
                        required property int index
                        control: page.screen.control(table.prefix + cell.modelData.kind + range.number)
                        keyboard: Qt.ImhFormattedNumbersOnly
                        x: page.labelWidth + cell.index * page.columnWidth + (page.columnWidth - page.fieldWidth) / 2
                        y: (page.rowHeight - height) / 2
                        width: page.fieldWidth
                        height: Theme.touchTarget
                        alignment: TextInput.AlignHCenter
                    }
                }
            }
        }
        Column {
            anchors.left: parent.right
            anchors.top: parent.top
            Repeater {
                model: 9
                ControlItem {
                    id: rangeButton
                    required property int index
                    control: page.screen.control(table.buttonPrefix + (rangeButton.index + 1))
                    width: 24
                    height: table.height / 9
                }
            }
        }
    }

    // Title bar with the logo slot.
    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        badge: page.screen.badge
        logoSlot: page.screen.logoSlot
        title: "Price Breaks"
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 24
            height: 93
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignRight
            text: "Quantity up-charge by press-sheet count.\nThe first range that holds the count is used."
            color: Theme.muted
            font.pixelSize: Theme.smallSize
        }
    }

    RangeTable {
        x: 24; y: 104
        prefix: "FS"
        title: "Flat sheets"
        buttonPrefix: "SheetRange"
    }
    RangeTable {
        x: 24; y: 104 + height + 8
        prefix: "Book"
        title: "Booklets"
        buttonPrefix: "BSheetRange"
    }

    BackButton { control: page.screen.control("generalBack") }
    // Between Back and Save along the foot row.
    ControlItem {
        id: saveMessage
        control: page.screen.control("saveMessage")
        x: Theme.footMargin + Theme.backWidth + 24; y: Theme.footY
        width: page.width - x - 160 - Theme.footMargin - 20; height: Theme.footHeight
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
    ButtonItem {
        control: page.screen.control("saveBtn")
        x: page.width - width - Theme.footMargin; y: Theme.footY
        width: 160; height: Theme.footHeight
        label: "Save"
        plate: Theme.accent
        ink: Theme.paper
    }
}
