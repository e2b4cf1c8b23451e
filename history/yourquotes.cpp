/*
 * Fetches the stored quotes, shows them as a list and moves that list under the finger. request
 * reads the held password and asks for the listing; the answer goes to listed, which fills the
 * model and sizes the list, or to listingFailed, and showListing keeps the texts in step with
 * m_listing. touchDown, touchMove and touchUp carry a drag, and endDrag turns its last samples
 * into a glide and starts the timer that checks the limits.
 */
#include "history/yourquotes.h"

#include "account/accountentry.h"
#include "account/accountsession.h"
#include "account/regwindow.h"
#include "history/listscrolling.h"
#include "history/quotedetails.h"
#include "history/quotelisting.h"
#include "service/messagepanel.h"
#include "service/replycleaning.h"
#include "store/storenames.h"
#include "ui/appcontext.h"


namespace brellow {

namespace {
const QString list = QStringLiteral("quoteBtns");
const QByteArray yProperty = QByteArrayLiteral("y");
}  // namespace

ListingFailure listingFailure(const AccountAnswer& answer)
{
    const QString tryAgain = QStringLiteral("Try Again");
    if (answer.outcome == AccountOutcome::CredentialsRefused)
        return {QStringLiteral("You were signed out. Sign in to see your quotes."), QStringLiteral("Sign In")};
    // This status and the busy one are tested before the general refusal, so they get their own
    // text even when the outcome is Refused.
    if (answer.status == tooManyTriesStatus)
        return {tooManyTriesText(answer.retryAfterSeconds), tryAgain};
    if (answer.status == serviceBusyStatus)
        return {QStringLiteral("The shop is busy. Try again in a moment."), tryAgain};
    if (answer.outcome == AccountOutcome::Refused)
        return {QStringLiteral("The shop refused the request (status %1). Try again later.").arg(answer.status),
                tryAgain};
    return {QStringLiteral("The shop could not be reached. Check the connection, then try again."), tryAgain};
}

yourQuotes::yourQuotes(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("yourQuotes"), QUrl(QStringLiteral("qrc:/Brellow/History/yourQuotes.qml")), parent),
      m_entries(new QuoteListModel(this)),
      m_limitTest(context.clock(), listscroll::limitTestMs, Timer::Mode::OneShot, [this] { testLimits(); })
{
    addControls({QStringLiteral("backBtn"), QStringLiteral("topper"), QStringLiteral("bottom"), list,
                 QStringLiteral("firstBox"), QStringLiteral("block")});
    Control& quoteBtns = at(list);
    quoteBtns.setY(placedY);
    quoteBtns.setHeight(listscroll::entryHeight);
    at(QStringLiteral("firstBox")).setVisible(false);
    at(QStringLiteral("block")).setHeight(0);
    addControls({noQuotesText, loadFailedText, failureReasonText, retryBtn});
    at(noQuotesText).setText(QStringLiteral("No quotes to show yet."));
    at(loadFailedText).setText(QStringLiteral("Your quotes could not be loaded"));
    for (const QString& text : {noQuotesText, loadFailedText, failureReasonText})
        at(text).setActive(false);
    // request sets Asking at once, so a second click during the wait sends nothing.
    on(retryBtn, Event::Click, [this] {
        if (m_listing == Listing::Failed)
            request();
    });
    connect(this, &Screen::popupsChanged, this, &yourQuotes::signInClosed);

    on(QStringLiteral("backBtn"), Event::Click, [this] {
        leave();
        emit closeRequested();
    });
    // Comes last because request already changes the texts added above.
    request();
}

yourQuotes::~yourQuotes()
{
    // Glides were handed the control by address, so none may go on once the screen is gone.
    context().glides().stopAll(&at(list));
}

quoteDetails* yourQuotes::details() const
{
    return m_details;
}

double yourQuotes::listY() const
{
    return at(list).y();
}

double yourQuotes::listHeight() const
{
    return at(list).height();
}

double yourQuotes::endLimit() const
{
    return listscroll::endLimit(placedY, listHeight());
}

void yourQuotes::request()
{
    showListing(Listing::Asking);
    // Emptied before asking, so the shared history holds no old records during the wait or after a
    // failure.
    context().quoteHistory().quotesArray.clear();
    // self turns null if the screen is destroyed before the answer; the context is captured
    // separately because it is needed even then.
    QPointer<yourQuotes> self = this;
    AppContext* c = &context();
    readHeldCredentials(context(), [self, c](std::optional<AccountCredentials> credentials) {
        if (!credentials) {
            if (self) {
                // Failed is set before the dialog opens, so signInClosed finds that state when the
                // dialog closes and can ask again.
                self->listingFailed(AccountAnswer{std::nullopt, AccountOutcome::CredentialsRefused});
                openRegWindow(*self);
            }
            return;
        }
        // A busy shop is asked once more after the wait it names.
        sendAccountQueryRetryingBusy(*c, listingPath, {}, *credentials, [self, c](const AccountAnswer& answer) {
            if (answer.body) {
                if (self)
                    self->listed(*answer.body);
                else  // the screen has gone: the records are kept all the same
                    c->quoteHistory().quotesArray = listedQuotes(quoteListing(replyText(*answer.body))).records;
                return;
            }
            if (self)
                self->listingFailed(answer);
            // A refused password has signed the broker out, and the dialog says so.
            if (answer.outcome != AccountOutcome::CredentialsRefused)
                c->showPanel(failedPanel, MessagePanel::Timing::Plain, self.data(), failedMs);
        });
    });
}

void yourQuotes::listed(const QByteArray& body)
{
    ListedQuotes listed = listedQuotes(quoteListing(replyText(body)));
    // Stored before the test below: a lone record is kept in the history although the list shows
    // no entry for it.
    context().quoteHistory().quotesArray = listed.records;
    showListing(Listing::Listed);
    if (!listed.shown) {
        at(noQuotesText).setVisible(true);
        return;
    }
    const auto count = listed.records.size();
    m_entries->setRecords(listed.records);
    at(QStringLiteral("firstBox")).setVisible(true);
    // With 8 records, block is 7 entry heights and the list 8; endLimit is worked out from the
    // list's height.
    at(QStringLiteral("block")).setHeight(double(count - 1) * listscroll::entryHeight);
    at(list).setHeight(double(count) * listscroll::entryHeight);

    Store dfn = context().stores().open(installLogStore);
    // Six quotes are the fewest that bring the hint. The key is set before the panel shows, so the
    // next listing finds it and skips the hint.
    if (count > hintAbove && !dfn.contains(hintShownKey)) {
        dfn.set(hintShownKey, QStringLiteral("Yes"));
        dfn.commit();
        context().showPanel(hintPanel, MessagePanel::Timing::ShortFade, this, 0,
                            QStringLiteral("Swipe up or down to see all your quotes."));
    }
}

void yourQuotes::listingFailed(const AccountAnswer& answer)
{
    const ListingFailure failure = listingFailure(answer);
    at(failureReasonText).setText(failure.reason);
    at(retryBtn).setText(failure.action);
    showListing(Listing::Failed);
}

void yourQuotes::showListing(Listing state)
{
    m_listing = state;
    // Hidden in every state, so listed must call this before it shows the text for an empty
    // listing.
    at(noQuotesText).setVisible(false);
    for (const QString& name : {loadFailedText, failureReasonText, retryBtn})
        at(name).setVisible(state == Listing::Failed);
}

void yourQuotes::signInClosed()
{
    bool open = false;
    for (Screen* popup : popups())
        open = open || qobject_cast<regWindow*>(popup);
    // Any pop-up change leads here, but only the step from open to not open counts. The new state
    // is stored before the early return, so the next change is compared with it.
    const bool closed = m_signInOpen && !open;
    m_signInOpen = open;
    if (!closed || m_listing != Listing::Failed)
        return;
    // Signed in now (a cancelled dialog leaves no password): the listing the service refused or
    // could not be asked for is asked again.
    QPointer<yourQuotes> self = this;
    readHeldCredentials(context(), [self](std::optional<AccountCredentials> credentials) {
        // The state is tested again because a click on retryBtn may have started a request before
        // this answer came.
        if (self && credentials && self->m_listing == Listing::Failed)
            self->request();
    });
}

void yourQuotes::touchDown(double y)
{
    context().glides().stopAll(&at(list));
    m_origYCord = listscroll::wholeUnit(y);
    m_intYMove = m_newYMove = y;
    // Both samples start at this touch, so the speed at release owes nothing to an earlier drag.
    m_older = m_newer = Sample{y, context().clock().elapsedMs()};
    m_dragging = true;
    m_fingerDown = true;
}

void yourQuotes::touchMove(double y)
{
    // The tap test at release needs where the finger went, also after a limit has ended the drag
    // (a list caught past a limit ends it at the first move).
    if (m_fingerDown)
        m_newYMove = y;
    if (!m_dragging)
        return;
    // Shifts the samples by one: after moves to 10, 20 and 30, m_older is 20, and endDrag measures
    // the speed from there to the release point.
    m_older = m_newer;
    m_newer = Sample{y, context().clock().elapsedMs()};
    Control& quoteBtns = at(list);
    // Past a limit the drag ends as if the finger had lifted, and the list is put on the limit;
    // the flick, if any, glides on from there.
    if (const std::optional<double> limit = listscroll::limitTarget(quoteBtns.y(), endLimit())) {
        quoteBtns.setY(*limit);
        endDrag(y);
        return;
    }
    quoteBtns.setY(quoteBtns.y() + listscroll::followStep(m_origYCord, y));
    // The next step counts from the finger, not from the list: a move of 40 units shifts the list
    // by 25, and the other 15 are not made up later.
    m_origYCord = listscroll::wholeUnit(y);
}

void yourQuotes::touchUp(double y, int entry)
{
    m_fingerDown = false;
    // A tap also ends the drag below, so the limit test starts after it too.
    if (entry >= 0 && listscroll::isTap(m_intYMove, m_newYMove))
        openEntry(entry);
    if (m_dragging)
        endDrag(y);
}

void yourQuotes::endDrag(double y)
{
    m_dragging = false;
    const double v = listscroll::speed(m_older.y, m_older.ms, y, context().clock().elapsedMs());
    context().glides().stopAll(&at(list));
    if (const std::optional<double> distance = listscroll::flickDistance(v))
        glideTo(listY() + *distance);
    // Started with or without a flick, since a slow drag can also leave the list past a limit.
    m_limitTest.start();
}

void yourQuotes::glideTo(double target)
{
    context().glides().glideProperty(&at(list), yProperty, target, listscroll::glideMs);
}

void yourQuotes::testLimits()
{
    if (const std::optional<double> limit = listscroll::limitTarget(listY(), endLimit()))
        glideTo(*limit);
}

void yourQuotes::openEntry(int entry)
{
    // m_details clears itself when the details screen is deleted; until then further taps open
    // nothing. touchUp has already ruled out negative rows.
    if (entry >= m_entries->rowCount() || m_details)
        return;
    const double number = entryQuoteNumber(m_entries->quoteNum(entry));
    quoteDetails* details = context().screens().open<quoteDetails>(context(), number);
    m_details = details;
    ScreenStack* screens = &context().screens();
    // The stack is the receiver and this screen is not captured, so closing the details works even
    // after this screen has gone.
    connect(details, &Screen::closeRequested, screens, [screens, details] { screens->remove(details); });
}

void yourQuotes::leave()
{
    // With both flags down, a late move or release cannot start a glide. The timer stops before
    // the glides, so it cannot start a new one afterwards.
    m_dragging = false;
    m_fingerDown = false;
    m_limitTest.stop();
    context().glides().stopAll(&at(list));
    Screen::leave();
}

}  // namespace brellow
