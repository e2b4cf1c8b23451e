#pragma once
#include <QImage>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brellow {

class AppContext;
class Control;

class PrivateStorage;

// The broker's logo as the badges show it during the run: the image the small badges show, at
// their drawn size, and the large badge's image, at its drawn size. Both come from one decode of
// the logo file (decodeCustomLogo): at start-up whatever the switch says, and at every logo pick.
struct CustomLogo
{
    QImage image;
    QImage largeImage;
};

// The small logo badge: the brand artwork `logo`, or in its place, while the custom-logo switch
// is on, the shared custom-logo image at the artwork's drawn size (scaled once, when the shared
// image changes; shared, not copied, when it is already that size). It holds at most one image
// however often it is checked, and tells its view only of real changes: the start screen's
// badge is checked twice a second for the whole run, and each change redraws the window.
class logoMC : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LogoBadge)
    QML_UNCREATABLE("Badges belong to their screen")
    Q_PROPERTY(qreal artworkOpacity READ artworkOpacity NOTIFY changed)
    Q_PROPERTY(bool holderShown READ holderShown NOTIFY changed)
    Q_PROPERTY(QVariant image READ imageValue NOTIFY changed)

public:
    explicit logoMC(AppContext& context, QObject* parent = nullptr);

    Q_INVOKABLE void checkLogo();

    qreal artworkOpacity() const { return m_artworkOpacity; }
    bool holderShown() const { return m_holderShown; }
    const QImage& image() const { return m_image; }
    QVariant imageValue() const { return m_image; }
    // Images the badge holds: 0 or 1.
    int imageCount() const { return m_holderShown && !m_image.isNull() ? 1 : 0; }

signals:
    void changed();

protected:
    logoMC(AppContext& context, bool large, QObject* parent);

private:
    AppContext& m_context;
    bool m_large;
    qreal m_artworkOpacity = 1;
    bool m_holderShown = false;
    QImage m_image;
    qint64 m_sourceKey = 0;  // the shared image m_image was made from (its cacheKey)
};

// The large badge of the e-mail and logo settings: the same rule with the artwork `logo2` and
// the large image of the custom logo, which it shows at the image's own size (decoded at the
// badge's drawn size, largeLogoPixelSize()).
class logoMC2 : public logoMC
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LargeLogoBadge)
    QML_UNCREATABLE("Badges belong to their screen")
public:
    // The preview's size in stage units: the slot's proportions, a little over twice its size.
    static constexpr qreal largeWidth = 315, largeHeight = 180;
    explicit logoMC2(AppContext& context, QObject* parent = nullptr) : logoMC(context, true, parent) {}
};

// The custom-logo slot that a screen applies once when it is built: with the custom-logo switch
// on, the screen's badge is hidden and the broker's logo file is shown in the slot rectangle
// instead (or nothing, when the file cannot be read). It does not follow later switches.
class CustomLogoSlot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Slots belong to their screen")
    Q_PROPERTY(QVariant image READ imageValue NOTIFY changed)
    Q_PROPERTY(bool filled READ filled NOTIFY changed)
    Q_PROPERTY(qreal x READ x CONSTANT)
    Q_PROPERTY(qreal y READ y CONSTANT)
    Q_PROPERTY(qreal width READ width CONSTANT)
    Q_PROPERTY(qreal height READ height CONSTANT)

public:
    // The slot rectangle, in stage units.
    static constexpr qreal slotX = 18, slotY = 3, slotWidth = 147, slotHeight = 84;
    qreal x() const { return slotX; }
    qreal y() const { return slotY; }
    qreal width() const { return slotWidth; }
    qreal height() const { return slotHeight; }

    explicit CustomLogoSlot(QObject* parent = nullptr) : QObject(parent) {}
    void apply(AppContext& context, Control& badge);

    const QImage& image() const { return m_image; }
    QVariant imageValue() const { return m_image; }
    bool filled() const { return !m_image.isNull(); }

signals:
    void changed();

private:
    QImage m_image;
};

// The name of the broker's logo file for the current `currentLogoID`.
QString customLogoFileName(AppContext& context);
// The pixels of the logo slot as drawn: the slot rectangle at the display's pixel density.
QSize logoPixelSize();
// The pixels of the large badge as drawn, at the display's pixel density.
QSize largeLogoPixelSize();
// The broker's logo file decoded straight to logoPixelSize() (a camera's picture is never held
// at full size); null when the file is missing or unreadable.
QImage loadCustomLogo(AppContext& context);
// A logo file decoded once, straight to the large badge's size (a camera's picture is never held
// at full size), and the small badges' image made from that: null images when the file is missing
// or is no image.
CustomLogo decodeCustomLogo(const PrivateStorage& storage, const QString& fileName);
// True while the custom logo is switched on (`customLogoSwitch` is "true").
bool customLogoSwitchedOn(AppContext& context);

}  // namespace brellow
