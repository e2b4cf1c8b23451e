pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.App.StartScreen

// The first-run question: in which unit the shop's paper stock sizes are given. Only those are
// read in the unit chosen; finished sizes, bleed and margin stay in inches. A card over the
// dimmed start screen; the dimming takes every touch, so only the two answers work.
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
        width: 620
        height: choices.y + choices.height + 40
        anchors.centerIn: parent
        radius: 20
        color: Theme.paper

        Column {
            id: words
            x: 40; y: 36
            width: card.width - 80
            spacing: 14
            Text {
                objectName: "unitQuestion"
                width: parent.width
                text: "Which unit are your paper sizes in?"
                color: Theme.ink
                wrapMode: Text.WordWrap
                font.pixelSize: Theme.titleSize - 6
                font.bold: true
            }
            Text {
                objectName: "unitExplanation"
                width: parent.width
                text: "The sheet sizes of the shop's paper stocks are read in this unit. "
                      + "Finished sizes, bleed and margin stay in inches. "
                      + "You can change this later in General Settings."
                color: Theme.ink
                opacity: 0.75
                wrapMode: Text.WordWrap
                lineHeight: 1.1
                font.pixelSize: Theme.bodySize
            }
        }

        Row {
            id: choices
            x: 40
            y: words.y + words.height + 32
            spacing: 20
            UnitChoice {
                control: dialog.screen.control("metricBtn")
                title: "Metric"
                example: "Sheets: 320 × 450 mm"
            }
            UnitChoice {
                control: dialog.screen.control("standardBtn")
                title: "Standard"
                example: "Sheets: 12 × 18 in"
            }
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
