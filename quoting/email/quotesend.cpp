#include "quoting/email/quotesend.h"

#include "account/accountentry.h"
#include "account/accountsession.h"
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

void showNotSent(AppContext& context, Screen* over)
{
    context.showPanel(quoteNotSentPanel, MessagePanel::Timing::Plain, over, quoteNotSentMs);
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

    void mail(const QString& html, const QString& to, const QString& from, const QString& cc) const
    {
        const FormFields fields{{QStringLiteral("myText"), html},
                                {QStringLiteral("myEmail"), to},
                                {QStringLiteral("myFromEmail"), from},
                                {QStringLiteral("myCCEmail"), cc}};
        AppContext& c = context;
        QPointer<Screen> screen = over;
        sendAccountQuery(c, mailerPath, fields, credentials,
                         [&c, screen](std::optional<QByteArray> body, AccountOutcome, int) {
                             if (!body)
                                 showNotSent(c, screen);
                         });
    }

    void numbered(const QString& number)
    {
        QuoteDocument document = common;
        document.heading = QStringLiteral("Quote #") + number;
        // The customer's copy first; neither waits for the other.
        mail(quoteDocumentHtml(customerCopy(document, project)), typed.to, typed.from, typed.from);
        mail(quoteDocumentHtml(brokerCopy(document, project)), typed.from, context.configuration().supportAddress,
             QString());
    }
};

void start(const std::shared_ptr<Send>& send)
{
    AppContext& context = send->context;
    const QuoteSender& s = send->common.sender;
    const FormFields company{{QStringLiteral("Company"), s.company}, {QStringLiteral("Address"), s.address},
                             {QStringLiteral("City"), s.town},       {QStringLiteral("State"), s.stateBox},
                             {QStringLiteral("Zip"), s.zip},         {QStringLiteral("Phone"), s.phone},
                             {QStringLiteral("Email"), send->typed.from}, {QStringLiteral("Country"), s.country}};
    sendAccountRequest(context, writeCompanyPath, company, send->credentials, [](AccountOutcome, int) {});

    const FormFields record = quoteRecordFields(send->project, send->markUp, send->typed.from, send->typed.to);
    sendAccountQuery(context, writeQuotePath, record, send->credentials,
                     [send](std::optional<QByteArray> body, AccountOutcome, int) {
                         // Without a quote number nothing goes out, and the broker hears so.
                         const std::optional<QString> number = body ? quoteNumber(*body) : std::nullopt;
                         if (!number) {
                             showNotSent(send->context, send->over);
                             return;
                         }
                         send->numbered(*number);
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
                                                   quoteDocumentBase(context)});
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
