pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Settings

// The additional operations: one row per operation, its fixed name, its cost per unit and its
// set-up amount.
Rectangle {
    id: page
    required property AdditionalOperations screen
    width: 1024
    height: 768
    color: Theme.backdrop

    readonly property int nameWidth: 300
    readonly property int columnWidth: 210
    readonly property int fieldWidth: 130
    readonly property int rowHeight: 60

    // A money field with its currency sign before it.
    component MoneyField: Item {
        id: money
        property string name
        width: page.columnWidth
        height: page.rowHeight
        Text {
            anchors.right: field.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "$"
            color: Theme.muted
            font.pixelSize: Theme.bodySize
        }
        FieldItem {
            id: field
            control: page.screen.control(money.name)
            keyboard: Qt.ImhFormattedNumbersOnly
            anchors.centerIn: parent
            width: page.fieldWidth
            height: Theme.touchTarget
            alignment: TextInput.AlignHCenter
        }
    }

    // Title bar with the logo slot.
    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        badge: page.screen.badge
        logoSlot: page.screen.logoSlot
        title: "Additional Operations"
    }

    Rectangle {
        id: table
        x: (page.width - width) / 2
        y: 130
        width: 20 + page.nameWidth + 2 * page.columnWidth + 20
        height: 56 + 6 * page.rowHeight + 16
        radius: 10
        color: Theme.tablePlate
        border.color: Theme.tableBorder

        Row {
            x: 20; y: 10
            height: 46
            Text {
                width: page.nameWidth
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                leftPadding: 12
                text: "Operation"
                color: Theme.paper
                font.pixelSize: Theme.smallSize + 2
                font.bold: true
            }
            Repeater {
                model: [
                    { title: "Cost per unit", detail: "for each unit priced" },
                    { title: "Set-up", detail: "added once" }
                ]
                Column {
                    id: heading
                    required property var modelData
                    width: page.columnWidth
                    anchors.verticalCenter: parent.verticalCenter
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
            model: 6
            Item {
                id: operation
                required property int index
                readonly property string number: String(index + 1)
                x: 20
                y: 56 + index * page.rowHeight
                width: table.width - 40
                height: page.rowHeight

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: operation.index % 2 === 0 ? Theme.darkPlate : "transparent"
                }
                // The name labels the row; it is not edited here.
                ControlItem {
                    id: operationName
                    control: page.screen.control("AO" + operation.number)
                    width: page.nameWidth
                    height: parent.height
                    Text {
                        anchors.fill: parent
                        leftPadding: 12
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        text: operationName.control.text
                        color: Theme.panel
                        font.pixelSize: Theme.bodySize
                        font.bold: true
                    }
                }
                MoneyField {
                    x: page.nameWidth
                    name: "AO" + operation.number + "Cost"
                }
                MoneyField {
                    x: page.nameWidth + page.columnWidth
                    name: "AO" + operation.number + "Setup"
                }
            }
        }
    }

    BackButton { control: page.screen.control("AOBack") }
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
        control: page.screen.control("AOSave")
        x: page.width - width - Theme.footMargin; y: Theme.footY
        width: 160; height: Theme.footHeight
        label: "Save"
        plate: Theme.accent
        ink: Theme.paper
    }
}
