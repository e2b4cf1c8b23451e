pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Brellow.Ui
import Brellow.App.StartScreen

// The main menu: the two kinds of job to price, the broker's quotes and the settings, under the
// logo badge. The stage is 1024 x 768.
Item {
    id: page
    required property StartScreen screen
    width: 1024
    height: 768

    BrellowBackground { screen: page.screen; anchors.fill: parent; sheetGrid: true }

    LogoBadgeView {
        objectName: "SSLogo"
        x: 18; y: 3
        badge: page.screen.SSLogo
    }
    Text {
        anchors.right: parent.right
        anchors.rightMargin: 40
        y: 34
        text: "Print quotes from your shop's own prices"
        color: Theme.panel
        opacity: 0.8
        font.pixelSize: Theme.bodySize
    }

    Text {
        x: 92; y: 112
        text: "What are you pricing today?"
        color: Theme.paper
        font.pixelSize: Theme.titleSize
        font.bold: true
    }

    StartTile {
        control: page.screen.control("FlatSheetBtn")
        x: 92; y: 176; width: 410; height: 330
        plate: Theme.paper
        title: "Flat Sheet"
        caption: "Cards, flyers, postcards"
        // A stack of business cards, the top one printed.
        Repeater {
            model: 3
            Rectangle {
                id: card
                required property int index
                width: 150; height: 86; radius: 6
                x: 14 + index * 12; y: 50 - index * 18
                rotation: -6 + index * 5
                color: index === 2 ? Theme.paper : Theme.plateLight
                border.color: Theme.outline
                border.width: 1.5
                Rectangle {
                    visible: card.index === 2
                    x: 12; y: 14; width: 30; height: 30; radius: 15
                    color: Theme.accent
                }
                Column {
                    visible: card.index === 2
                    x: 54; y: 18; spacing: 8
                    Rectangle { width: 78; height: 8; radius: 4; color: Theme.ink }
                    Rectangle { width: 56; height: 6; radius: 3; color: Theme.muted }
                    Rectangle { width: 66; height: 6; radius: 3; color: Theme.muted }
                }
            }
        }
    }

    StartTile {
        control: page.screen.control("BookletBtn")
        x: 522; y: 176; width: 410; height: 330
        plate: Theme.paper
        title: "Booklet"
        caption: "Stitched or perfect bound"
        // An open booklet: two pages on a spine.
        Shape {
            anchors.fill: parent
            layer.enabled: true
            layer.samples: 4
            ShapePath {
                fillColor: Theme.fieldFill; strokeColor: Theme.outlineDrawn; strokeWidth: 2
                startX: 100; startY: 28
                PathQuad { x: 12; y: 18; controlX: 56; controlY: 8 }
                PathLine { x: 12; y: 128 }
                PathQuad { x: 100; y: 138; controlX: 56; controlY: 118 }
                PathLine { x: 100; y: 28 }
            }
            ShapePath {
                fillColor: Theme.fieldFill; strokeColor: Theme.outlineDrawn; strokeWidth: 2
                startX: 100; startY: 28
                PathQuad { x: 188; y: 18; controlX: 144; controlY: 8 }
                PathLine { x: 188; y: 128 }
                PathQuad { x: 100; y: 138; controlX: 144; controlY: 118 }
                PathLine { x: 100; y: 28 }
            }
            ShapePath {
                fillColor: "transparent"; strokeColor: Theme.accent; strokeWidth: 4
                startX: 100; startY: 30
                PathLine { x: 100; y: 136 }
            }
        }
        Repeater {
            model: 5
            Rectangle {
                required property int index
                x: 26; y: 40 + index * 16; width: index === 4 ? 40 : 60; height: 6; radius: 3
                color: Theme.muted
            }
        }
        Rectangle { x: 116; y: 38; width: 58; height: 44; radius: 4; color: Theme.accent; opacity: 0.85 }
        Repeater {
            model: 3
            Rectangle {
                required property int index
                x: 116; y: 92 + index * 14; width: index === 2 ? 36 : 58; height: 6; radius: 3
                color: Theme.muted
            }
        }
    }

    StartTile {
        control: page.screen.control("quotesBtn")
        x: 92; y: 530; width: 410; height: 130
        large: false
        plate: Theme.darkPlate
        ink: Theme.paper
        title: "My Quotes"
        caption: "Look up, re-send or order"
        // A quote document with its price line.
        Rectangle {
            x: 12; y: 0; width: 52; height: 68; radius: 5
            color: Theme.paper
            Column {
                x: 9; y: 12; spacing: 7
                Rectangle { width: 34; height: 5; radius: 2; color: Theme.muted }
                Rectangle { width: 26; height: 5; radius: 2; color: Theme.muted }
                Rectangle { width: 30; height: 5; radius: 2; color: Theme.muted }
            }
            Rectangle {
                x: 9; y: 46; width: 34; height: 12; radius: 3
                color: Theme.accent
            }
        }
    }

    StartTile {
        control: page.screen.control("SettingsBtn")
        x: 522; y: 530; width: 410; height: 130
        large: false
        plate: Theme.darkPlate
        ink: Theme.paper
        title: "Settings"
        caption: "Mark-up, logo, account"
        // Three sliders.
        Repeater {
            model: 3
            Item {
                id: slider
                required property int index
                y: 10 + index * 24; width: 72; height: 6
                Rectangle { anchors.fill: parent; radius: 3; color: Theme.panel }
                Rectangle {
                    width: 18; height: 18; radius: 9
                    y: -6
                    x: [40, 12, 50][slider.index]
                    color: Theme.accent
                    border.color: Theme.paper
                    border.width: 2
                }
            }
        }
    }

    Text {
        x: 92; y: 694
        width: 840
        text: "Pricing works without an account; sign in to e-mail quotes and see your quote history."
        color: Theme.panel
        opacity: 0.6
        font.pixelSize: Theme.smallSize
    }
}
