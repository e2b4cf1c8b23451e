/*
 * Shows one listed quote as labelled texts and sends it on a button press. The constructor first
 * places the bare labels, then overwrites them if the number is among the history's records. Both
 * action buttons go through send(), which reads the quote back from the controls rather than from
 * the record, so whatever the screen shows is what gets sent. The outcome arrives in a callback
 * that can outlive the screen, and a count of running requests decides when the loading animation
 * hides.
 */
#include "history/quotedetails.h"

#include "account/accountentry.h"
#include "service/messagepanel.h"
#include "ui/appcontext.h"

#include <QPointer>

namespace brellow {

// fill() pairs these names with its texts by index, so a change of order here needs the same
// change there; shown() goes by name instead.
const QStringList quoteDetails::detailFields = {
    QStringLiteral("custEmail"),   QStringLiteral("trimSize"),  QStringLiteral("paperStock"),
    QStringLiteral("numberUp"),    QStringLiteral("sheetsRequired"), QStringLiteral("frontColors"),
    QStringLiteral("coating"),     QStringLiteral("quantity"),  QStringLiteral("pages"),
    QStringLiteral("additionalOperations1"), QStringLiteral("cost"), QStringLiteral("markup"),
    QStringLiteral("profit"),      QStringLiteral("quotedPrice")};

quoteDetails::quoteDetails(AppContext& context, double quoteNumber, QObject* parent)
    : Screen(context, QStringLiteral("quoteDetails"), QUrl(QStringLiteral("qrc:/Brellow/History/quoteDetails.qml")),
             parent),
      m_badge(new logoMC(context, this))
{
    addControls({QStringLiteral("quoteNum"), QStringLiteral("backBtn"), QStringLiteral("invoiceBtn"),
                 QStringLiteral("orderBtn"), QStringLiteral("loadingAnim")});
    addControls(detailFields);
    addLogoBadge();
    at(QStringLiteral("loadingAnim")).setVisible(false);
    // The texts placed on the screen, kept when no listed quote has the number: the labels alone.
    fill(QuoteDetailsTexts{QString(), QStringLiteral("Trim Size: "), QStringLiteral("Paper: "),
                           QStringLiteral("Number Up: "), QStringLiteral("Sheets Required: "),
                           QStringLiteral("Colors: "), QStringLiteral("Coating: "), QStringLiteral("Quantity: "),
                           QString(), QString(), QStringLiteral("Cost: "), QStringLiteral("Mark Up: "),
                           QStringLiteral("Profit: "), QStringLiteral("$")});

    // Set whether or not a record is found, because send() takes the quote's number from this
    // text.
    at(QStringLiteral("quoteNum")).setText(quoteNumText(quoteNumber));
    // The record is copied and read once, so a history list rebuilt later does not change an open
    // screen.
    if (const std::optional<QStringList> record = findQuote(context.quoteHistory().quotesArray, quoteNumber)) {
        m_found = true;
        fill(quoteDetailsTexts(*record));
    }

    // leave() runs before the signal, as the opener may remove the screen in answer to it.
    on(QStringLiteral("backBtn"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
    on(QStringLiteral("invoiceBtn"), Event::Release, [this] { send(StoredQuoteAction::Resend); });
    on(QStringLiteral("orderBtn"), Event::Release, [this] { send(StoredQuoteAction::Order); });
}

void quoteDetails::fill(const QuoteDetailsTexts& t)
{
    const QStringList texts = {t.custEmail, t.trimSize, t.paperStock, t.numberUp, t.sheetsRequired,
                               t.frontColors, t.coating, t.quantity, t.pages, t.additionalOperations1,
                               t.cost, t.markup, t.profit, t.quotedPrice};
    for (qsizetype i = 0; i < detailFields.size(); ++i)
        at(detailFields.at(i)).setText(texts.at(i));
}

QuoteDetailsTexts quoteDetails::shown() const
{
    const auto text = [this](const char* name) { return at(QString::fromLatin1(name)).text(); };
    return QuoteDetailsTexts{text("custEmail"), text("trimSize"), text("paperStock"), text("numberUp"),
                             text("sheetsRequired"), text("frontColors"), text("coating"), text("quantity"),
                             text("pages"), text("additionalOperations1"), text("cost"), text("markup"),
                             text("profit"), text("quotedPrice")};
}

void quoteDetails::send(StoredQuoteAction action)
{
    // Counted before the request starts, so its completion always has a count to take away. After
    // two presses the count is 2, and the animation hides only when the second completion brings
    // it to 0.
    ++m_sending;
    at(QStringLiteral("loadingAnim")).setVisible(true);
    AppContext& c = context();
    // The callback holds the context by reference, so the context must outlive every request. The
    // screen may be deleted first, which turns this pointer null.
    QPointer<quoteDetails> self = this;
    // Gathered now because the controls may be gone when the outcome arrives; the final 0 is a
    // placeholder for the callback's retry time.
    const MailOutcomeDetails details{action == StoredQuoteAction::Resend ? MailSend::Resend : MailSend::Order,
                                     storedQuoteNumberText(at(QStringLiteral("quoteNum")).text()).trimmed(),
                                     at(QStringLiteral("custEmail")).text(), 0};
    // The texts go out with their labels, as in "Quantity: 500", not as the record's bare fields.
    sendStoredQuote(c, action, at(QStringLiteral("quoteNum")).text(), shown(),
                    [&c, self, action, details](MailOutcome outcome, int retryAfterSeconds) {
        if (self && --self->m_sending == 0)
            self->at(QStringLiteral("loadingAnim")).setVisible(false);
        MailOutcomeDetails told = details;
        told.retryAfterSeconds = retryAfterSeconds;
        const QString text = mailOutcomeText(outcome, told);
        // A screen closed meanwhile: the panel shows over whatever is on top now.
        switch (outcome) {
        case MailOutcome::Sent:
            if (action == StoredQuoteAction::Resend)
                c.showPanel(resentPanel, MessagePanel::Timing::ShortFade, self.data(), 0, text);
            else
                c.showPanel(orderedPanel, MessagePanel::Timing::LongFade, self.data(), 0, text);
            break;
        case MailOutcome::SignedOut:
            // The sign-in dialog says why (it is open already when the shop refused the password).
            if (self)
                openRegWindow(*self);
            break;
        default:
            // Every outcome not named above lands here, and self.data() is null if the screen has
            // gone.
            c.showPanel(failedPanel, MessagePanel::Timing::Plain, self.data(), failedMs, text);
            break;
        }
    });
}

}  // namespace brellow
