pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Account

// The welcome slide: what an account is for, and the way on.
SlideCard {
    id: page
    required property RegInitial screen
    control: page.screen.place
    heading: "Your shop account"
    note: "Your account keeps your quote history and sends your quotes by e-mail. Everything else works without it."
    cardHeight: 360

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 16
        ButtonItem { control: page.screen.control("cancelBtn"); width: 150; height: 56; label: "Cancel" }
        ButtonItem {
            control: page.screen.control("contBtn")
            width: 150
            height: 56
            label: "Continue"
            plate: Theme.accent
            ink: Theme.paper
        }
    }
}
