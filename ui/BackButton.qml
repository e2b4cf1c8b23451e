import QtQuick

// The way back from a screen: the same button in the same place on every screen, at the left of
// the foot row.
ButtonItem {
    x: Theme.footMargin
    y: Theme.footY
    width: Theme.backWidth
    height: Theme.footHeight
    label: "Back"
    plate: Theme.panel
    ink: Theme.ink
}
