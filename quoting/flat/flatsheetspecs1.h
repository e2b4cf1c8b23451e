#pragma once
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QPointer>
#include <QString>

namespace brellow {

class FlatSheetSpecs2;
class scroller;

// The flat-sheet job entry: the finished size, the paper stock (from the picker), what is printed
// on each side and the zero-bleed choice. Next hands the job on through the context
// (flatJob().entry) and opens the quote screen on top; this screen stays beneath it with
// its entries and handles the quote screen's Back and Start Over.
//
// Next is shown and active only while at least one side prints with a click charge, both sizes
// are numbers above 0, and a stock is chosen. The rule is applied at once on every change that can
// alter it (a colour tap, a paper choice, every key release in a size field), so it never lags.
class FlatSheetSpecs1 : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::logoMC* badge READ badge CONSTANT)
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)

public:
    // Click charges per printed side of one sheet, in dollars.
    static constexpr double fullColorClick = 0.43;
    static constexpr double blackClick = 0.23;
    static constexpr double noneClick = 0;
    // The catalogue position preselected when the screen opens (the third stock).
    static constexpr int preselectedStock = 2;
    // The paper button's label while no stock is chosen (a catalogue too short to preselect).
    static inline const QString noStockLabel = QStringLiteral("Choose a stock");

    explicit FlatSheetSpecs1(AppContext& context, QObject* parent = nullptr);
    ~FlatSheetSpecs1() override;

    logoMC* badge() const { return m_badge; }
    CustomLogoSlot* logoSlot() const { return m_logoSlot; }
    // The paper picker while it is open, and the quote screen while it is on top; else null.
    scroller* picker() const;
    FlatSheetSpecs2* quoteScreen() const;

    // Detaches the picker and the quote screen besides the usual leave steps.
    void leave() override;

private:
    struct ColourChoice
    {
        QString control;
        bool front;
        QString colour;
        double click;
    };
    static const ColourChoice colourChoices[6];

    void showStock(const QString& stock);
    void showNoStock();
    void readRecord(const QString& stock);
    void clearColours();
    void chooseColour(const ColourChoice& choice);
    void updateNext();
    void openPicker();
    void pickerDone();
    void next();
    void quoteBack();
    void quoteStartOver();
    void resetQuoteChoices();
    void close();

    logoMC* m_badge;
    CustomLogoSlot* m_logoSlot;
    // A stock is on the paper button; without one there is nothing to price on.
    bool m_stockChosen = false;
    // The screen opened with a preselected stock. Without one, only a stock with a record
    // counts as chosen, since the quote screen could not price any other.
    bool m_preselected = false;
    QPointer<scroller> m_picker;
    QPointer<FlatSheetSpecs2> m_quote;
};

}  // namespace brellow
