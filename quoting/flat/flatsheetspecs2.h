#pragma once
#include "quoting/email/emailpopup.h"
#include "quoting/flat/flatpricing.h"
#include "quoting/flat/jobdetails.h"
#include "quoting/pricetexts.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QPointer>

namespace brellow {

struct FlatSheetSpecs1Values;
struct FlatSheetSpecs2Values;

// The flat-sheet quote screen: the quantity, at most one coating and three extra operations on
// top of the job the entry screen described; Calculate prices it on the sheet and allowances fixed
// when the screen opened. Any change of the quantity, the coating or a switch takes the shown
// price away again (E-mail and the details with it) until the next Calculate. Back remembers
// the choices in `generalsettings` for the next quote screen of the same job; Start Over ends
// the job.
class FlatSheetSpecs2 : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)
    Q_PROPERTY(QString jobSummary READ jobSummary CONSTANT)
    Q_PROPERTY(bool resultIsError READ resultIsError NOTIFY resultIsErrorChanged)
    Q_PROPERTY(QString resultNote READ resultNote NOTIFY resultNoteChanged)

public:
    // The coating choices with the coating each stands for, and the three switches.
    static const QStringList& coatingButtons();
    static const QStringList& switchButtons();

    explicit FlatSheetSpecs2(AppContext& context, QObject* parent = nullptr);

    CustomLogoSlot* logoSlot() const { return m_logoSlot; }
    // The stock's name as the quote e-mail writes it: every "#" read out as "lb.".
    const QString& emailPaperName() const { return m_emailPaperName; }
    // The entry screen's job in one line, for the header: "3.5 x 2 on 50# Offset 12x18 ...".
    QString jobSummary() const;
    // The last Calculate could not price the job: FinalQuote shows the error.
    bool resultIsError() const { return m_resultIsError; }
    // Under the price, what kept Calculate from pricing the job: "Enter a quantity", or why it
    // cannot be priced; empty otherwise.
    const QString& resultNote() const { return m_resultNote; }

    static inline const QString enterQuantityNote = QStringLiteral("Enter a quantity");
    static inline const QString cannotPriceNote = cannotPriceText;
    // The job details while they are open.
    jobDetails* details() const { return m_details; }
    // The e-mail pop-up while it is open.
    emailPopUp* emailPopup() const { return m_email; }

    void leave() override;

signals:
    // StartOverBtn clicked: the entry screen ends the job.
    void startOverRequested();
    // FSEmail released while it takes touches: the sign-in dialog when no password is held,
    // otherwise the e-mail pop-up.
    void emailRequested();
    void resultIsErrorChanged();
    void resultNoteChanged();

private:
    FlatSheetSpecs1Values& entry() const;
    FlatSheetSpecs2Values& choices() const;
    FlatSheetJob job() const;

    void chooseCoating(const QString& button);
    void toggleSwitch(const QString& button);
    void restoreChoices();
    void calculate();
    void clearResult();
    void setResultIsError(bool error);
    void setResultNote(const QString& note);
    void openDetails();
    void openEmail();
    void back();
    void startOver();

    CustomLogoSlot* m_logoSlot;
    QString m_emailPaperName;
    QPointer<jobDetails> m_details;
    QPointer<emailPopUp> m_email;
    bool m_resultIsError = false;
    QString m_resultNote;
};

}  // namespace brellow
