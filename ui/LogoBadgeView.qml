pragma ComponentBehavior: Bound
import QtQuick
import Brellow.Ui

// A logo badge in the 147 x 84 slot: the brand artwork, or the badge's custom image in its place.
// Without a badge it is the brand artwork alone.
Item {
    id: badgeView
    required property LogoBadge badge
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
