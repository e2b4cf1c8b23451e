#pragma once
#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>

namespace brellow {

// Draws an image that C++ holds (a logo badge's image, a slot's file), stretched to the item. QML
// hands the image over as a variant (QML has no image type); anything but an image draws nothing.
class ImageItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY imageChanged)

public:
    explicit ImageItem(QQuickItem* parent = nullptr);
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    QVariant imageValue() const { return m_image; }
    void setImageValue(const QVariant& image) { setImage(image.value<QImage>()); }
    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
};

}  // namespace brellow
