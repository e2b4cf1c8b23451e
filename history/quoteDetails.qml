pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.History

// One stored quote: its number and customer at the top of a card, the job's lines and the prices
// beside them, and the two actions at the foot. While a request runs the card is covered by the
// loading animation.
Rectangle {
    id: page
    required property QuoteDetails screen
    width: 1024
    height: 768
    color: Theme.backdrop

    // A text placed on the screen, bound to its field.
    component Line: ControlItem {
        id: line
        property int size: Theme.bodySize
        property bool strong: false
        property color ink: Theme.ink
        // Lines the text may wrap to before it is cut.
        property int lines: 1
        width: 440
        height: shown.implicitHeight
        Text {
            id: shown
            width: parent.width
            text: line.control ? line.control.text : ""
            wrapMode: line.lines > 1 ? Text.Wrap : Text.NoWrap
            maximumLineCount: line.lines
            elide: Text.ElideRight
            color: line.ink
            font.pixelSize: line.size
            font.bold: line.strong
        }
    }

    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        badge: page.screen.badge
        title: "Quote Details"
    }

    Rectangle {
        id: card
        x: 72
        y: 130
        width: 880
        height: 530
        radius: 14
        color: Theme.paper

        Rectangle { width: parent.width; height: 10; radius: 14; color: Theme.accent }
        Rectangle { y: 5; width: parent.width; height: 5; color: Theme.accent }

        Line { control: page.screen.control("quoteNum"); x: 40; y: 36; size: Theme.titleSize; strong: true }
        Line { control: page.screen.control("custEmail"); x: 40; y: 84; width: 800; size: Theme.headingSize - 2; ink: Theme.muted }
        Rectangle { x: 40; y: 126; width: card.width - 80; height: 1; color: Theme.rule }

        Column {
            x: 40
            y: 146
            spacing: 14
            Line { control: page.screen.control("trimSize") }
            Line { control: page.screen.control("quantity") }
            // A booklet's names its cover and its inside stock, and both colours.
            Line { control: page.screen.control("paperStock"); lines: 2 }
            Line { control: page.screen.control("frontColors"); lines: 2 }
            Line { control: page.screen.control("coating") }
            Line { control: page.screen.control("pages") }
            Line { control: page.screen.control("numberUp") }
            Line { control: page.screen.control("sheetsRequired") }
        }
        Column {
            x: 520
            y: 146
            spacing: 14
            Text { text: "Additional Operations"; color: Theme.muted; font.pixelSize: Theme.smallSize + 1; font.bold: true }
            Line { control: page.screen.control("additionalOperations1"); width: 320 }
            Item { width: 1; height: 18 }
            Line { control: page.screen.control("cost"); width: 320 }
            Line { control: page.screen.control("markup"); width: 320 }
            Line { control: page.screen.control("profit"); width: 320 }
            Item { width: 1; height: 6 }
            Line { control: page.screen.control("quotedPrice"); width: 320; size: Theme.titleSize + 6; strong: true; ink: Theme.accent }
        }
        Text {
            visible: !page.screen.found
            x: 40
            y: card.height - 60
            text: "This quote is not in your list."
            color: Theme.errorText
            font.pixelSize: Theme.bodySize
        }
    }

    BackButton {
        control: page.screen.control("backBtn")
    }
    ButtonItem {
        control: page.screen.control("invoiceBtn")
        x: 1024 - Theme.footMargin - 2 * 240 - 24
        y: Theme.footY
        width: 240
        height: Theme.footHeight
        label: "Send Again"
    }
    ButtonItem {
        control: page.screen.control("orderBtn")
        x: 1024 - Theme.footMargin - 240
        y: Theme.footY
        width: 240
        height: Theme.footHeight
        label: "Order"
        plate: Theme.accent
        ink: Theme.paper
    }

    ControlItem {
        control: page.screen.control("loadingAnim")
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: Theme.scrim; opacity: 0.45 }
        Rectangle {
            anchors.centerIn: parent
            width: 300
            height: 120
            radius: 16
            color: Theme.panel
            Row {
                id: dots
                anchors.horizontalCenter: parent.horizontalCenter
                y: 30
                spacing: 14
                Repeater {
                    model: 3
                    delegate: Rectangle {
                        required property int index
                        width: 14; height: 14; radius: 7
                        color: Theme.accent
                        opacity: 0.35 + 0.3 * index
                    }
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 66
                text: "Sending…"
                color: Theme.ink
                font.pixelSize: Theme.bodySize
            }
        }
    }
}
