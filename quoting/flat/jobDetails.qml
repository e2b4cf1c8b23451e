pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Quoting.Flat

// The job details over the quote screen: the job and its price as a list on the left, the press
// sheet with the pieces as the calculation laid them out on the right.
Item {
    id: popup
    required property JobDetails screen
    width: 1024
    height: 768

    // The screen underneath takes no touches while the details are open.
    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.55
    }
    MouseArea { anchors.fill: parent }

    Rectangle {
        id: card
        x: 72; y: 44
        width: 880; height: 680
        radius: 16
        color: Theme.paper

        Text {
            x: 36; y: 26
            text: "Job Details"
            color: Theme.ink
            font.pixelSize: Theme.titleSize
            font.bold: true
        }
        Rectangle { x: 36; y: 78; width: 64; height: 4; radius: 2; color: Theme.accent }

        Column {
            x: 36; y: 104
            spacing: 3
            DetailLine { control: popup.screen.control("trimSize") }
            DetailLine { control: popup.screen.control("paperStock"); lines: 2 }
            DetailLine { control: popup.screen.control("frontColors") }
            DetailLine { control: popup.screen.control("backColors") }
            DetailLine { control: popup.screen.control("quantity") }
            DetailLine { control: popup.screen.control("coating") }
            // The operations line has no label of its own.
            DetailLine { control: popup.screen.control("additionalOperations1"); placeholder: "No extra operations" }
            DetailRule {}
            DetailLine { control: popup.screen.control("numberUp") }
            DetailLine { control: popup.screen.control("sheetsRequired") }
            DetailRule {}
            DetailLine { control: popup.screen.control("cost") }
            DetailLine { control: popup.screen.control("markup") }
            DetailLine { control: popup.screen.control("profit") }
            DetailLine { control: popup.screen.control("quotedPrice"); strong: true; height: 38 }
        }
        // The press sheet.
        Rectangle {
            id: drawingPanel
            x: 460; y: 96
            width: 384; height: Math.max(440, captions.y + captions.height + 14)
            radius: 12
            color: Theme.drawingPanel

            Text {
                x: 20; y: 14
                text: "Press sheet layout"
                color: Theme.ink
                font.pixelSize: Theme.bodySize
                font.bold: true
            }

            Item {
                id: drawing
                objectName: "sheetDrawing"
                x: (drawingPanel.width - width) / 2; y: 48
                width: popup.screen.drawingSize.width
                height: popup.screen.drawingSize.height
                clip: true

                // The sheet, with a soft shadow.
                Rectangle {
                    readonly property rect r: popup.screen.sheetRect
                    x: r.x + 3; y: r.y + 3; width: r.width; height: r.height
                    color: Theme.sheetShadow
                }
                Rectangle {
                    objectName: "sheet"
                    readonly property rect r: popup.screen.sheetRect
                    x: r.x; y: r.y; width: r.width; height: r.height
                    color: Theme.paper
                    border.color: Theme.sheetEdge
                }
                // The margin: the band around the edge that stays free.
                Rectangle {
                    objectName: "printable"
                    readonly property rect r: popup.screen.printableRect
                    x: r.x; y: r.y; width: Math.max(0, r.width); height: Math.max(0, r.height)
                    color: "transparent"
                    border.color: Theme.marginLine
                    border.width: 1
                }
                // Too many pieces to draw one by one: the area they take.
                Rectangle {
                    readonly property rect r: popup.screen.blockRect
                    visible: popup.screen.blockOnly
                    x: r.x; y: r.y; width: r.width; height: r.height
                    color: Theme.pieceBlock
                    border.color: Theme.accent
                }
                // Each piece: its bleed, then the finished piece inside it.
                Repeater {
                    model: popup.screen.bleedRects
                    delegate: Rectangle {
                        required property var modelData
                        x: modelData.x; y: modelData.y; width: modelData.width; height: modelData.height
                        color: Theme.bleed
                    }
                }
                Repeater {
                    objectName: "pieces"
                    model: popup.screen.trimRects
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        x: modelData.x; y: modelData.y; width: modelData.width; height: modelData.height
                        color: Theme.pieceFill
                        border.color: Theme.accent
                        border.width: 1
                        Text {
                            anchors.centerIn: parent
                            visible: parent.width > 18 && parent.height > 12
                            text: parent.index + 1
                            color: Theme.accent
                            font.pixelSize: Math.min(12, parent.height * 0.6)
                        }
                    }
                }
            }

            Column {
                id: captions
                x: 20; y: 48 + drawing.height + 12
                width: drawingPanel.width - 40
                spacing: 4
                Text {
                    objectName: "layoutCaption"
                    width: parent.width
                    text: popup.screen.layoutCaption
                    color: Theme.ink
                    font.pixelSize: Theme.bodySize - 1
                    font.bold: true
                }
                Text {
                    objectName: "sheetCaption"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: popup.screen.sheetCaption
                    color: Theme.ink
                    opacity: 0.7
                    font.pixelSize: Theme.smallSize
                }
            }
        }
        // Key to the drawing.
        Row {
            x: 460; y: drawingPanel.y + drawingPanel.height + 14
            spacing: 16
            Row {
                spacing: 6
                Rectangle { width: 16; height: 16; color: Theme.pieceFill; border.color: Theme.accent }
                Text { text: "Finished piece"; color: Theme.ink; font.pixelSize: Theme.smallSize }
            }
            Row {
                spacing: 6
                visible: popup.screen.hasBleed
                Rectangle { width: 16; height: 16; color: Theme.bleed }
                Text { text: "Bleed"; color: Theme.ink; font.pixelSize: Theme.smallSize }
            }
            Row {
                spacing: 6
                Rectangle { width: 16; height: 16; color: "transparent"; border.color: Theme.marginLine }
                Text { text: "Margin"; color: Theme.ink; font.pixelSize: Theme.smallSize }
            }
        }

        ButtonItem {
            control: popup.screen.control("closeBtn")
            x: card.width - width - 36
            y: card.height - height - 28
            width: 180; height: 60
            label: "Close"
            plate: Theme.backdrop
            ink: Theme.paper
        }
    }
}
