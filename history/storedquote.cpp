/*
 * Builds the mail document of a stored quote from the texts on the details screen and sends it for
 * the account. sendStoredQuote makes the document and form fields first, then reads the held
 * password, and sends only once that has come. What goes out is therefore what was shown at the
 * call, whatever changes during the wait.
 */
#include "history/storedquote.h"

#include "account/accountsession.h"
#include "quoting/email/quotesend.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

#include <memory>

namespace brellow {

namespace {
const QString resendPath = QStringLiteral("emailer/newemailer2.php");
const QString orderPath = QStringLiteral("emailer/orderEmailer.php");
}  // namespace

QString storedQuoteNumberText(const QString& quoteNumShown)
{
    QString text = quoteNumShown;
    const qsizetype at = text.indexOf(QLatin1String("Quote#"));
    // Six is the length of "Quote#"; the space left in front makes the heading read "Invoice #
    // 587".
    if (at >= 0)
        text.remove(at, 6);
    return text;
}

QuoteDocument storedQuoteDocument(QuoteDocument base, StoredQuoteAction action, const QString& numberText,
                                  const QuoteDetailsTexts& shown)
{
    const bool order = action == StoredQuoteAction::Order;
    base.heading = (order ? QStringLiteral("Order #") : QStringLiteral("Invoice #")) + numberText;
    base.message.clear();
    base.specificationLines = {shown.trimSize, shown.quantity, shown.paperStock,
                               shown.frontColors, shown.coating, shown.pages};
    base.additionalOperations = shown.additionalOperations1;
    // A copy, because replace edits in place and shown is const: "Cost: 85.00" becomes "$85.00",
    // and a text without "Cost: " passes unchanged.
    QString cost = shown.cost;
    base.prices = CustomerPrice{order ? cost.replace(QStringLiteral("Cost: "), QStringLiteral("$")) : shown.quotedPrice};
    return base;
}

void sendStoredQuote(AppContext& context, StoredQuoteAction action, const QString& quoteNumShown,
                     const QuoteDetailsTexts& shown, std::function<void(MailOutcome, int retryAfterSeconds)> done)
{
    const bool order = action == StoredQuoteAction::Order;
    const QString html = quoteDocumentHtml(
        storedQuoteDocument(quoteDocumentBase(context), action, storedQuoteNumberText(quoteNumShown), shown));
    const StoredValue stored = context.stores().open(emailSettingsStore).get(yourEmailKey);
    // With no address stored, the sender field, and the copy field of an order, go out empty.
    const QString from = isAbsent(stored) ? QString() : toText(stored);
    FormFields fields{{QStringLiteral("myText"), html},
                      {QStringLiteral("myEmail"), order ? context.configuration().estimatingAddress : shown.custEmail},
                      {QStringLiteral("myFromEmail"), from}};
    // The broker keeps a copy of what was ordered.
    if (order)
        fields.append({QStringLiteral("myCCEmail"), from});
    // The answers may come after this function has returned, so path and fields are captured by
    // value; the context is held by pointer and must outlive both answers.
    AppContext* c = &context;
    const QString path = order ? orderPath : resendPath;
    readHeldCredentials(context, [c, path, fields, done = std::move(done)](std::optional<AccountCredentials> credentials) {
        if (!credentials) {
            done(MailOutcome::SignedOut, 0);
            return;
        }
        sendAccountQueryRetryingBusy(*c, path, fields, *credentials, [done](const AccountAnswer& answer) {
            done(mailOutcome(answer), answer.retryAfterSeconds);
        });
    });
}

}  // namespace brellow
