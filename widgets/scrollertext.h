#pragma once
#include "widgets/drum.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brellow {

// One row of the paper picker: the stock's name in its text field `myText`, drawn at its place
// on the drum with its opacity and height. Every change is announced at once, so the artwork
// redraws on each frame of a glide and each move of a drag; each value has its own signal, since
// most rows of a long list only change their place.
class scrollerText : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScrollerText)
    QML_UNCREATABLE("Rows belong to their list")
    Q_PROPERTY(QString myText READ myText CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(qreal y READ y WRITE setY NOTIFY yChanged)
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity NOTIFY opacityChanged)
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY heightChanged)

public:
    scrollerText(const QString& key, const QString& text, const drum::Look& look, QObject* parent = nullptr);

    // The row's key in its list: "index" followed by its number.
    const QString& key() const { return m_key; }
    const QString& myText() const { return m_text; }

    const drum::Look& look() const { return m_look; }
    void setLook(const drum::Look& look);
    qreal y() const { return m_look.y; }
    qreal opacity() const { return m_look.opacity; }
    qreal height() const { return m_look.height; }
    void setY(qreal y);
    void setOpacity(qreal opacity);
    void setHeight(qreal height);

signals:
    void yChanged();
    void opacityChanged();
    void heightChanged();
    // Any of the three.
    void lookChanged();

private:
    QString m_key;
    QString m_text;
    drum::Look m_look;
};

}  // namespace brellow
