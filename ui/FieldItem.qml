import QtQuick

// A text field bound to its control: shows the control's text (masked where asked), and hands
// every edit to the screen, which applies the field's input rules and delivers a key release.
ControlItem {
    id: field
    property int fontSize: Theme.bodySize
    property int alignment: TextInput.AlignLeft
    implicitWidth: 200
    implicitHeight: Theme.touchTarget

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Theme.paper
        border.color: input.activeFocus ? Theme.accent : Theme.muted
        border.width: input.activeFocus ? 2 : 1
    }
    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: field.alignment
        font.pixelSize: field.fontSize
        color: Theme.ink
        clip: true
        enabled: field.control ? field.control.takesTouches : false
        echoMode: field.control && field.control.masked ? TextInput.Password : TextInput.Normal
        maximumLength: field.control && field.control.maxChars > 0 ? field.control.maxChars : 32767
        text: field.control ? field.control.text : ""
        onTextEdited: {
            field.control.enterText(text)
            if (text !== field.control.text)
                text = field.control.text
        }
        Connections {
            target: field.control
            function onFocusedChanged() { if (!field.control.focused) input.focus = false }
        }
    }
}
