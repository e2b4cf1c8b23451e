pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// A message panel over the current screen: a card with the panel's wording (the wording of its
// name, or the text the panel brings), at the panel's opacity while it fades.
Item {
    id: view
    required property var panel
    objectName: panel ? panel.name : ""
    opacity: panel ? panel.opacity : 0
    visible: panel ? panel.shown : false

    readonly property var wording: ({
        "errorMC2": "The shop could not be reached. Please check the connection.",
        "errorMC3": "That did not work. Please check what you typed.",
        "errorMC4": "The change was refused.",
        "errorMC6": "The registration was refused.",
        "regLogConfirm": "You are signed in.",
        "regConfirm": "You are registered. Please confirm your address from the e-mail the shop sent you.",
        "invoiceConfirm": "The quote was sent again.",
        "orderConfirm": "Your order was sent to the shop.",
        "emailConfirm": "The quote was sent."
    })

    Rectangle {
        anchors.centerIn: parent
        width: 560
        // Room for a wording that says what happened and what to do.
        height: Math.max(120, panelText.implicitHeight + 40)
        radius: 16
        color: Theme.panel
        border.color: Theme.accent
        border.width: 2
        Text {
            id: panelText
            anchors.centerIn: parent
            width: parent.width - 40
            // A panel may bring its own wording for one use of its name.
            text: view.panel && view.panel.text.length > 0 ? view.panel.text
                                                           : (view.wording[view.objectName] || view.objectName)
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            objectName: "panelText"
            color: Theme.ink
            font.pixelSize: Theme.headingSize
        }
    }
}
