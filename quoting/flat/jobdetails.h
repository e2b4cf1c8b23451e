#pragma once
#include "quoting/flat/sheetlayoutdrawing.h"
#include "ui/screen.h"

#include <QRectF>
#include <QSizeF>
#include <QVariantList>

namespace brellow {

// The job details pop-up of the flat-sheet quote screen: the last calculation's job and price as
// texts, and a drawing of the press sheet with the pieces as the calculation laid them out.
// Its texts are taken when it opens; `closeBtn` (release) asks the quote screen to remove it.
class jobDetails : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(JobDetails)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(QSizeF drawingSize READ drawingSize CONSTANT)
    Q_PROPERTY(QRectF sheetRect READ sheetRect CONSTANT)
    Q_PROPERTY(QRectF printableRect READ printableRect CONSTANT)
    Q_PROPERTY(QRectF blockRect READ blockRect CONSTANT)
    Q_PROPERTY(QVariantList bleedRects READ bleedRects CONSTANT)
    Q_PROPERTY(QVariantList trimRects READ trimRects CONSTANT)
    Q_PROPERTY(bool blockOnly READ blockOnly CONSTANT)
    Q_PROPERTY(bool hasBleed READ hasBleed CONSTANT)
    Q_PROPERTY(QString layoutCaption READ layoutCaption CONSTANT)
    Q_PROPERTY(QString sheetCaption READ sheetCaption CONSTANT)

public:
    // The text fields, in the order the card lists them.
    static const QStringList& textFields();
    // The drawing's box in stage units.
    static constexpr QSizeF drawingBox{330, 300};

    explicit jobDetails(AppContext& context, QObject* parent = nullptr);

    // The drawing in the sheet's units, and as placed in the box.
    const SheetLayoutDrawing& sheetDrawing() const { return m_drawing; }
    const SheetLayoutDrawing& placedDrawing() const { return m_placed; }

    QSizeF drawingSize() const { return drawingBox; }
    QRectF sheetRect() const { return m_placed.sheet; }
    QRectF printableRect() const { return m_placed.printable; }
    QRectF blockRect() const { return m_placed.block; }
    QVariantList bleedRects() const;
    QVariantList trimRects() const;
    bool blockOnly() const { return m_placed.blockOnly; }
    bool hasBleed() const { return m_hasBleed; }
    const QString& layoutCaption() const { return m_layoutCaption; }
    const QString& sheetCaption() const { return m_sheetCaption; }

private:
    void fillTexts();
    void drawSheet();

    SheetLayoutDrawing m_drawing;
    SheetLayoutDrawing m_placed;
    bool m_hasBleed = false;
    QString m_layoutCaption;
    QString m_sheetCaption;
};

}  // namespace brellow
