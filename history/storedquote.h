#pragma once
#include "account/mailoutcome.h"
#include "history/quotelisting.h"
#include "quoting/email/quotedocument.h"

#include <functional>

namespace brellow {

class AppContext;

// A stored quote sent again to its customer, or ordered from the shop's estimating desk.
enum class StoredQuoteAction { Resend, Order };

// The number text of the details screen's quote number: its text without the first "Quote#", so
// it keeps the space before the number (" 587").
QString storedQuoteNumberText(const QString& quoteNumShown);

// The document of a re-send or an order: the customer's form of the quote document with
// "Invoice #" or "Order #" and the number text as its heading, no message, the six lines the
// details screen shows (trim size, quantity, paper, colours, coating, pages; "#" kept) and its
// operations, and one price: the quoted price for a re-send, the broker's cost for an order.
QuoteDocument storedQuoteDocument(QuoteDocument base, StoredQuoteAction action, const QString& numberText,
                                  const QuoteDetailsTexts& shown);

// Sends the document for the signed-in account: a re-send to emailer/newemailer2.php for the
// customer's address shown, an order to emailer/orderEmailer.php for the estimating address with a
// copy to the broker (myCCEmail, the account's address); both from the broker's yourEmail. The
// reply is not read: done hears the outcome of the request's end (a busy service asked once more)
// and the wait the service named. With no password held, or one the shop refuses (the sign-in
// dialog then opens, saying why), SignedOut.
void sendStoredQuote(AppContext& context, StoredQuoteAction action, const QString& quoteNumShown,
                     const QuoteDetailsTexts& shown, std::function<void(MailOutcome, int retryAfterSeconds)> done);

}  // namespace brellow
