/*
 * Turns the end of a mail request into the sentence the broker reads. mailOutcome sorts the answer
 * into a MailOutcome, and mailOutcomeText words it for the kind of send, with the quote number,
 * customer and wait from the details. Both deal with the decisive cases first, success and
 * sign-out, so the order of their checks matters.
 */
#include "account/mailoutcome.h"

namespace brellow {

namespace {

constexpr int addressRefusedStatus = 400;
constexpr int hourlyLimitStatus = 429;
constexpr int notDeliveredStatus = 502;

}  // namespace

MailOutcome mailOutcome(const AccountAnswer& answer)
{
    // A body means the reply arrived whole, which counts as sent; its text is not examined here.
    if (answer.body)
        return MailOutcome::Sent;
    // Goes by the outcome, because the switch below has no case for 401 and would report NotSent.
    if (answer.outcome == AccountOutcome::CredentialsRefused)
        return MailOutcome::SignedOut;
    switch (answer.status) {
    case 0: return MailOutcome::NoAnswer;
    case addressRefusedStatus: return MailOutcome::AddressRefused;
    // One status, two meanings: tooManyTries, set from the failed body, separates the wait after
    // wrong passwords from the hourly message limit.
    case hourlyLimitStatus: return answer.tooManyTries ? MailOutcome::TooManyTries : MailOutcome::HourlyLimit;
    case serviceBusyStatus: return MailOutcome::ShopBusy;
    case notDeliveredStatus: return MailOutcome::NotDelivered;
    default: return MailOutcome::NotSent;
    }
}

QString mailOutcomeText(MailOutcome outcome, const MailOutcomeDetails& d)
{
    if (outcome == MailOutcome::Sent) {
        switch (d.send) {
        // Giving both texts to one arg() call fills the places in a single pass, so a "%1" inside
        // the first text is not itself replaced.
        case MailSend::QuoteEmail: return QStringLiteral("Quote %1 sent to %2").arg(d.quoteNumber, d.customer);
        case MailSend::BrokersCopy: return QString();
        case MailSend::Resend: return QStringLiteral("Quote %1 sent again to %2").arg(d.quoteNumber, d.customer);
        case MailSend::Order:
            return QStringLiteral("The order for quote %1 was sent to the shop, with a copy to you.").arg(d.quoteNumber);
        }
    }
    if (outcome == MailOutcome::SignedOut)
        return signedOutReason();

    // A quote e-mail that failed after its number came back was still saved, and can be sent
    // again from the quote history.
    const bool saved = d.send == MailSend::QuoteEmail && !d.quoteNumber.isEmpty();
    // Has its own sentence because the general reason says to try again later, while a saved quote
    // can be sent again from the history.
    if (saved && outcome == MailOutcome::NotDelivered)
        return QStringLiteral("The quote was saved as number %1; the e-mail could not be delivered yet. "
                              "You can send it again from Your Quotes.")
            .arg(d.quoteNumber);
    // From here on only the reason is chosen; what surrounds it depends on the kind of send and is
    // added after the switch.
    QString reason;
    switch (outcome) {
    case MailOutcome::NoAnswer: reason = QStringLiteral("The shop could not be reached. Please check the connection."); break;
    case MailOutcome::AddressRefused:
        reason = d.send == MailSend::Order
                     ? QStringLiteral("The shop refused the order's addresses. Check your e-mail address in the account "
                                      "details.")
                     : QStringLiteral("The shop refused the address %1. Check the customer's address.").arg(d.customer);
        break;
    case MailOutcome::HourlyLimit:
        // A wait of 1800 s ends the line with "Please try again in 30 minutes."
        reason = QStringLiteral("You have sent the most messages allowed this hour. ") + tryAgainText(d.retryAfterSeconds);
        break;
    case MailOutcome::ShopBusy: reason = QStringLiteral("The shop is busy. Please try again in a moment."); break;
    case MailOutcome::NotDelivered:
        reason = QStringLiteral("The shop took the e-mail, but it could not be delivered yet. Please try again later.");
        break;
    case MailOutcome::TooManyTries: reason = tooManyTriesText(d.retryAfterSeconds); break;
    // mailOutcome does not return this one; it is for a caller that knows the quote itself was not
    // taken.
    case MailOutcome::QuoteRefused:
        reason = QStringLiteral("The shop did not take the quote, so no e-mail was sent. One of its values cannot be "
                                "stored.");
        break;
    // Sent and SignedOut have returned above for the sends handled there. Naming them instead of
    // writing a default lets a compiler that checks enum switches point out an outcome added
    // later.
    case MailOutcome::NotSent:
    case MailOutcome::Sent:
    case MailOutcome::SignedOut:
        reason = QStringLiteral("The shop could not send the e-mail. Please try again later.");
        break;
    }
    // For quote 1204 and a busy shop: "The quote was saved as number 1204. The shop is busy.
    // Please try again in a moment. You can send it again from Your Quotes."
    if (saved)
        return QStringLiteral("The quote was saved as number %1. ").arg(d.quoteNumber) + reason
               + QStringLiteral(" You can send it again from Your Quotes.");
    // Says first that the customer's e-mail went out, so the broker does not take the failed copy
    // for a failed quote.
    if (d.send == MailSend::BrokersCopy)
        return QStringLiteral("Quote %1 went to %2, but your own copy could not be sent. ").arg(d.quoteNumber, d.customer)
               + reason;
    return reason;
}

}  // namespace brellow
