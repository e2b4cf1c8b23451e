#pragma once
#include "ui/screen.h"

namespace brellow {

// The confirmation over the catalogue after a long press on a stock: Yes removes the stock from
// the list, No keeps it. The stock's record stays in the store either way.
class deleteScreen : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DeleteScreen)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(QString stockName READ stockName CONSTANT)

public:
    deleteScreen(AppContext& context, const QString& stockName, QObject* parent = nullptr);

    const QString& stockName() const { return m_stockName; }

signals:
    // yesBtn was clicked. noBtn asks to close (closeRequested).
    void confirmed();

private:
    QString m_stockName;
};

}  // namespace brellow
