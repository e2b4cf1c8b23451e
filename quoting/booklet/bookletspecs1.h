#pragma once
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QPointer>
#include <QString>

namespace brellow {

class BookletSpecs2;
class scroller;
struct BookletSpecs1Values;

// The booklet job entry: the finished size, the cover and inside stocks (each from the picker),
// the cover and inside colours and the off-line making choice. Next hands the booklet on through
// the context (bookletJob().entry) and opens the quote screen on top; this screen stays beneath it
// with its entries and handles the quote screen's Back and Start Over.
//
// Next is active only while both the cover and the inside print, both sizes are numbers above 0,
// and a stock is on both paper buttons. The rule is applied at once on every change that can alter
// it (a colour tap, a paper choice, every key release in a size field), so it never lags.
class BookletSpecs1 : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::logoMC* badge READ badge CONSTANT)
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)

public:
    // The catalogue positions preselected when the screen opens: the third stock for the cover,
    // the first for the inside pages.
    static constexpr int preselectedCover = 2;
    static constexpr int preselectedInside = 0;
    // A paper button's label while no stock is chosen (a catalogue too short to preselect).
    static inline const QString noStockLabel = QStringLiteral("Choose a stock");
    // "None" can never be chosen for a booklet: its buttons stay this faint and take no touches.
    static constexpr double noneOpacity = 0.4;

    explicit BookletSpecs1(AppContext& context, QObject* parent = nullptr);
    ~BookletSpecs1() override;

    logoMC* badge() const { return m_badge; }
    CustomLogoSlot* logoSlot() const { return m_logoSlot; }
    // The paper picker while it is open, and the quote screen while it is on top; else null.
    scroller* picker() const;
    BookletSpecs2* quoteScreen() const;
    // The picker is open for the cover stock (else for the inside stock).
    bool pickingCover() const { return m_pickingCover; }

    // Detaches the picker and the quote screen besides the usual leave steps.
    void leave() override;

private:
    struct ColourChoice
    {
        QString control;
        bool cover;
        QString colour;
        double charge;
    };
    static const ColourChoice colourChoices[4];

    BookletSpecs1Values& entry() const;
    void showStock(bool cover, const std::optional<QString>& stock);
    void clearColours();
    void chooseColour(const ColourChoice& choice);
    void updateNext();
    void openPicker(bool cover);
    void pickerDone();
    void next();
    void quoteBack();
    void quoteStartOver();
    void resetQuoteChoices();
    void close();

    logoMC* m_badge;
    CustomLogoSlot* m_logoSlot;
    // A stock is on each paper button; without one there is nothing to price on.
    bool m_coverChosen = false;
    bool m_insideChosen = false;
    bool m_pickingCover = false;
    QPointer<scroller> m_picker;
    QPointer<BookletSpecs2> m_quote;
};

}  // namespace brellow
