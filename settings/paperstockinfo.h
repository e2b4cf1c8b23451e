#pragma once
#include "ui/screen.h"

namespace brellow {

// The stock pop-up over the catalogue: a stock's name, sheet width and height and its cost per
// sheet, with Save and Close. It checks what was typed before it hands a save on: a name that
// would break the catalogue or a size or cost that is no number is refused in `saveMessage`,
// and nothing reaches the store. What a save does is the catalogue's business.
class paperStockInfo : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PaperStockInfo)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString sizeUnit READ sizeUnit CONSTANT)

public:
    struct Texts
    {
        QString name;
        QString width;
        QString height;
        QString cost;
    };

    // sizeUnit: the unit the sheet sizes are read in ("in", or "mm" on a metric installation).
    paperStockInfo(AppContext& context, const QString& heading, const Texts& texts, const QString& sizeUnit,
                   QObject* parent = nullptr);

    const QString& heading() const { return m_heading; }
    const QString& sizeUnit() const { return m_sizeUnit; }
    // What the four fields hold now.
    Texts texts() const;

signals:
    // saveBtn was clicked and every field holds something the catalogue can keep.
    void saveRequested();

private:
    void trySave();

    QString m_heading;
    QString m_sizeUnit;
};

}  // namespace brellow
