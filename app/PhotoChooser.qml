pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs

// The desktop's photo library: the broker's logo is picked from a JPEG or PNG file, starting in
// the Pictures folder. The chooser tells the photo library it is there, opens when asked and
// hands back what the broker chose.
Item {
    id: chooser
    required property var photos

    FileDialog {
        id: dialog
        objectName: "photoChooser"
        title: "Choose your logo"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Pictures (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)"]
        currentFolder: chooser.photos.startFolder
        onAccepted: chooser.photos.chosen(selectedFile)
        onRejected: chooser.photos.cancelled()
    }
    Connections {
        target: chooser.photos
        function onOpenRequested() { dialog.open() }
    }
    Component.onCompleted: chooser.photos.attachChooser()
    Component.onDestruction: chooser.photos.detachChooser()
}
