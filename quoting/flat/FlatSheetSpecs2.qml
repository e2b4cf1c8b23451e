pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Quoting.Flat

// The flat-sheet quote screen: the quantity, the coating choices and the extra operations on the
// left, Calculate and the price on the right, Back and Start Over along the bottom. The stage is
// 1024 x 768.
Item {
    id: page
    required property FlatSheetSpecs2 screen
    width: 1024
    height: 768

    readonly property Control emailControl: screen.control("FSEmail")

    // Background clip: a tap between the controls ends text entry.
    BrellowBackground { screen: page.screen; anchors.fill: parent }

    // Title bar with the logo slot and the job this quote is for.
    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        logoSlot: page.screen.logoSlot
        title: "Flat Sheet Quote"
        subtitle: page.screen.jobSummary
    }

    // A choice with an on/off indicator: a plate that lights up, a round check on its left.
    component Choice: ControlItem {
        id: choice
        property string label
        // Switches draw a sliding knob, coatings a round check.
        property bool isSwitch: false
        readonly property bool lit: control ? control.on : false
        width: 160
        height: 72

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: choice.lit ? Theme.accent : (choice.pressed ? Theme.pressedFill : Theme.paper)
            border.color: choice.lit ? Qt.darker(Theme.accent, 1.2) : Theme.outline
            border.width: 2
        }
        // Coating: a round check.
        Rectangle {
            visible: !choice.isSwitch
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 26; height: 26; radius: 13
            color: choice.lit ? Theme.paper : "transparent"
            border.color: choice.lit ? Theme.paper : Theme.muted
            border.width: 2
            Text {
                anchors.centerIn: parent
                visible: choice.lit
                text: "\u2713"
                color: Theme.accent
                font.pixelSize: 18
                font.bold: true
            }
        }
        // Switch: a track with its knob at the "on" end when lit.
        Rectangle {
            visible: choice.isSwitch
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 36; height: 24; radius: 12
            color: choice.lit ? Qt.darker(Theme.accent, 1.35) : Theme.track
            Rectangle {
                x: choice.lit ? parent.width - width - 3 : 3
                anchors.verticalCenter: parent.verticalCenter
                width: 18; height: 18; radius: 9
                color: Theme.paper
            }
        }
        Column {
            x: choice.isSwitch ? 52 : 46
            width: parent.width - x - 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                width: parent.width
                text: choice.label
                wrapMode: Text.WordWrap
                color: choice.lit ? Theme.paper : Theme.ink
                font.pixelSize: Theme.bodySize - 2
                font.bold: true
            }
            Text {
                text: choice.lit ? "On" : "Off"
                color: choice.lit ? Theme.paper : Theme.muted
                font.pixelSize: Theme.smallSize
                font.bold: choice.lit
            }
        }
    }

    component SectionTitle: Text {
        color: Theme.ink
        font.pixelSize: Theme.headingSize
        font.bold: true
    }
    component SectionNote: Text {
        color: Theme.ink
        opacity: 0.6
        font.pixelSize: Theme.smallSize + 1
    }

    // The job: quantity, coating, extra operations.
    Rectangle {
        id: jobCard
        x: 40; y: 124
        width: 572; height: 528
        radius: 14
        color: Theme.panel
        // The dividers run from inset - 4 to the same distance from the right edge; the rows of
        // choices stay within them.
        readonly property int inset: 28
        readonly property int choiceGap: 18
        // Three to a row.
        readonly property real choiceWidth: (width - 2 * inset - 2 * choiceGap) / 3

        SectionTitle { x: 28; y: 26; text: "Quantity" }
        SectionNote { x: 28; y: 60; text: "Finished pieces" }
        FieldItem {
            control: page.screen.control("FSQuantity")
            keyboard: Qt.ImhDigitsOnly
            x: 300; y: 22
            width: 244; height: 64
            fontSize: Theme.titleSize
            alignment: TextInput.AlignHCenter
        }

        Rectangle { x: jobCard.inset - 4; y: 112; width: jobCard.width - 2 * x; height: 1; color: Theme.ruleStrong }

        Row {
            x: 28; y: 130
            spacing: 16
            SectionTitle { text: "Coating" }
            SectionNote { anchors.baseline: parent.children[0].baseline; text: "One at most \u2014 tap again to take it off" }
        }
        Row {
            x: jobCard.inset; y: 176
            spacing: jobCard.choiceGap
            Choice { control: page.screen.control("glossCoatingBtn"); width: jobCard.choiceWidth; label: "Gloss Coating" }
            Choice { control: page.screen.control("lustrelBtn"); width: jobCard.choiceWidth; label: "Ultra Gloss Coating" }
            Choice { control: page.screen.control("UVCoatingBtn"); width: jobCard.choiceWidth; label: "UV Coating" }
        }

        Rectangle {
            objectName: "choicesDivider"
            x: jobCard.inset - 4; y: 278
            width: jobCard.width - 2 * x; height: 1
            color: Theme.ruleStrong
        }

        Row {
            x: 28; y: 296
            spacing: 16
            SectionTitle { text: "Extra operations" }
            SectionNote { anchors.baseline: parent.children[0].baseline; text: "Any of the three" }
        }
        Row {
            x: jobCard.inset; y: 342
            spacing: jobCard.choiceGap
            Choice { control: page.screen.control("variableDataBtn"); width: jobCard.choiceWidth; label: "Variable Data"; isSwitch: true }
            Choice { control: page.screen.control("foldingBtn"); width: jobCard.choiceWidth; label: "Folding"; isSwitch: true }
            Choice { control: page.screen.control("laminationBtn"); width: jobCard.choiceWidth; label: "Lamination"; isSwitch: true }
        }
        SectionNote {
            objectName: "chargeNote"
            x: 28; y: 444
            width: jobCard.width - 56
            wrapMode: Text.WordWrap
            text: "Coatings, folding and lamination are charged per press sheet, variable data per piece."
        }
    }

    // The price.
    Rectangle {
        id: priceCard
        x: 636; y: 124
        width: 348; height: 528
        radius: 14
        color: Theme.paper

        ButtonItem {
            control: page.screen.control("FSCalculate")
            x: 24; y: 24
            width: priceCard.width - 48; height: 84
            label: "Calculate"
            plate: Theme.accent
            ink: Theme.paper
            fontSize: Theme.titleSize
        }

        Text {
            x: 24; y: 136
            width: priceCard.width - 48
            horizontalAlignment: Text.AlignHCenter
            text: "Quoted Price"
            color: Theme.muted
            font.pixelSize: Theme.bodySize
            font.bold: true
        }
        ControlItem {
            id: finalQuote
            control: page.screen.control("FinalQuote")
            x: 24; y: 160
            width: priceCard.width - 48; height: 88
            readonly property string shown: control ? control.text : ""
            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 24
                text: finalQuote.shown.length > 0 ? finalQuote.shown : "\u2014"
                color: page.screen.resultIsError ? Theme.errorText : Theme.ink
                opacity: finalQuote.shown.length > 0 ? 1 : 0.3
                font.pixelSize: 76
                font.bold: true
            }
        }
        // What kept Calculate from pricing: no quantity, or why the job cannot be priced.
        Text {
            objectName: "resultNote"
            x: 24; y: 248
            width: priceCard.width - 48; height: 48
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            // The longest, nothing fits with metric units, takes three smaller lines.
            fontSizeMode: Text.Fit
            minimumPixelSize: 11
            visible: text.length > 0
            text: page.screen.resultNote
            color: Theme.errorText
            font.pixelSize: Theme.smallSize + 1
        }
        // Administrators only: the shop's cost per sheet before mark-up.
        ControlItem {
            id: perSheet
            control: page.screen.control("pricePerSheet")
            x: 24; y: 298
            width: priceCard.width - 48; height: 40
            Rectangle {
                anchors.fill: parent
                radius: 6
                color: Theme.plateSubtle
                border.color: Theme.rule
            }
            Text {
                anchors.fill: parent
                anchors.margins: 8
                verticalAlignment: Text.AlignVCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                text: "Cost per sheet  " + (perSheet.control && perSheet.control.text.length > 0 ? perSheet.control.text : "\u2014")
                color: Theme.ink
                font.pixelSize: Theme.smallSize + 1
            }
        }

        ButtonItem {
            control: page.screen.control("DetailsBtn")
            x: 24; y: 360
            width: priceCard.width - 48; height: 60
            label: "Job Details"
            plate: Theme.panel
        }
        ButtonItem {
            control: page.emailControl
            x: 24; y: 436
            width: priceCard.width - 48; height: 64
            label: "E-mail Quote"
            plate: page.emailControl && page.emailControl.active ? Theme.backdrop : Theme.disabledPlate
            ink: page.emailControl && page.emailControl.active ? Theme.paper : Theme.disabledInk
        }
    }

    BackButton { control: page.screen.control("FSBack2") }
    ButtonItem {
        control: page.screen.control("StartOverBtn")
        x: page.width - width - Theme.footMargin; y: Theme.footY
        width: 200; height: Theme.footHeight
        label: "Start Over"
        plate: Theme.darkButton
        ink: Theme.paper
    }
}
