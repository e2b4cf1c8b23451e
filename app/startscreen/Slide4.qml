pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// Slide 4: the price. The shop's price to the broker grows as a bar, the broker's mark-up adds
// to it, and the difference shows as the profit. Finished at frame 222.
SlideBase {
    id: s
    readonly property int cost: 155
    readonly property int markUpPercent: 40
    readonly property int quoted: cost + cost * markUpPercent / 100
    readonly property real perDollar: 1.7
    readonly property real costBar: ease(12, 62)
    readonly property real markUpLabel: ease(70, 90)
    readonly property real markUpBar: ease(92, 142)
    readonly property real profit: ease(150, 186)
    readonly property real glow: ease(196, 216)

    component Amount: Column {
        property string label
        property string amount
        property color ink: Theme.ink
        spacing: 2
        Text { text: parent.label; color: Theme.ink; opacity: 0.7; font.pixelSize: Theme.bodySize }
        Text { text: parent.amount; color: parent.ink; font.pixelSize: 40; font.bold: true }
    }

    Amount {
        x: 60; y: 36
        label: "Your Cost"
        amount: "$" + Math.round(s.cost * s.costBar)
    }
    Amount {
        x: 300; y: 36
        opacity: s.markUpLabel
        label: "Mark-up"
        amount: s.markUpPercent + "%"
    }
    Amount {
        x: 520; y: 36
        opacity: s.markUpBar > 0 ? 1 : 0
        label: "Quoted Price"
        ink: Theme.accent
        amount: "$" + Math.round(s.cost + (s.quoted - s.cost) * s.markUpBar)
    }

    // The bars: cost, then the mark-up on top of it.
    Item {
        id: bars
        x: 60; y: 200; width: 680; height: 70
        Rectangle {
            id: costRect
            width: s.cost * s.perDollar * s.costBar; height: parent.height
            radius: 6
            color: Theme.ink
            Text {
                anchors.centerIn: parent; visible: s.costBar > 0.6
                text: "cost"; color: Theme.paper; font.pixelSize: Theme.bodySize
            }
        }
        Rectangle {
            x: costRect.width
            width: (s.quoted - s.cost) * s.perDollar * s.markUpBar; height: parent.height
            radius: 6
            color: Theme.accent
            Text {
                anchors.centerIn: parent; visible: s.markUpBar > 0.6
                text: "+" + s.markUpPercent + "%"; color: Theme.paper; font.pixelSize: Theme.bodySize; font.bold: true
            }
        }
        // The quoted price's outline, lit once the price is complete.
        Rectangle {
            x: -6; y: -6
            width: s.quoted * s.perDollar + 12; height: parent.height + 12
            radius: 10
            color: "transparent"
            border.color: Theme.accent; border.width: 3
            opacity: s.glow
        }
    }

    // The profit: a bracket over the mark-up.
    Item {
        x: bars.x + s.cost * s.perDollar; y: bars.y + bars.height + 14
        width: (s.quoted - s.cost) * s.perDollar; height: 80
        opacity: s.profit
        Rectangle { x: 0; y: 0; width: 3; height: 18; color: Theme.slideDone }
        Rectangle { x: parent.width - 3; y: 0; width: 3; height: 18; color: Theme.slideDone }
        Rectangle { x: 0; y: 16; width: parent.width; height: 3; color: Theme.slideDone }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 28
            text: "Profit $" + (s.quoted - s.cost)
            color: Theme.slideDone; font.pixelSize: Theme.headingSize; font.bold: true
            scale: 0.8 + 0.2 * s.profit
        }
    }

    Text {
        x: 60; y: 356
        width: 680
        opacity: s.glow
        text: "Your customer sees the quoted price; your copy also shows cost and profit."
        color: Theme.ink; font.pixelSize: Theme.smallSize
    }
}
