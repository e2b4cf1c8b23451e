pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.App.StartScreen

// The walk-through over the start screen. The clip `SSIntro` has 11 frames: the welcome, then
// each of the five slides playing and then paused on its last frame, then the end. Which buttons
// are on a frame is the screen's business; this draws the frame it is on.
Item {
    id: intro
    required property SSIntro screen
    readonly property Control clip: screen.control("SSIntro")
    readonly property int frame: clip ? clip.frame : 1
    // The slide a frame belongs to: 1 to 5 on frames 2 to 10, 0 on the welcome and the end.
    readonly property int step: frame >= 2 && frame <= 10 ? Math.floor(frame / 2) : 0
    // The welcome without the tour (after a metric choice): only the skip answers, so it is
    // drawn as the way in.
    readonly property bool welcomeOnly: frame === 1 && !screen.control("beginBtn").takesTouches
    readonly property var steps: [
        { title: "Describe the job", text: "Type the finished size and pick the paper stock from the shop's catalogue." },
        { title: "Lay it out", text: "The pieces are laid out on the press sheet and the sheets for your quantity counted." },
        { title: "Quantity and finishing", text: "Enter the quantity, then add a coating and any extra operations." },
        { title: "Your price", text: "The shop's price is your cost; your mark-up on top makes the quoted price and your profit." },
        { title: "E-mail the quote", text: "Send the quote to your customer with your logo. The shop numbers it and keeps it for you." }
    ]
    width: 1024
    height: 768

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.65
        MouseArea { anchors.fill: parent }
    }

    ControlItem {
        id: card
        control: intro.clip
        x: 52; y: 34; width: 920; height: 700

        Rectangle { anchors.fill: parent; radius: 22; color: Theme.paper }

        // Where the broker is: five marks, the current one lit.
        Row {
            x: 60; y: 38; spacing: 10
            visible: intro.step > 0
            Repeater {
                model: 5
                Rectangle {
                    required property int index
                    width: index + 1 === intro.step ? 48 : 28; height: 8; radius: 4
                    color: index + 1 <= intro.step ? Theme.accent : Theme.rule
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 8
                text: "Step " + intro.step + " of 5"
                color: Theme.muted; font.pixelSize: Theme.smallSize
            }
        }

        // The stage of the slides, the welcome and the end.
        Item {
            id: stage
            x: 60; y: 84; width: 800; height: 400

            Rectangle {
                anchors.fill: parent
                visible: intro.frame === 1 || intro.frame === 11
                radius: 14
                color: Theme.backdrop
                Column {
                    anchors.centerIn: parent
                    spacing: 22
                    visible: intro.frame === 1
                    BrandLogo {
                        anchors.horizontalCenter: parent.horizontalCenter
                        scale: 1.6
                        height: 120
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Welcome"
                        color: Theme.paper; font.pixelSize: 44; font.bold: true
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Price flat sheets and booklets from your print shop's own prices."
                        color: Theme.panel; font.pixelSize: Theme.bodySize
                    }
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 22
                    visible: intro.frame === 11
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 110; height: 110; radius: 55
                        color: Theme.accent
                        Text { anchors.centerIn: parent; text: "✓"; color: Theme.paper; font.pixelSize: 64; font.bold: true }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "You're ready"
                        color: Theme.paper; font.pixelSize: 44; font.bold: true
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "Tap Flat Sheet or Booklet to price your first job."
                        color: Theme.panel; font.pixelSize: Theme.bodySize
                    }
                }
            }

            Slide1 { control: intro.screen.control("slide1") }
            Slide2 { control: intro.screen.control("slide2") }
            Slide3 { control: intro.screen.control("slide3") }
            Slide4 { control: intro.screen.control("slide4") }
            Slide5 { control: intro.screen.control("slide5") }
        }

        // What the frame is about.
        Column {
            x: 60; y: 512; width: 540; spacing: 8
            Text {
                text: intro.step > 0 ? intro.steps[intro.step - 1].title
                      : intro.frame === 11 ? "That's a quote"
                      : intro.welcomeOnly ? "Ready when you are" : "A quote in five steps"
                color: Theme.ink; font.pixelSize: Theme.headingSize + 4; font.bold: true
            }
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: intro.step > 0 ? intro.steps[intro.step - 1].text
                      : intro.frame === 11 ? "Describe, lay out, finish, price and send: every quote goes this way."
                      : intro.welcomeOnly ? "Describe a job, get the shop's price, add your mark-up and e-mail the quote."
                      : "A short tour of how a job becomes a priced quote in your customer's inbox."
                color: Theme.ink; opacity: 0.75; font.pixelSize: Theme.bodySize
            }
        }

        ButtonItem {
            control: intro.screen.control("skipTut")
            x: intro.welcomeOnly ? 640 : 690
            y: intro.welcomeOnly ? 600 : 22
            width: intro.welcomeOnly ? 220 : 170
            height: intro.welcomeOnly ? 64 : 44
            label: intro.welcomeOnly ? "Start quoting" : "Skip the tour"
            plate: intro.welcomeOnly ? Theme.accent : Theme.plateLight
            ink: intro.welcomeOnly ? Theme.paper : Theme.ink
            fontSize: intro.welcomeOnly ? Theme.headingSize : Theme.smallSize + 2
        }
        ButtonItem {
            control: intro.screen.control("beginBtn")
            x: 640; y: 600; width: 220; height: 64
            label: "Show me how"
            plate: Theme.accent; ink: Theme.paper; fontSize: Theme.headingSize
        }
        ButtonItem {
            control: intro.screen.control("nextBtn")
            x: 640; y: 600; width: 220; height: 64
            label: "Next"
            plate: Theme.accent; ink: Theme.paper; fontSize: Theme.headingSize
        }
        ButtonItem {
            control: intro.screen.control("finishBtn")
            x: 640; y: 600; width: 220; height: 64
            label: "Start quoting"
            plate: Theme.accent; ink: Theme.paper; fontSize: Theme.headingSize
        }
    }
}
