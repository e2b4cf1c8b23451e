#pragma once
#include <QImage>
#include <QQuickPaintedItem>

namespace brellow {

// Draws an image that C++ holds (a logo badge's copy, a slot's file), stretched to the item.
class ImageItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)

public:
    explicit ImageItem(QQuickItem* parent = nullptr);
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    void paint(QPainter* painter) override;

signals:
    void imageChanged();

private:
    QImage m_image;
};

}  // namespace brellow
