#pragma once
#include "platform/timer.h"
#include "ui/screen.h"
#include "widgets/scrollarea.h"

#include <optional>

namespace brellow {

// The paper picker pop-up: the drum of the shop's paper stocks (its list area, built at once from
// the catalogue list), an arrow to each neighbouring stock, and the done control. The opener
// slides it in, listens for done() and reads returnData(); the selection is kept after the
// pop-up is gone (scrollArea::returnData(context)).
class scroller : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Scroller)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::scrollArea* area READ area CONSTANT)
    Q_PROPERTY(qreal y READ y WRITE setY NOTIFY yChanged)
    Q_PROPERTY(qreal panelWidth READ panelWidth CONSTANT)
    Q_PROPERTY(qreal panelHeight READ panelHeight CONSTANT)
    Q_PROPERTY(qreal centreLine READ centreLine CONSTANT)
    Q_PROPERTY(qreal restingY READ restingY CONSTANT)
    Q_PROPERTY(qreal hiddenY READ hiddenY CONSTANT)

public:
    // The pop-up in stage units: a sheet at the foot of the stage, the drum's centre line at a
    // fixed height in it. Below the stage it is out of view.
    static constexpr qreal sheetWidth = 880;
    static constexpr qreal sheetHeight = 560;
    static constexpr qreal centreLineY = 312;
    static constexpr qreal drumX = 24;
    static constexpr qreal sheetRestingY = 768 - sheetHeight;
    static constexpr qreal sheetHiddenY = 768;
    // The touch area over the rows.
    static constexpr qreal touchWidth = 640;
    static constexpr qreal touchHeight = 2960;
    static constexpr qreal touchAboveCentre = 900;

    static constexpr qint64 slideMs = 200;
    static constexpr qint64 arrowLockMs = 1000;
    static constexpr qint64 arrowAlignMs = 200;

    static inline const QString touchArea = QStringLiteral("touchArea");

    explicit scroller(AppContext& context, QObject* parent = nullptr);
    ~scroller() override;

    scrollArea* area() const { return m_area; }
    std::optional<QString> returnData() const { return m_area->returnData(); }

    // Slides the pop-up up from below the stage to its resting place.
    void slideIn();
    qreal y() const { return m_y; }
    void setY(qreal y);

    // The touch area as the finger gives it, the vertical coordinate in stage units.
    Q_INVOKABLE void touchDown(qreal stageY);
    Q_INVOKABLE void touchMove(qreal stageY);
    Q_INVOKABLE void touchUp();

    qreal panelWidth() const { return sheetWidth; }
    qreal panelHeight() const { return sheetHeight; }
    qreal centreLine() const { return centreLineY; }
    qreal restingY() const { return sheetRestingY; }
    qreal hiddenY() const { return sheetHiddenY; }

signals:
    // doneBtn was clicked: the opener reads returnData() and removes the pop-up.
    void done();
    void yChanged();

private:
    struct Arrow
    {
        QString name;
        void (scrollArea::*step)();
        std::unique_ptr<Timer> unlock;
        std::unique_ptr<Timer> align;
    };

    void wireArrow(Arrow& arrow);
    void endDrag();
    void finish();

    scrollArea* m_area;
    qreal m_y = sheetRestingY;
    qreal m_pointerY = 0;
    Arrow m_left;
    Arrow m_right;
};

}  // namespace brellow
