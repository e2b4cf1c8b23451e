import QtQuick
import Brellow.Ui

// A logo badge in the 147 x 84 slot: the brand artwork, or the badge's custom image in its place.
Item {
    id: badgeView
    required property var badge
    width: 147
    height: 84

    BrandLogo {
        objectName: "logo"
        anchors.fill: parent
        opacity: badgeView.badge ? badgeView.badge.artworkOpacity : 1
    }
    ImageItem {
        anchors.fill: parent
        visible: badgeView.badge ? badgeView.badge.holderShown : false
        image: badgeView.badge ? badgeView.badge.image : null
    }
}
