pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Quoting.Booklet

// The booklet binding charges as a table: saddle stitching and perfect binding as rows, the
// charge per book and the set-up per job as columns. The stage is 1024 x 768.
Item {
    id: page
    required property BookletSettings screen
    width: 1024
    height: 768

    readonly property int labelColumn: 40
    readonly property int perBookColumn: 400
    readonly property int setupColumn: 616
    readonly property int fieldWidth: 150

    // Background clip: taps between the controls end text entry.
    BrellowBackground { screen: page.screen; anchors.fill: parent }

    // Title bar with the logo slot.
    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        logoSlot: page.screen.logoSlot
        title: "Booklet Finishing"
        note: "Shop pricing settings"
    }

    // A dollar amount: "$" and the field of that name.
    component Charge: Row {
        id: charge
        property string field
        spacing: 8
        Text {
            height: 56
            verticalAlignment: Text.AlignVCenter
            text: "$"
            color: Theme.ink
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        FieldItem {
            control: page.screen.control(charge.field)
            keyboard: Qt.ImhFormattedNumbersOnly
            width: page.fieldWidth
            height: 56
            fontSize: Theme.headingSize
            alignment: TextInput.AlignHCenter
        }
    }

    // A saddle-stitched booklet seen from the spine side: folded sheets with two staples.
    component SaddleIcon: Item {
        width: 64; height: 56
        Rectangle { x: 4; y: 6; width: 56; height: 44; radius: 3; color: Theme.plateLight; border.color: Theme.muted }
        Rectangle { x: 31; y: 6; width: 2; height: 44; color: Theme.muted }
        Rectangle { x: 29; y: 14; width: 6; height: 8; radius: 1; color: Theme.accent }
        Rectangle { x: 29; y: 34; width: 6; height: 8; radius: 1; color: Theme.accent }
    }
    // A perfect-bound book: a square, glued spine.
    component PerfectIcon: Item {
        width: 64; height: 56
        Rectangle { x: 4; y: 6; width: 12; height: 44; radius: 2; color: Theme.accent }
        Rectangle { x: 16; y: 6; width: 44; height: 44; radius: 3; color: Theme.plateLight; border.color: Theme.muted }
        Repeater {
            model: 3
            Rectangle { required property int index; x: 24; y: 16 + index * 10; width: 28; height: 2; color: Theme.muted }
        }
    }

    component BindingRow: Item {
        id: binding
        property string title
        property string detail
        property string perBook
        property string setup
        default property alias icon: iconSlot.data
        width: card.width
        height: 92
        Item { id: iconSlot; x: page.labelColumn; width: 64; height: 56; anchors.verticalCenter: parent.verticalCenter }
        Column {
            x: page.labelColumn + 80
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text { text: binding.title; color: Theme.ink; font.pixelSize: Theme.headingSize; font.bold: true }
            Text { text: binding.detail; color: Theme.ink; opacity: 0.65; font.pixelSize: Theme.smallSize + 1 }
        }
        Charge { x: page.perBookColumn; anchors.verticalCenter: parent.verticalCenter; field: binding.perBook }
        Charge { x: page.setupColumn; anchors.verticalCenter: parent.verticalCenter; field: binding.setup }
    }

    Rectangle {
        id: card
        x: 92; y: 128
        width: 840; height: 520
        radius: 14
        color: Theme.paper

        Text {
            x: page.labelColumn; y: 28
            text: "Binding charges"
            color: Theme.ink
            font.pixelSize: Theme.headingSize + 4
            font.bold: true
        }
        Text {
            x: page.labelColumn; y: 68
            text: "Every booklet quote adds one binding: its charge per book and its set-up per job."
            color: Theme.ink
            opacity: 0.75
            font.pixelSize: Theme.bodySize
        }

        // Column heads.
        Text {
            x: page.perBookColumn + 24; y: 116
            width: page.fieldWidth
            horizontalAlignment: Text.AlignHCenter
            text: "Per book"
            color: Theme.muted
            font.pixelSize: Theme.bodySize
            font.bold: true
        }
        Text {
            x: page.setupColumn + 24; y: 116
            width: page.fieldWidth
            horizontalAlignment: Text.AlignHCenter
            text: "Set-up per job"
            color: Theme.muted
            font.pixelSize: Theme.bodySize
            font.bold: true
        }

        Column {
            y: 146
            width: card.width
            Rectangle { x: 24; width: card.width - 48; height: 1; color: Theme.rule }
            BindingRow {
                title: "Saddle stitching"
                detail: "Stapled through the fold"
                perBook: "saddleChargePer"
                setup: "saddleSetup"
                SaddleIcon {}
            }
            Rectangle { x: 24; width: card.width - 48; height: 1; color: Theme.rule }
            BindingRow {
                title: "Perfect binding"
                detail: "Square spine, glued"
                perBook: "perfectChargePer"
                setup: "perfectSetup"
                PerfectIcon {}
            }
            Rectangle { x: 24; width: card.width - 48; height: 1; color: Theme.rule }
        }

        // Booklet making in line: carried with the settings, not part of any price.
        Text {
            x: page.labelColumn; y: 352
            height: 48
            verticalAlignment: Text.AlignVCenter
            text: "In-line booklet making"
            color: Theme.ink
            opacity: 0.65
            font.pixelSize: Theme.bodySize
        }
        Row {
            x: page.perBookColumn; y: 352
            spacing: 8
            Text {
                height: 48
                verticalAlignment: Text.AlignVCenter
                text: "$"
                color: Theme.ink
                opacity: 0.65
                font.pixelSize: Theme.bodySize
            }
            FieldItem {
                control: page.screen.control("inlineBookletCharge")
                width: page.fieldWidth
                height: 48
                alignment: TextInput.AlignHCenter
            }
        }
        Text {
            x: page.setupColumn + 24; y: 352
            height: 48
            verticalAlignment: Text.AlignVCenter
            text: "Not used in prices"
            color: Theme.muted
            font.pixelSize: Theme.smallSize + 1
            font.italic: true
        }

        ControlItem {
            id: saveMessage
            control: page.screen.control("saveMessage")
            x: page.labelColumn; y: 446
            width: 500
            height: messageText.implicitHeight
            Text {
                id: messageText
                width: parent.width
                text: saveMessage.control ? saveMessage.control.text : ""
                wrapMode: Text.Wrap
                color: saveMessage.control && !saveMessage.control.warning ? Theme.doneText : Theme.errorText
                font.pixelSize: Theme.bodySize
                font.bold: true
            }
        }

        ButtonItem {
            control: page.screen.control("generalSave")
            x: card.width - width - 40
            y: card.height - height - 32
            width: 180; height: 60
            label: "Save"
            plate: Theme.accent
            ink: Theme.paper
        }
    }

    BackButton { control: page.screen.control("generalBack") }
}
