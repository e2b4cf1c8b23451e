pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui
import Brellow.Account

// The registration slide: the ten details of a new account in two columns, the password masked.
SlideCard {
    id: page
    required property RegInfo screen
    control: page.screen.place
    heading: "Register"
    note: "Your address and a password make the account; the rest goes on your quotes."
    cardWidth: 860
    cardHeight: 640

    component Entry: Column {
        id: entry
        property string name
        property string caption
        property int keyboard: Qt.ImhNone
        width: 380
        spacing: 4
        Text { text: entry.caption; color: Theme.ink; font.pixelSize: Theme.smallSize; font.bold: true }
        FieldItem {
            control: page.screen.control(entry.name)
            width: parent.width
            height: 48
            keyboard: entry.keyboard
        }
    }

    Grid {
        columns: 2
        columnSpacing: 20
        rowSpacing: 10
        Entry { name: "nameText"; caption: "Name" }
        Entry { name: "coText"; caption: "Company" }
        Entry { name: "emailText"; caption: "E-mail"; keyboard: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase }
        Entry { name: "passwordText"; caption: "Password"; keyboard: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText }
        Entry { name: "addyText"; caption: "Street address" }
        Entry { name: "cityText"; caption: "City" }
        Entry { name: "stateText"; caption: "State" }
        Entry { name: "zipText"; caption: "Postal code" }
        Entry { name: "phoneText"; caption: "Phone"; keyboard: Qt.ImhDialableCharactersOnly }
        Entry { name: "countryText"; caption: "Country" }
    }
    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 16
        ButtonItem { control: page.screen.control("cancelBtn"); width: 150; height: 56; label: "Cancel" }
        ButtonItem {
            control: page.screen.control("regBtn2")
            width: 150
            height: 56
            label: "Register"
            plate: Theme.accent
            ink: Theme.paper
        }
    }
}
