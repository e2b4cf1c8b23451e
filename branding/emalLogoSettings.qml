pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Branding

// The broker's e-mail details and logo: on the left the company block, phone and default message
// that the quote e-mails carry, on the right the logo they show (the large badge) with the pick
// and the reset; Back and Save along the foot. The stage is 1024 x 768.
Rectangle {
    id: page
    required property EmalLogoSettings screen
    width: 1024
    height: 768
    color: Theme.backdrop

    // Taps between the controls end text entry.
    BrellowBackground { screen: page.screen; anchors.fill: parent }

    // Title bar with the small badge in the logo slot.
    TitleBar {
        badgeControl: page.screen.control("BRlogo")
        badge: page.screen.badge
        title: "E-mail & Logo"
        note: "What your quote e-mails carry"
    }

    // One field with its caption above it.
    component Labelled: Item {
        id: labelled
        property string name
        property string caption
        width: 240
        height: 22 + Theme.touchTarget + 4
        Text {
            text: labelled.caption
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            font.bold: true
        }
        FieldItem {
            id: labelledField
            control: page.screen.control(labelled.name)
            y: 22
            width: labelled.width
            height: Theme.touchTarget + 4
            fill: Theme.fieldFill
            // An empty detail shows its preset in its place, never as its text.
            Text {
                objectName: labelled.name + "Placeholder"
                anchors.fill: parent
                anchors.leftMargin: labelledField.margin
                anchors.rightMargin: labelledField.margin
                verticalAlignment: Text.AlignVCenter
                visible: labelledField.control !== null && labelledField.control.text === ""
                text: page.screen.placeholderOf(labelled.name)
                elide: Text.ElideRight
                color: Theme.muted
                font.pixelSize: labelledField.fontSize
            }
        }
    }

    // The company block of the e-mail footer and the default message.
    Rectangle {
        id: details
        x: 40; y: 120
        width: 560; height: 552
        radius: 14
        color: Theme.paper

        Text {
            x: 28; y: 20
            text: "Your details"
            color: Theme.ink
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        Labelled { x: 28; y: 64; width: 504; name: "yourCompany"; caption: "Company" }
        Labelled { x: 28; y: 140; width: 504; name: "yourAddress"; caption: "Street address" }
        Labelled { x: 28; y: 216; width: 208; name: "town"; caption: "City" }
        Labelled { x: 252; y: 216; width: 112; name: "stateBox"; caption: "State" }
        Labelled { x: 380; y: 216; width: 152; name: "zip"; caption: "Zip" }
        Labelled { x: 28; y: 292; width: 240; name: "country"; caption: "Country" }
        Labelled { x: 284; y: 292; width: 248; name: "yourPhone"; caption: "Phone" }
        Rectangle { x: 28; y: 378; width: 504; height: 1; color: Theme.rule }
        Labelled { x: 28; y: 394; width: 504; name: "yourMessage"; caption: "Default message of a quote e-mail" }
        Text {
            x: 28; y: 476
            width: 504
            text: "A field empties when you touch it. Save keeps what the fields show."
            wrapMode: Text.Wrap
            color: Theme.muted
            font.pixelSize: Theme.smallSize
        }
    }

    // The logo: the large badge as a preview on the title bar's colour, where the logo shows.
    Rectangle {
        id: logoCard
        x: 624; y: 120
        width: 360; height: 552
        radius: 14
        color: Theme.paper

        Text {
            x: 22; y: 20
            text: "Your logo"
            color: Theme.ink
            font.pixelSize: Theme.headingSize
            font.bold: true
        }
        Rectangle {
            id: plate
            x: 10; y: 64
            width: parent.width - 20
            height: preview.height + 24
            radius: 8
            color: Theme.titleBar

            Item {
                id: preview
                objectName: "logoMC2"
                x: 11; y: 12
                width: 315
                height: 180
                clip: true
                // The brand mark, enlarged within the preview (its name runs past its slot).
                BrandLogo {
                    objectName: "logo2"
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: -20
                    scale: 1.75
                    opacity: page.screen.largeBadge.artworkOpacity
                }
                ImageItem {
                    objectName: "largeLogoImage"
                    anchors.fill: parent
                    visible: page.screen.largeBadge.holderShown
                    image: page.screen.largeBadge.image
                }
            }
        }
        Text {
            x: 22; y: plate.y + plate.height + 14
            width: parent.width - 44
            text: "Your logo replaces the Brellow Fennix logo on every screen and in your quote e-mails."
            wrapMode: Text.Wrap
            color: Theme.muted
            font.pixelSize: Theme.smallSize + 1
        }
        ButtonItem {
            control: page.screen.control("uploadLogo")
            x: 22; y: 356
            width: parent.width - 44; height: 60
            label: "Choose Your Logo"
            plate: Theme.accent
            ink: Theme.paper
        }
        ButtonItem {
            control: page.screen.control("resetToDefault")
            x: 22; y: 428
            width: parent.width - 44; height: 60
            label: "Use the Brellow Fennix Logo"
        }
        ControlItem {
            id: message
            control: page.screen.control("logoMessage")
            x: 22; y: 500
            width: parent.width - 44
            height: messageText.implicitHeight
            Text {
                id: messageText
                width: parent.width
                text: message.control ? message.control.text : ""
                wrapMode: Text.Wrap
                color: Theme.errorText
                font.pixelSize: Theme.bodySize - 2
                font.bold: true
            }
        }
    }

    BackButton { control: page.screen.control("generalBack") }
    // Said after a save, until the next edit.
    ControlItem {
        id: savedMessage
        control: page.screen.control("savedMessage")
        x: 1024 - Theme.footMargin - 180 - 20 - width
        y: Theme.footY
        width: 200; height: Theme.footHeight
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2713 " + (savedMessage.control ? savedMessage.control.text : "")
            color: Theme.doneText
            font.pixelSize: Theme.bodySize
            font.bold: true
        }
    }
    ButtonItem {
        control: page.screen.control("generalSave")
        x: 1024 - Theme.footMargin - width
        y: Theme.footY
        width: 180; height: Theme.footHeight
        label: "Save"
        plate: Theme.accent
        ink: Theme.paper
    }
}
