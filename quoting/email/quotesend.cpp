#include "quoting/email/quotesend.h"

#include "account/accountentry.h"
#include "account/accountsession.h"
#include "account/mailoutcome.h"
#include "core/identifier.h"
#include "service/messagepanel.h"
#include "store/detailtexts.h"
#include "store/storenames.h"
#include "ui/appcontext.h"
#include "ui/screen.h"

#include <QPointer>

namespace brellow {

namespace {

const QString writeCompanyPath = QStringLiteral("writeCompany.php");
const QString writeQuotePath = QStringLiteral("writeQuote.php");
const QString mailerPath = QStringLiteral("emailer/newemailer.php");

// A stored text, or the empty text for a key never written.
QString storedText(const Store& store, const QString& key)
{
    const StoredValue value = store.get(key);
    return isAbsent(value) ? QString() : toText(value);
}

struct Send
{
    AppContext& context;
    QPointer<Screen> over;
    AccountCredentials credentials;
    QuoteAddresses typed;
    QuoteProject project;
    QString markUp;
    QuoteDocument common;  // everything but the heading and the price lines
    QString number;
    QString brokersHtml;

    // The outcome in its words; a signed-out broker hears it from the sign-in dialog.
    void tell(MailOutcome outcome, MailSend kind, int retryAfterSeconds = 0) const
    {
        if (outcome == MailOutcome::SignedOut)
            return;
        const QString text = mailOutcomeText(outcome, MailOutcomeDetails{kind, number, typed.to, retryAfterSeconds});
        if (outcome == MailOutcome::Sent)
            context.showPanel(quoteSentPanel, MessagePanel::Timing::LongFade, over, 0, text);
        else
            context.showPanel(quoteNotSentPanel, MessagePanel::Timing::Plain, over, quoteNotSentMs, text);
    }

    FormFields mailFields(const QString& html, const QString& to, const QString& from, const QString& cc) const
    {
        return {{QStringLiteral("myText"), html},
                {QStringLiteral("myEmail"), to},
                {QStringLiteral("myFromEmail"), from},
                {QStringLiteral("myCCEmail"), cc}};
    }
};

// The customer's copy first; the broker's copy only once the customer's was taken, so that a
// refused customer address never leaves the broker believing the quote went out.
void sendCopies(const std::shared_ptr<Send>& send)
{
    QuoteDocument document = send->common;
    document.heading = QStringLiteral("Quote #") + send->number;
    send->brokersHtml = quoteDocumentHtml(brokerCopy(document, send->project));
    const FormFields customers = send->mailFields(quoteDocumentHtml(customerCopy(document, send->project)),
                                                  send->typed.to, send->typed.from, send->typed.from);
    sendAccountQueryRetryingBusy(send->context, mailerPath, customers, send->credentials, [send](const AccountAnswer& answer) {
        const MailOutcome outcome = mailOutcome(answer);
        send->tell(outcome, MailSend::QuoteEmail, answer.retryAfterSeconds);
        if (outcome != MailOutcome::Sent)
            return;
        const FormFields brokers = send->mailFields(send->brokersHtml, send->typed.from,
                                                    send->context.configuration().supportAddress, QString());
        sendAccountQueryRetryingBusy(send->context, mailerPath, brokers, send->credentials,
                                     [send](const AccountAnswer& copy) {
                                         const MailOutcome copied = mailOutcome(copy);
                                         if (copied != MailOutcome::Sent)
                                             send->tell(copied, MailSend::BrokersCopy, copy.retryAfterSeconds);
                                     });
    });
}

void start(const std::shared_ptr<Send>& send)
{
    AppContext& context = send->context;
    const QuoteSender& s = send->common.sender;
    const FormFields company{{QStringLiteral("Company"), s.company}, {QStringLiteral("Address"), s.address},
                             {QStringLiteral("City"), s.town},       {QStringLiteral("State"), s.stateBox},
                             {QStringLiteral("Zip"), s.zip},         {QStringLiteral("Phone"), s.phone},
                             {QStringLiteral("Email"), send->typed.from}, {QStringLiteral("Country"), s.country}};
    sendAccountRequest(context, writeCompanyPath, company, send->credentials, [](AccountOutcome, int) {});

    // One id for this send, the same when the record is asked again after a busy answer: the shop
    // answers that request with the quote it made, never a second one.
    FormFields record = quoteRecordFields(send->project, send->markUp, send->typed.from, send->typed.to);
    record.append({quoteRequestIdField, newIdentifier()});
    sendAccountQueryRetryingBusy(context, writeQuotePath, record, send->credentials, [send](const AccountAnswer& answer) {
        // Without a quote number nothing goes out, and the broker hears why.
        const std::optional<QString> number = answer.body ? quoteNumber(*answer.body) : std::nullopt;
        if (!number) {
            // A refused record is not an address problem: the addresses were checked at Send.
            MailOutcome outcome = answer.body ? MailOutcome::NotSent : mailOutcome(answer);
            if (outcome == MailOutcome::AddressRefused)
                outcome = MailOutcome::QuoteRefused;
            send->tell(outcome, MailSend::QuoteEmail, answer.retryAfterSeconds);
            return;
        }
        send->number = *number;
        sendCopies(send);
    });
}

}  // namespace

QuoteDocument quoteDocumentBase(AppContext& context)
{
    const Store email = context.stores().open(emailSettingsStore);
    const QUrl& base = context.service().baseUrl();
    QuoteDocument d;
    d.logoAddress = quoteLogoAddress(base, isText(email.get(customLogoSwitchKey), u"true"),
                                     storedText(email, userIdKey), storedText(email, currentLogoIdKey));
    d.dividerAddress = quoteDividerAddress(base);
    // A preset stored as a value is no detail of the broker's, in the footer or the shop's record.
    d.sender = QuoteSender{detailText(email, yourCompanyKey), detailText(email, yourAddressKey),
                           detailText(email, townKey),        detailText(email, stateBoxKey),
                           detailText(email, zipKey),         detailText(email, yourPhoneKey),
                           detailText(email, countryKey)};
    return d;
}

void sendQuote(AppContext& context, const QuoteProject& project, const QuoteAddresses& typed, Screen* over)
{

    auto send = std::make_shared<Send>(Send{context, over, {}, typed, project,
                                                   toText(context.stores().open(generalSettingsStore).get(markUpKey)),
                                                   quoteDocumentBase(context), QString(), QString()});
    QuoteDocument& d = send->common;
    d.message = typed.message;
    d.specificationLines = project.specificationLines;
    d.additionalOperations = project.additionalOperations;

    readHeldCredentials(context, [send](std::optional<AccountCredentials> credentials) {
        if (!credentials) {
            // Signed out since the pop-up opened: nothing can go out for the account.
            if (send->over)
                openRegWindow(*send->over);
            return;
        }
        send->credentials = *credentials;
        start(send);
    });
}

}  // namespace brellow
