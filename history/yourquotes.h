#pragma once
#include "account/accountsession.h"
#include "history/quotelistmodel.h"
#include "platform/timer.h"
#include "ui/screen.h"

#include <QPointer>

namespace brellow {

class quoteDetails;

// What the quote list says under "Your quotes could not be loaded" for a listing that did not
// come back: which failure it was and what the broker can do, and the label of the control that
// does it.
struct ListingFailure
{
    QString reason;
    QString action;
};
ListingFailure listingFailure(const AccountAnswer& answer);

// The broker's stored quotes, newest first as the shop lists them reversed: one entry per quote
// with its number and customer's address, fetched once each time the screen opens. The list
// (`quoteBtns`) follows the finger, at most 25 units a move, ends a drag pulled past its top
// (242.55) or pushed past its end, glides on after a flick and glides back to a limit it was left
// past 100 ms after the release. A tap on an entry (the finger moved less than 2 units) opens its
// details above everything; a list of more than five quotes shows the swipe hint once per
// installation. A failed listing shows errorMC2 for 3 s and, until the listing comes back, what
// failed with a control to ask again (retryBtn); the empty-list text shows only for a listing
// that came back empty. A sign-in from the screen (after the service signed the broker out, or
// with no password held) asks for the listing again. backBtn (on click) asks its opener to
// remove it.
class yourQuotes : public brellow::Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(YourQuotes)
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::QuoteListModel* entries READ entries CONSTANT)

public:
    static inline const QString listingPath = QStringLiteral("returnCustomersQuoteDatabase.php");
    static inline const QString failedPanel = QStringLiteral("errorMC2");
    static constexpr qint64 failedMs = 3000;
    static inline const QString hintPanel = QStringLiteral("swipeScrollTip");
    static inline const QString hintShownKey = QStringLiteral("quoteFirstRun");
    // More quotes than this show the swipe hint.
    static constexpr int hintAbove = 5;
    // Where the list is placed, at its top limit.
    static constexpr double placedY = 242.55;
    // The texts that stand in for the entries when there are none to show, and the control that
    // asks for the listing again.
    static inline const QString noQuotesText = QStringLiteral("noQuotes");
    static inline const QString loadFailedText = QStringLiteral("loadFailed");
    static inline const QString failureReasonText = QStringLiteral("loadFailedReason");
    static inline const QString retryBtn = QStringLiteral("retryBtn");

    enum class Listing { Asking, Listed, Failed };

    explicit yourQuotes(AppContext& context, QObject* parent = nullptr);
    ~yourQuotes() override;

    QuoteListModel* entries() const { return m_entries; }
    // The list's vertical position and height (its control `quoteBtns`).
    double listY() const;
    double listHeight() const;
    double endLimit() const;
    int origYCord() const { return m_origYCord; }
    double intYMove() const { return m_intYMove; }
    double newYMove() const { return m_newYMove; }
    bool dragging() const { return m_dragging; }
    Listing listing() const { return m_listing; }
    // The details screen an entry opened, while it is shown.
    quoteDetails* details() const;

    // The finger on the list, at stage height y: down, each move, and up (on the screen, on
    // topper or on bottom) over the entry at that row, or none (-1).
    Q_INVOKABLE void touchDown(double y);
    Q_INVOKABLE void touchMove(double y);
    Q_INVOKABLE void touchUp(double y, int entry = -1);

    // Stops the list's glides and the limit test besides the usual leave steps.
    void leave() override;

private:
    struct Sample
    {
        double y = 0;
        qint64 ms = 0;
    };

    void request();
    void listed(const QByteArray& body);
    void listingFailed(const AccountAnswer& answer);
    void showListing(Listing state);
    void signInClosed();
    void endDrag(double y);
    void glideTo(double target);
    void testLimits();
    void openEntry(int entry);

    QuoteListModel* m_entries;
    Timer m_limitTest;
    bool m_dragging = false;
    // From touch down to release, whether or not a limit ended the drag on the way.
    bool m_fingerDown = false;
    int m_origYCord = 0;
    double m_intYMove = 0;
    double m_newYMove = 0;
    Sample m_older, m_newer;
    QPointer<quoteDetails> m_details;
    Listing m_listing = Listing::Asking;
    // Whether the sign-in dialog was open over the screen at the last change of its pop-ups.
    bool m_signInOpen = false;
};

}  // namespace brellow
