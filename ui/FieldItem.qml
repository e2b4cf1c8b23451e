pragma ComponentBehavior: Bound
import QtQuick

// A text field bound to its control: shows the control's text (masked where asked), and hands
// every edit to the screen, which applies the field's input rules and delivers a key release.
ControlItem {
    id: field
    property int fontSize: Theme.bodySize
    property bool bold: false
    property int alignment: TextInput.AlignLeft
    property color fill: Theme.paper
    property int radius: 6
    // Space between the box and the text, at each side.
    property int margin: 10
    // The keyboard's enter key; Done (Qt.EnterKeyDone) also puts the keyboard away.
    property int enterKey: Qt.EnterKeyDefault
    // Which soft keyboard the field asks for (Qt.ImhDigitsOnly, Qt.ImhFormattedNumbersOnly, ...).
    property int keyboard: Qt.ImhNone
    // Taking the focus selects the whole text, so what is typed next replaces it: a number field
    // shows a preset or a stored number, and a finger landing in the middle of "0" must not turn
    // a typed 40 into 400.
    property bool selectOnFocus: numeric
    // A number longer than the box is drawn smaller until it fits, never cut.
    property bool shrinkToFit: numeric
    readonly property bool numeric: (keyboard & (Qt.ImhDigitsOnly | Qt.ImhFormattedNumbersOnly)) !== 0
    implicitWidth: 200
    implicitHeight: Theme.touchTarget

    Rectangle {
        anchors.fill: parent
        radius: field.radius
        color: field.fill
        border.color: input.activeFocus ? Theme.accent : Theme.muted
        border.width: input.activeFocus ? 2 : 1
    }
    TextInput {
        id: input
        anchors.fill: parent
        anchors.leftMargin: field.margin
        anchors.rightMargin: field.margin
        verticalAlignment: TextInput.AlignVCenter
        horizontalAlignment: field.alignment
        font.pixelSize: field.shrinkToFit && fullWidth.advanceWidth > width
                        ? Math.max(8, Math.floor(field.fontSize * width / fullWidth.advanceWidth))
                        : field.fontSize
        font.bold: field.bold
        color: Theme.ink
        selectionColor: Theme.accent
        selectedTextColor: Theme.paper
        clip: true
        enabled: field.control ? field.control.takesTouches : false
        inputMethodHints: field.keyboard
        EnterKey.type: field.enterKey
        echoMode: field.control && field.control.masked ? TextInput.Password : TextInput.Normal
        maximumLength: field.control && field.control.maxChars > 0 ? field.control.maxChars : 32767
        text: field.control ? field.control.text : ""
        onTextEdited: {
            field.control.enterText(text)
            if (text !== field.control.text)
                text = field.control.text
        }
        onAccepted: if (field.enterKey === Qt.EnterKeyDone) focus = false
        onActiveFocusChanged: if (activeFocus && field.selectOnFocus) selectAll()
        // The text's width at the field's own size, against which it is shrunk.
        TextMetrics {
            id: fullWidth
            font.pixelSize: field.fontSize
            font.bold: field.bold
            text: field.shrinkToFit ? input.text : ""
        }
        Connections {
            target: field.control
            function onFocusedChanged() { if (!field.control.focused) input.focus = false }
        }
    }

    // The text input takes the touch for its cursor and focus; this layer on top watches the same
    // touch without taking it, so the field's press, release and click reach the screen as well.
    Item {
        anchors.fill: parent
        z: 1
        PointHandler {
            property bool inside: false
            // The input had the focus before this touch: the touch places the cursor only.
            property bool hadFocus: false
            enabled: field.control ? field.control.takesTouches : false
            onPointChanged: if (active) inside = parent.contains(point.position)
            onActiveChanged: {
                if (active) {
                    inside = true
                    hadFocus = input.activeFocus
                    field.control.press()
                } else {
                    // The press that gave the focus also placed the cursor, which undid the
                    // selection made on focus: select again once the finger lifts.
                    if (field.selectOnFocus && !hadFocus && input.activeFocus)
                        input.selectAll()
                    if (inside && field.control.takesTouches) {
                        field.control.release()
                        field.control.click()
                    }
                    inside = false
                }
            }
        }
    }
}
