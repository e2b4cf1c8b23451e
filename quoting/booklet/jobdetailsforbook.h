#pragma once
#include "quoting/booklet/bookletimpositiondrawing.h"
#include "ui/screen.h"

#include <QRectF>
#include <QSizeF>
#include <QVariantList>

namespace brellow {

// The job details pop-up of the booklet quote screen: the last calculation's booklet and price as
// texts, and a drawing of the cover sheet and the inside sheet with the units as the calculation
// laid them out (both on the cover stock's sheet size). Its texts are taken when it opens;
// `closeBtn` (release) asks the quote screen to remove it.
class jobDetailsForBook : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(JobDetailsForBook)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(QSizeF drawingSize READ drawingSize CONSTANT)
    Q_PROPERTY(QRectF sheetRect READ sheetRect CONSTANT)
    Q_PROPERTY(QRectF printableRect READ printableRect CONSTANT)
    Q_PROPERTY(QRectF blockRect READ blockRect CONSTANT)
    Q_PROPERTY(QVariantList bleedRects READ bleedRects CONSTANT)
    Q_PROPERTY(QVariantList pageRects READ pageRects CONSTANT)
    Q_PROPERTY(bool blockOnly READ blockOnly CONSTANT)
    Q_PROPERTY(bool hasBleed READ hasBleed CONSTANT)
    Q_PROPERTY(QString layoutCaption READ layoutCaption CONSTANT)
    Q_PROPERTY(QString sheetCaption READ sheetCaption CONSTANT)
    Q_PROPERTY(QString coverStock READ coverStock CONSTANT)
    Q_PROPERTY(QString insideStock READ insideStock CONSTANT)

public:
    // The text fields, in the order the card lists them.
    static const QStringList& textFields();
    // Each of the two drawings' box in stage units.
    static constexpr QSizeF drawingBox{170, 250};

    explicit jobDetailsForBook(AppContext& context, QObject* parent = nullptr);

    // The drawing in the sheet's units, and as placed in the box.
    const BookletImpositionDrawing& sheetDrawing() const { return m_drawing; }
    const BookletImpositionDrawing& placedDrawing() const { return m_placed; }

    QSizeF drawingSize() const { return drawingBox; }
    QRectF sheetRect() const { return m_placed.sheet; }
    QRectF printableRect() const { return m_placed.printable; }
    QRectF blockRect() const { return m_placed.block; }
    QVariantList bleedRects() const;
    QVariantList pageRects() const;
    bool blockOnly() const { return m_placed.blockOnly; }
    bool hasBleed() const { return m_hasBleed; }
    const QString& layoutCaption() const { return m_layoutCaption; }
    const QString& sheetCaption() const { return m_sheetCaption; }
    const QString& coverStock() const { return m_coverStock; }
    const QString& insideStock() const { return m_insideStock; }

private:
    void fillTexts();
    void drawSheet();

    BookletImpositionDrawing m_drawing;
    BookletImpositionDrawing m_placed;
    bool m_hasBleed = false;
    QString m_layoutCaption;
    QString m_sheetCaption;
    QString m_coverStock;
    QString m_insideStock;
};

}  // namespace brellow
