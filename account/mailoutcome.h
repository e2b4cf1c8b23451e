#pragma once
#include "account/accountsession.h"

#include <QString>

namespace brellow {

// What became of a mail request for the account (a quote e-mail, a stored quote sent again, an
// order), each told to the broker in its own words.
enum class MailOutcome {
    Sent,
    NoAnswer,        // nothing answered: the connection
    AddressRefused,  // the service refused an address (400)
    HourlyLimit,     // the broker's messages for this hour are spent (429)
    ShopBusy,        // the service was busy, and still was when asked again (503)
    NotDelivered,    // taken, but the shop's mail relay did not take it yet (502)
    TooManyTries,    // the password waits out failed checks from this address (429, "Too many tries")
    QuoteRefused,    // the quote record itself was refused (writeQuote.php, 400): nothing was saved
    NotSent,         // any other refusal or failure of the service
    SignedOut,       // the credentials no longer sign in: the sign-in dialog says so
};

MailOutcome mailOutcome(const AccountAnswer& answer);

// The send the broker made.
// BrokersCopy: the quote e-mail's second message, sent once the customer's was taken.
enum class MailSend { QuoteEmail, BrokersCopy, Resend, Order };

struct MailOutcomeDetails
{
    MailSend send = MailSend::QuoteEmail;
    QString quoteNumber;  // empty: the quote e-mail got no number
    QString customer;     // the address the quote went to
    int retryAfterSeconds = 0;
};

// What the broker is told: the one table of outcomes and their wordings for every mail send.
QString mailOutcomeText(MailOutcome outcome, const MailOutcomeDetails& details);

}  // namespace brellow
