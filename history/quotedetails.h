#pragma once
#include "history/quotelisting.h"
#include "history/storedquote.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

namespace brellow {

// One stored quote from the quote history, found by its number in the listed records, with two
// actions: invoiceBtn sends it again to the customer, orderBtn orders it from the shop's
// estimating desk. Each press sends its own request and shows loadingAnim while any runs; the
// completion shows invoiceConfirm (short fade) or orderConfirm (long fade), a failure errorMC2
// for 5 s, each in the words of its outcome (account/mailoutcome.h). backBtn asks its opener to
// remove the screen.
class quoteDetails : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(QuoteDetails)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::logoMC* badge READ badge CONSTANT)
    Q_PROPERTY(bool found READ found CONSTANT)

public:
    static inline const QString failedPanel = QStringLiteral("errorMC2");
    static constexpr qint64 failedMs = 5000;
    static inline const QString resentPanel = QStringLiteral("invoiceConfirm");
    static inline const QString orderedPanel = QStringLiteral("orderConfirm");

    // The text fields in the order the screen lists them, after quoteNum.
    static const QStringList detailFields;

    quoteDetails(AppContext& context, double quoteNumber, QObject* parent = nullptr);

    logoMC* badge() const { return m_badge; }
    // Whether a listed record has the quote number.
    bool found() const { return m_found; }
    // Requests still running.
    int sending() const { return m_sending; }

private:
    void fill(const QuoteDetailsTexts& t);
    QuoteDetailsTexts shown() const;
    void send(StoredQuoteAction action);

    logoMC* m_badge;
    bool m_found = false;
    int m_sending = 0;
};

}  // namespace brellow
