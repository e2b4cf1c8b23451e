#pragma once
#include "quoting/booklet/bookletpricing.h"
#include "quoting/booklet/jobdetailsforbook.h"
#include "quoting/email/emailpopup.h"
#include "ui/logobadge.h"
#include "ui/screen.h"

#include <QPointer>

namespace brellow {

struct BookletSpecs1Values;
struct BookletSpecs2Values;

// The booklet quote screen: the quantity and the page count, at most one coating, variable data,
// perfect binding and lamination, and whether the coating goes on every sheet, on top of the
// booklet the entry screen described; Calculate prices it on the cover sheet fixed when the
// screen opened. Any change of a field or a choice takes the shown price away again (E-mail and
// the details with it) until the next Calculate. Back remembers the choices in `generalsettings`
// for the next quote screen of the same entry; Start Over ends the job.
class BookletSpecs2 : public brellow::Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are made in C++")
    Q_PROPERTY(brellow::CustomLogoSlot* logoSlot READ logoSlot CONSTANT)
    Q_PROPERTY(QString jobSummary READ jobSummary CONSTANT)
    Q_PROPERTY(bool resultIsError READ resultIsError NOTIFY resultChanged)
    Q_PROPERTY(QString resultNote READ resultNote NOTIFY resultChanged)
    Q_PROPERTY(QString pagesNote READ pagesNote NOTIFY resultChanged)

public:
    // The coating choices, and the three switches.
    static const QStringList& coatingButtons();
    static const QStringList& switchButtons();
    // Lamination while the apply box is ticked: this faint and out of reach.
    static constexpr double laminationDimmed = 0.4;

    explicit BookletSpecs2(AppContext& context, QObject* parent = nullptr);

    CustomLogoSlot* logoSlot() const { return m_logoSlot; }
    // The entry screen's booklet in one line, for the header.
    QString jobSummary() const;
    // The last Calculate could not price the booklet: FinalQuote shows the error.
    bool resultIsError() const { return m_resultIsError; }
    // Under the price, what kept Calculate from pricing: "Enter a quantity" or "Enter the number
    // of pages"; empty otherwise.
    const QString& resultNote() const { return m_resultNote; }
    // Under the price, a quiet word on a page count the binding does not print as it is counted;
    // empty otherwise.
    const QString& pagesNote() const { return m_pagesNote; }

    static inline const QString enterQuantityNote = QStringLiteral("Enter a quantity");
    static inline const QString enterPagesNote = QStringLiteral("Enter the number of pages");

    // The job details while they are open.
    jobDetailsForBook* details() const { return m_details; }
    // The quote e-mail's pop-up while it is open, else null.
    emailPopUp* emailPopup() const { return m_email; }

    void leave() override;

signals:
    // StartOverBtn clicked: the entry screen ends the job.
    void startOverRequested();
    void resultChanged();

private:
    BookletSpecs1Values& entry() const;
    BookletSpecs2Values& choices() const;
    BookletJob job() const;

    void chooseCoating(const QString& button);
    void toggleSwitch(const QString& button);
    void toggleApply();
    void restoreChoices();
    void calculate();
    void clearResult();
    void setResult(bool error, const QString& note, const QString& pagesNote);
    void openDetails();
    void email();
    // The quote e-mail's pop-up opens here, for a signed-in broker.
    void openEmail();
    void back();
    void startOver();

    CustomLogoSlot* m_logoSlot;
    QPointer<jobDetailsForBook> m_details;
    QPointer<emailPopUp> m_email;
    bool m_resultIsError = false;
    QString m_resultNote;
    QString m_pagesNote;
};

}  // namespace brellow
