pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.App.SettingsMenu

// The settings menu: the broker's own settings on the left, the shop's pricing screens on the
// right (shown in administrator mode only), each button with its label beside it. While the
// pricing column is hidden the broker's column sits in the middle of the stage.
Rectangle {
    id: menu
    required property Settings screen
    readonly property bool pricingShown: screen.control("adtlOpsBtn").opacity > 0
    width: 1024
    height: 768
    color: Theme.backdrop

    // One menu entry: a button and its label (a placed element of its own that takes no touches).
    component Entry: Item {
        id: entry
        property string buttonName
        property string labelName
        property string title
        property string detail
        property color plate: Theme.paper
        width: 440
        height: 72
        ButtonItem {
            id: button
            control: menu.screen.control(entry.buttonName)
            width: 210
            height: 64
            anchors.verticalCenter: parent.verticalCenter
            label: entry.title
            plate: entry.plate
        }
        ControlItem {
            id: entryLabel
            control: entry.labelName.length > 0 ? menu.screen.control(entry.labelName) : null
            visible: entryLabel.control ? entryLabel.control.visible && entryLabel.control.opacity > 0 : button.visible
            anchors.left: button.right
            anchors.leftMargin: 18
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: caption.implicitHeight
            Text {
                id: caption
                width: parent.width
                text: entry.detail
                wrapMode: Text.Wrap
                color: Theme.panel
                font.pixelSize: Theme.bodySize - 1
                lineHeight: 1.1
            }
        }
    }

    // Title bar with the logo badge in the logo slot; the badge is also where the hidden
    // administrator gesture is tapped.
    TitleBar {
        badgeControl: menu.screen.control("BRlogo")
        badge: menu.screen.badge
        title: "Settings"
    }

    // The broker's column.
    Column {
        id: brokerColumn
        x: menu.pricingShown ? 48 : (menu.width - width) / 2
        y: 136
        spacing: 18
        Text {
            text: "Your settings"
            color: Theme.paper
            font.pixelSize: Theme.headingSize
            font.bold: true
            height: 40
        }
        Entry {
            buttonName: "generalBtn"; labelName: "a"
            title: "General"
            detail: "Your mark-up and units"
        }
        Entry {
            buttonName: "emailLogoBtn"; labelName: "f"
            title: "E-mail & Logo"
            detail: "Company details, default message and your own logo"
        }
        Entry {
            buttonName: "regBtn"; labelName: "regType"
            title: "Account"
            detail: "Sign in, register, or change your account details"
        }
        Entry {
            buttonName: "contactBtn"
            title: "Contact Support"
            detail: "Write to the print shop from your mail app"
        }
    }

    // The support address, where no mail program took Contact Support's link.
    ControlItem {
        id: supportLine
        control: menu.screen.control("supportAddress")
        x: brokerColumn.x
        y: brokerColumn.y + brokerColumn.height + 16
        width: 440
        height: supportText.implicitHeight
        Text {
            id: supportText
            width: parent.width
            text: supportLine.control.text
            wrapMode: Text.Wrap
            color: Theme.paper
            font.pixelSize: Theme.bodySize - 1
            font.bold: true
        }
    }

    // The shop's pricing column, for the administrator.
    Rectangle {
        visible: menu.pricingShown
        x: 516
        y: 120
        width: 1
        height: 440
        color: Theme.darkRule
    }
    Column {
        x: 548
        y: 136
        spacing: 18
        Text {
            text: "Shop pricing"
            color: Theme.accent
            font.pixelSize: Theme.headingSize
            font.bold: true
            height: 40
            opacity: menu.screen.control("b").opacity
        }
        Entry {
            buttonName: "adtlOpsBtn"; labelName: "b"
            title: "Additional Ops"
            detail: "Variable data, folding, lamination and coatings"
        }
        Entry {
            buttonName: "paperStockBtn"; labelName: "c"
            title: "Paper Stocks"
            detail: "The paper catalogue: names, sheet sizes and costs"
        }
        Entry {
            buttonName: "priceBreaksBtn"; labelName: "d"
            title: "Price Breaks"
            detail: "Quantity up-charge ranges and advanced pricing"
        }
        Entry {
            buttonName: "bookletSettingsBtn"; labelName: "eType"
            title: "Booklets"
            detail: "Saddle stitching and perfect binding charges"
        }
    }

    BackButton { control: menu.screen.control("SettingsBack") }
}
