import QtQuick
import Brellow.Ui

Item {
    required property var screen
    width: 1024
    height: 768
}
