pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.App.StartScreen

// The first-run question: metric or standard units. A card over the dimmed start screen; the
// dimming takes every touch, so only the two answers work.
Item {
    id: dialog
    required property SetUnitPrefs screen
    width: 1024
    height: 768

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.6
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        id: card
        width: 620; height: 380
        anchors.centerIn: parent
        radius: 20
        color: Theme.paper

        Text {
            x: 40; y: 38
            text: "Which units do you work in?"
            color: Theme.ink
            font.pixelSize: Theme.titleSize
            font.bold: true
        }
        Text {
            x: 40; y: 94; width: card.width - 80
            text: "Finished sizes, bleeds and margins are entered and shown in these units."
            color: Theme.ink
            opacity: 0.75
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.bodySize
        }

        UnitChoice {
            control: dialog.screen.control("metricBtn")
            x: 40; y: 170
            title: "Metric"
            example: "90 × 55 mm"
        }
        UnitChoice {
            control: dialog.screen.control("standardBtn")
            x: 320; y: 170
            title: "Standard"
            example: "3.5 × 2 in"
        }
    }

    component UnitChoice: ControlItem {
        id: choice
        property string title
        property string example
        width: 260; height: 160

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: choice.pressed ? Qt.darker(Theme.panel, 1.12) : Theme.plateLight
            border.color: choice.pressed ? Theme.accent : Theme.track
            border.width: 2
        }
        // A ruler, ticked the unit's way.
        Rectangle {
            x: 24; y: 22; width: choice.width - 48; height: 26; radius: 3
            color: Theme.accent
            Repeater {
                model: 11
                Rectangle {
                    required property int index
                    x: 6 + index * (parent.width - 12) / 10
                    width: 2
                    height: index % 5 === 0 ? 14 : 8
                    color: Theme.paper
                }
            }
        }
        Text {
            x: 24; y: 64
            text: choice.title
            color: Theme.ink
            font.pixelSize: Theme.headingSize + 4
            font.bold: true
        }
        Text {
            x: 24; y: 106
            text: choice.example
            color: Theme.ink
            opacity: 0.7
            font.pixelSize: Theme.bodySize
        }
    }
}
