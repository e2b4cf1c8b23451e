#pragma once
#include "quoting/email/quotedocument.h"

namespace brellow {

class AppContext;
class Screen;

// What the broker typed in the e-mail pop-up, taken at Send.
struct QuoteAddresses
{
    QString to;       // the customer
    QString from;     // the broker
    QString message;  // as typed
};

// The quote e-mail's send, for any kind of job: the company details to writeCompany.php (not
// awaited), the record to writeQuote.php, and once its quote number is back the customer's copy
// to emailer/newemailer.php and, only when the service took that one, the broker's copy. Every
// request acts for the signed-in account; a busy service is asked once more after the wait it
// names. The documents are composed now, from the values of this moment, so they always describe
// the job the record holds. A customer's copy taken shows quoteSentPanel ("Quote N sent to ...");
// a record without a quote number, or a copy that did not go, shows quoteNotSentPanel over `over`
// (over the top screen once it has gone) in the words of its outcome (account/mailoutcome.h).
// With no password held nothing is sent: the sign-in dialog opens over `over`.
void sendQuote(AppContext& context, const QuoteProject& project, const QuoteAddresses& typed, Screen* over);

// What every quote document of this broker shares, from the stored settings of this moment: the
// logo's and the divider's addresses and the sender block with the company details. The heading,
// message, job lines and prices are the caller's.
QuoteDocument quoteDocumentBase(AppContext& context);

// The record's field naming its send, so that the shop stores it once however often it is asked.
inline const QString quoteRequestIdField = QStringLiteral("requestID");

// The panel shown when the quote did not go out, and how long it shows: long enough to read what
// happened and what to do.
inline const QString quoteNotSentPanel = QStringLiteral("errorMC2");
inline constexpr qint64 quoteNotSentMs = 5000;
// The panel shown when the customer's copy went out (long fade).
inline const QString quoteSentPanel = QStringLiteral("emailConfirm");

}  // namespace brellow
