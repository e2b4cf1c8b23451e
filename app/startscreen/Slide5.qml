pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Brellow.Ui

// Slide 5: e-mailing the quote. The quote goes into an envelope, the flap closes, the envelope
// flies into the customer's hands and the quote number comes back. Finished at frame 129.
SlideBase {
    id: s
    readonly property real insert: ease(6, 36)
    readonly property real close: ease(38, 56)
    readonly property real fly: ease(60, 96)
    readonly property real sent: ease(98, 118)

    readonly property real envelopeX: 90 + 490 * fly
    readonly property real envelopeY: 200 - 40 * fly - 60 * Math.sin(Math.PI * fly)
    readonly property real envelopeScale: 1 - 0.45 * fly

    // The customer.
    Item {
        x: 600; y: 110; width: 160; height: 200
        Rectangle { x: 50; y: 10; width: 60; height: 60; radius: 30; color: Theme.ink }
        Rectangle { x: 24; y: 78; width: 112; height: 70; radius: 36; color: Theme.ink }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter; y: 160
            text: "Your customer"; color: Theme.ink; font.pixelSize: Theme.bodySize
        }
    }

    Item {
        id: envelope
        x: s.envelopeX; y: s.envelopeY
        width: 200; height: 130
        scale: s.envelopeScale
        transformOrigin: Item.Center

        // The quote, sliding down into the open envelope.
        Rectangle {
            z: 0
            x: 24; width: 152; height: 150
            y: -150 + 130 * s.insert
            visible: s.close < 0.5
            radius: 4
            color: Theme.paper; border.color: Theme.outlineDrawn; border.width: 1
            Text { x: 12; y: 10; text: "QUOTE"; color: Theme.accent; font.pixelSize: Theme.smallSize; font.bold: true }
            Column {
                x: 12; y: 34; spacing: 7
                Rectangle { width: 100; height: 5; radius: 2; color: Theme.muted }
                Rectangle { width: 84; height: 5; radius: 2; color: Theme.muted }
                Rectangle { width: 92; height: 5; radius: 2; color: Theme.muted }
            }
            Text { x: 12; y: 78; text: "$270"; color: Theme.ink; font.pixelSize: Theme.headingSize; font.bold: true }
        }
        Rectangle {
            z: 0.5
            anchors.fill: parent
            radius: 6
            color: Theme.slideTint
            border.color: Theme.accent; border.width: 2
        }
        // The flap: open behind the quote, then folding down over the envelope (a fixed
        // triangle, flipped about the envelope's top edge).
        Shape {
            z: s.close < 0.5 ? -1 : 1
            width: 200; height: 100
            layer.enabled: true
            layer.samples: 4
            transform: Scale { origin.y: 0; yScale: -0.6 + 1.4 * s.close }
            ShapePath {
                fillColor: Theme.slideTintStrong; strokeColor: Theme.accent; strokeWidth: 2
                startX: 1; startY: 1
                PathLine { x: 100; y: 99 }
                PathLine { x: 199; y: 1 }
                PathLine { x: 1; y: 1 }
            }
        }
        Shape {
            z: 0.6
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                fillColor: "transparent"; strokeColor: Theme.accent; strokeWidth: 2
                startX: 0; startY: 130
                PathLine { x: 80; y: 64 }
                PathMove { x: 200; y: 130 }
                PathLine { x: 120; y: 64 }
            }
        }
    }

    // The answer: the quote is stored and numbered.
    Column {
        x: 60; y: 96; spacing: 10
        opacity: s.sent
        Rectangle {
            width: 64; height: 64; radius: 32
            color: Theme.slideDone
            scale: s.sent
            Text { anchors.centerIn: parent; text: "✓"; color: Theme.paper; font.pixelSize: 36; font.bold: true }
        }
        Text { text: "Quote no. 1042 sent"; color: Theme.ink; font.pixelSize: 36; font.bold: true }
        Text {
            text: "With your logo and details. A copy with cost and profit\nis in your own inbox."
            color: Theme.ink; opacity: 0.75; font.pixelSize: Theme.bodySize
        }
    }
}
