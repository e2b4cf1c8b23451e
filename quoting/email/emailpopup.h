#pragma once
#include "quoting/email/quotesend.h"
#include "ui/screen.h"

namespace brellow {

// The quote e-mail's pop-up over a quote screen: the customer's address (`toAddress`), the
// broker's (`fromAddress`) and the message (`yourMessage`), with Send and Cancel. The From field
// and the message start from the stored defaults, which the pop-up writes once when they are
// missing; edits made here are never stored. Send checks the To address (and a typed From) by the
// mailer's rule and, when one fails it, stays open saying which; otherwise it hands what was typed
// to the quote screen, which starts the send, and closes the pop-up.
class emailPopUp : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(EmailPopUp)
    QML_UNCREATABLE("Screens are made in C++")

public:
    // The fields' initial texts where nothing is stored.
    static inline const QString toPreset = QStringLiteral("To Email Address");
    static inline const QString fromPreset = QStringLiteral("From Email Address");
    static inline const QString messagePreset =
        QStringLiteral("Thank you for the opportunity to quote your project. The specifications and the price are below.");

    // The line under the fields that says why Send did not send (`addressWarn`).
    static inline const QString warningLine = QStringLiteral("addressWarn");
    static inline const QString customerAddressWarning =
        QStringLiteral("Check the customer's address: it must be one address such as name@example.com.");
    static inline const QString fromAddressWarning =
        QStringLiteral("Check your From address: it must be one address such as name@example.com.");

    explicit emailPopUp(AppContext& context, QObject* parent = nullptr);

signals:
    // Send with a To address: what was typed, taken now. The pop-up then asks to be closed.
    void sendRequested(const brellow::QuoteAddresses& typed);

private:
    void clearAtFirstRelease(const QString& field);
    void send();
};

}  // namespace brellow
