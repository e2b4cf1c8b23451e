/*
 * Keeps a row's look and turns writes that alter it into signals, the specific ones first and
 * lookChanged last.
 */
#include "widgets/scrollertext.h"

namespace brellow {

scrollerText::scrollerText(const QString& key, const QString& text, const drum::Look& look, QObject* parent)
    : QObject(parent), m_key(key), m_text(text), m_look(look)
{
    // Lets QObject::findChild find the row by its key.
    setObjectName(key);
}

void scrollerText::setLook(const drum::Look& look)
{
    const drum::Look was = m_look;
    if (look == was)
        return;
    // Stored whole before any signal, so a slot on yChanged already reads the new opacity and
    // height.
    m_look = look;
    if (look.y != was.y)
        emit yChanged();
    if (look.opacity != was.opacity)
        emit opacityChanged();
    if (look.height != was.height)
        emit heightChanged();
    // Sent once per call: new y and opacity give yChanged, opacityChanged, lookChanged.
    emit lookChanged();
}

void scrollerText::setY(qreal y)
{
    if (y == m_look.y)
        return;
    m_look.y = y;
    emit yChanged();
    emit lookChanged();
}

void scrollerText::setOpacity(qreal opacity)
{
    if (opacity == m_look.opacity)
        return;
    m_look.opacity = opacity;
    emit opacityChanged();
    emit lookChanged();
}

void scrollerText::setHeight(qreal height)
{
    // Exact comparison, so even a tiny difference is announced.
    if (height == m_look.height)
        return;
    m_look.height = height;
    emit heightChanged();
    emit lookChanged();
}

}  // namespace brellow
