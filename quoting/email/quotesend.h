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
// and then the broker's copy to emailer/newemailer.php. Every request acts for the signed-in
// account. The documents are composed now, from the values of this moment, so they always
// describe the job the record holds. A record that gets no quote number, and each mail request
// that fails, shows errorMC2 for 2 s over `over` (over the top screen once it has gone). With no
// password held nothing is sent: the sign-in dialog opens over `over`.
void sendQuote(AppContext& context, const QuoteProject& project, const QuoteAddresses& typed, Screen* over);

// What every quote document of this broker shares, from the stored settings of this moment: the
// logo's and the divider's addresses and the sender block with the company details. The heading,
// message, job lines and prices are the caller's.
QuoteDocument quoteDocumentBase(AppContext& context);

// The panel shown when the quote did not go out, and how long it shows.
inline const QString quoteNotSentPanel = QStringLiteral("errorMC2");
inline constexpr qint64 quoteNotSentMs = 2000;

}  // namespace brellow
