#include "ui/imageitem.h"

#include <QPainter>

namespace brellow {

ImageItem::ImageItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ImageItem::setImage(const QImage& image)
{
    // The same pixels again (a binding read once more) are no reason to draw a frame.
    if (image.cacheKey() == m_image.cacheKey())
        return;
    m_image = image;
    emit imageChanged();
    update();
}

void ImageItem::paint(QPainter* painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), m_image);
}

}  // namespace brellow
