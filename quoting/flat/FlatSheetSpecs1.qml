pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Quoting.Flat

// The flat-sheet job entry: the finished size in inches, the paper stock (a tap opens the
// picker), what prints on the front and on the back, and the zero-bleed choice; then Next.
// The stage is 1024 x 768.
Item {
    id: page
    required property FlatSheetSpecs1 screen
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

    // Background clip: taps between the controls end text entry.
    BrellowBackground { screen: page.screen; anchors.fill: parent }

    // Title bar with the logo slot and Start Over.
    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        badge: page.screen.badge
        logoSlot: page.screen.logoSlot
        title: "Flat Sheet"
        note: "Step 1 of 2 · the job"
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
        width: 460; height: 250
        radius: 14
        color: Theme.paper

        CardTitle { x: 30; y: 24; text: "Finished Size" }
        Caption { x: 30; y: 62; text: "Inches, as the piece is trimmed" }

        Caption { x: 30; y: 104; text: "Width"; opacity: 1; font.bold: true }
        FieldItem {
            id: widthField
            control: page.screen.control("FlatWidth")
            keyboard: Qt.ImhFormattedNumbersOnly
            x: 30; y: 134
            width: 130; height: 64
            fontSize: Theme.titleSize - 4
            alignment: TextInput.AlignHCenter
        }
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
        Caption { x: 260; y: 104; text: "Height"; opacity: 1; font.bold: true }
        FieldItem {
            id: heightField
            control: page.screen.control("FlatHeight")
            keyboard: Qt.ImhFormattedNumbersOnly
            x: 260; y: 134
            width: 130; height: 64
            fontSize: Theme.titleSize - 4
            alignment: TextInput.AlignHCenter
        }
        Text {
            anchors.left: heightField.right
            anchors.leftMargin: 10
            anchors.verticalCenter: heightField.verticalCenter
            text: "in"
            color: Theme.ink
            font.pixelSize: Theme.headingSize
        }
    }

    // The paper stock.
    Rectangle {
        x: 40; y: 394
        width: 460; height: 206
        radius: 14
        color: Theme.paper

        CardTitle { x: 30; y: 24; text: "Paper Stock" }
        Caption { x: 30; y: 62; text: "Tap to choose from the shop's stocks" }

        ControlItem {
            id: paperButton
            control: page.screen.control("paperBtn")
            x: 30; y: 100
            width: 400; height: 76
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: paperButton.pressed ? Theme.pressedFill : Theme.fieldFill
                border.color: Theme.muted
                border.width: 1
            }
            // A small sheet, to say "paper".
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
            ControlItem {
                id: stockName
                control: page.screen.control("paperStockName")
                x: 60
                width: parent.width - 60 - 48
                height: parent.height
                // The whole name: the sheet size at its end tells stocks apart. A long name takes
                // a second line, and a smaller size only when two lines are not enough.
                Text {
                    objectName: "paperStockNameText"
                    anchors.fill: parent
                    anchors.topMargin: 4
                    anchors.bottomMargin: 4
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    fontSizeMode: Text.Fit
                    minimumPixelSize: Theme.smallSize
                    elide: Text.ElideRight
                    lineHeight: 0.95
                    text: stockName.control ? stockName.control.text : ""
                    color: Theme.ink
                    font.pixelSize: Theme.headingSize - 2
                    font.bold: true
                }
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
    }

    // What prints on each side, and the zero-bleed choice.
    Rectangle {
        id: printCard
        x: 524; y: 124
        width: 460; height: 476
        radius: 14
        color: Theme.paper

        CardTitle { x: 30; y: 24; text: "Printing" }
        Caption { x: 30; y: 62; text: "At least one side must print" }

        Caption { x: 30; y: 104; text: "Front"; opacity: 1; font.bold: true }
        Row {
            x: 30; y: 134
            spacing: 12
            ColourChoice { control: page.screen.control("FSFrontFull"); label: "Full Color"; swatch: "full" }
            ColourChoice { control: page.screen.control("FSFrontBlack"); label: "Black"; swatch: "black" }
            ColourChoice { control: page.screen.control("FSFrontNone"); label: "None"; swatch: "none" }
        }

        Caption { x: 30; y: 218; text: "Back"; opacity: 1; font.bold: true }
        Row {
            x: 30; y: 248
            spacing: 12
            ColourChoice { control: page.screen.control("FSBackFull"); label: "Full Color"; swatch: "full" }
            ColourChoice { control: page.screen.control("FSBackBlack"); label: "Black"; swatch: "black" }
            ColourChoice { control: page.screen.control("FSBackNone"); label: "None"; swatch: "none" }
        }

        Rectangle { x: 30; y: 340; width: printCard.width - 60; height: 1; color: Theme.panel }

        ControlItem {
            id: zeroBleed
            control: page.screen.control("ZeroBleedCheckBox")
            readonly property bool ticked: control ? control.on : false
            x: 30; y: 362
            width: printCard.width - 60; height: 84
            Rectangle {
                id: box
                y: 4
                width: 44; height: 44
                radius: 8
                color: zeroBleed.ticked ? Theme.accent : Theme.paper
                border.color: zeroBleed.ticked ? Theme.accent : Theme.muted
                border.width: 2
                Text {
                    anchors.centerIn: parent
                    visible: zeroBleed.ticked
                    text: "✓"
                    color: Theme.paper
                    font.pixelSize: 30
                    font.bold: true
                }
            }
            Text {
                x: 62; y: 2
                text: "Zero bleed"
                color: Theme.ink
                font.pixelSize: Theme.bodySize + 2
                font.bold: true
            }
            Text {
                x: 62; y: 30
                width: parent.width - 62
                text: "Lay out without bleed and without sheet margin"
                wrapMode: Text.Wrap
                color: Theme.ink
                opacity: 0.7
                font.pixelSize: Theme.smallSize + 1
            }
        }
    }

    BackButton { control: page.screen.control("FSBack1") }
    ButtonItem {
        control: page.screen.control("FSNext1")
        x: page.width - width - Theme.footMargin; y: Theme.footY
        width: 220; height: Theme.footHeight
        label: "Next  ›"
        plate: Theme.accent
        ink: Theme.paper
        fontSize: Theme.headingSize
    }
}
