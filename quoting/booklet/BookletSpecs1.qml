pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Quoting.Booklet

// The booklet job entry: the finished size in inches, the cover and inside stocks (a tap opens
// the picker), what prints on the cover and on the inside pages, and the off-line making choice;
// then Next. The stage is 1024 x 768.
Item {
    id: page
    required property BookletSpecs1 screen
    width: 1024
    height: 768

    // One colour choice: a plate with its swatch, its name and an on/off light.
    component ColourChoice: ControlItem {
        id: choice
        property string label
        // "full", "black" or "none": what the swatch shows.
        property string swatch
        readonly property bool chosen: control ? control.on : false
        width: 124
        height: 64

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: choice.chosen ? Theme.chosenFill : (choice.pressed ? Theme.pressedFill : Theme.paper)
            border.color: choice.chosen ? Theme.accent : Theme.outlineSoft
            border.width: choice.chosen ? 3 : 1
        }
        // The swatch above the name: four process inks, solid black, or an empty ring.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 9
            width: 22; height: 22
            Grid {
                visible: choice.swatch === "full"
                columns: 2
                Repeater {
                    model: [Theme.inkCyan, Theme.inkMagenta, Theme.inkYellow, Theme.inkBlack]
                    Rectangle { required property color modelData; width: 11; height: 11; color: modelData }
                }
            }
            Rectangle {
                visible: choice.swatch === "black"
                anchors.fill: parent
                radius: 11
                color: Theme.inkBlack
            }
            Rectangle {
                visible: choice.swatch === "none"
                anchors.fill: parent
                radius: 11
                color: "transparent"
                border.color: Theme.muted
                border.width: 2
                Rectangle {
                    anchors.centerIn: parent
                    width: 26; height: 2
                    rotation: -45
                    color: Theme.muted
                }
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 36
            text: choice.label
            color: choice.chosen ? Theme.accent : Theme.ink
            font.pixelSize: Theme.smallSize + 2
            font.bold: true
        }
        // The indicator: lit while the choice is the side's colour.
        Rectangle {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 7
            width: 12; height: 12
            radius: 6
            color: choice.chosen ? Theme.accent : "transparent"
            border.color: choice.chosen ? Theme.accent : Theme.indicatorRing
            border.width: 2
        }
    }

    component CardTitle: Text {
        color: Theme.ink
        font.pixelSize: Theme.headingSize
        font.bold: true
    }

    component Caption: Text {
        color: Theme.ink
        opacity: 0.7
        font.pixelSize: Theme.bodySize
    }

    // A paper button: the stock's name on a plate, a small sheet on its left.
    component PaperButton: ControlItem {
        id: paperButton
        property string label
        width: 400; height: 76
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: paperButton.pressed ? Theme.pressedFill : Theme.fieldFill
            border.color: Theme.muted
            border.width: 1
        }
        Rectangle {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 30; height: 40
            radius: 3
            color: Theme.paper
            border.color: Theme.muted
            Rectangle { x: 6; y: 8; width: 18; height: 3; color: Theme.panel }
            Rectangle { x: 6; y: 16; width: 18; height: 3; color: Theme.panel }
            Rectangle { x: 6; y: 24; width: 12; height: 3; color: Theme.panel }
        }
        Text {
            x: 60; y: 4
            text: paperButton.label
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            font.bold: true
        }
        // The whole name: the sheet size at its end tells stocks apart.
        Text {
            x: 60; y: 22
            width: parent.width - 60 - 48
            height: parent.height - 26
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            fontSizeMode: Text.Fit
            minimumPixelSize: Theme.smallSize
            elide: Text.ElideRight
            lineHeight: 0.95
            text: paperButton.control ? paperButton.control.text : ""
            color: Theme.ink
            font.pixelSize: Theme.bodySize + 1
            font.bold: true
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: "›"
            color: Theme.accent
            font.pixelSize: Theme.titleSize + 6
            font.bold: true
        }
    }

    // Background clip: taps between the controls end text entry.
    BrellowBackground { screen: page.screen; anchors.fill: parent }

    // Title bar with the logo slot and Start Over.
    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        badge: page.screen.badge
        logoSlot: page.screen.logoSlot
        title: "Booklet"
        note: "Step 1 of 2 · the booklet"
        noteBesideTitle: true
        ButtonItem {
            control: page.screen.control("StartOverBtn")
            x: page.width - width - 28
            y: 22
            width: 170; height: 50
            label: "Start Over"
            plate: Theme.titleButton
            ink: Theme.paper
        }
    }

    // The finished size.
    Rectangle {
        id: sizeCard
        x: 40; y: 124
        width: 460; height: 206
        radius: 14
        color: Theme.paper

        CardTitle { x: 30; y: 20; text: "Finished Size" }
        Caption { x: 30; y: 56; text: "Inches, one page as trimmed" }

        FieldItem {
            id: widthField
            control: page.screen.control("BookletWidth")
            keyboard: Qt.ImhFormattedNumbersOnly
            x: 30; y: 104
            width: 130; height: 64
            fontSize: Theme.titleSize - 4
            alignment: TextInput.AlignHCenter
        }
        Caption { x: 30; y: 172; text: "Width"; font.pixelSize: Theme.smallSize }
        Text {
            anchors.left: widthField.right
            anchors.leftMargin: 10
            anchors.verticalCenter: widthField.verticalCenter
            text: "in"
            color: Theme.ink
            font.pixelSize: Theme.headingSize
        }
        Text {
            x: 215
            anchors.verticalCenter: widthField.verticalCenter
            text: "×"
            color: Theme.muted
            font.pixelSize: Theme.titleSize
        }
        FieldItem {
            id: heightField
            control: page.screen.control("BookletHeight")
            keyboard: Qt.ImhFormattedNumbersOnly
            x: 260; y: 104
            width: 130; height: 64
            fontSize: Theme.titleSize - 4
            alignment: TextInput.AlignHCenter
        }
        Caption { x: 260; y: 172; text: "Height"; font.pixelSize: Theme.smallSize }
        Text {
            anchors.left: heightField.right
            anchors.leftMargin: 10
            anchors.verticalCenter: heightField.verticalCenter
            text: "in"
            color: Theme.ink
            font.pixelSize: Theme.headingSize
        }
    }

    // The two stocks.
    Rectangle {
        x: 40; y: 350
        width: 460; height: 270
        radius: 14
        color: Theme.paper

        CardTitle { x: 30; y: 20; text: "Paper Stocks" }
        Caption { x: 30; y: 56; text: "Tap to choose from the shop's stocks" }
        PaperButton { control: page.screen.control("coverPaperBtn"); x: 30; y: 92; label: "COVER" }
        PaperButton { control: page.screen.control("insidePaperBtn"); x: 30; y: 178; label: "INSIDE PAGES" }
    }

    // What prints on the cover and inside, and the off-line choice.
    Rectangle {
        id: printCard
        x: 524; y: 124
        width: 460; height: 496
        radius: 14
        color: Theme.paper

        CardTitle { x: 30; y: 20; text: "Printing" }
        Caption { x: 30; y: 56; text: "Both sides of every sheet print" }

        Caption { x: 30; y: 100; text: "Cover"; opacity: 1; font.bold: true }
        Row {
            x: 30; y: 130
            spacing: 12
            ColourChoice { control: page.screen.control("CoverColorFull"); label: "Full Color"; swatch: "full" }
            ColourChoice { control: page.screen.control("CoverColorBlack"); label: "Black"; swatch: "black" }
            ColourChoice { control: page.screen.control("CoverColorNone"); label: "None"; swatch: "none" }
        }

        Caption { x: 30; y: 214; text: "Inside pages"; opacity: 1; font.bold: true }
        Row {
            x: 30; y: 244
            spacing: 12
            ColourChoice { control: page.screen.control("InsideColorFull"); label: "Full Color"; swatch: "full" }
            ColourChoice { control: page.screen.control("InsideColorBlack"); label: "Black"; swatch: "black" }
            ColourChoice { control: page.screen.control("InsideColorNone"); label: "None"; swatch: "none" }
        }

        Rectangle { x: 30; y: 336; width: printCard.width - 60; height: 1; color: Theme.panel }

        ControlItem {
            id: offline
            control: page.screen.control("BookCheckBox")
            readonly property bool ticked: control ? control.on : false
            x: 30; y: 358
            width: printCard.width - 60; height: 84
            Rectangle {
                y: 4
                width: 44; height: 44
                radius: 8
                color: offline.ticked ? Theme.accent : Theme.paper
                border.color: offline.ticked ? Theme.accent : Theme.muted
                border.width: 2
                Text {
                    anchors.centerIn: parent
                    visible: offline.ticked
                    text: "✓"
                    color: Theme.paper
                    font.pixelSize: 30
                    font.bold: true
                }
            }
            Text {
                x: 62; y: 2
                text: "Off-line booklet making"
                color: Theme.ink
                font.pixelSize: Theme.bodySize + 2
                font.bold: true
            }
            Text {
                x: 62; y: 30
                width: parent.width - 62
                text: "Folded and bound away from the press, not in-line"
                wrapMode: Text.Wrap
                color: Theme.ink
                opacity: 0.7
                font.pixelSize: Theme.smallSize + 1
            }
        }
    }

    BackButton { control: page.screen.control("BookletBack") }
    ButtonItem {
        control: page.screen.control("BookletNext")
        x: page.width - width - Theme.footMargin; y: Theme.footY
        width: 220; height: Theme.footHeight
        label: "Next  ›"
        plate: Theme.accent
        ink: Theme.paper
        fontSize: Theme.headingSize
    }
}
