#include "quoting/booklet/bookletspecs2.h"

#include "account/accountentry.h"
#include "core/numbertext.h"
#include "core/storedvalue.h"
#include "quoting/booklet/bookletjobvalues.h"
#include "quoting/booklet/bookletquotetexts.h"
#include "quoting/booklet/jobdetailsforbook.h"
#include "quoting/email/quotesend.h"
#include "quoting/pricetexts.h"
#include "quoting/pricingtables.h"
#include "quoting/printchoices.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString quantityField = QStringLiteral("BookletQuantity");
const QString pagesField = QStringLiteral("NumberOfPages");
const QString applyBox = QStringLiteral("applyBtn");
const QString calculateButton = QStringLiteral("BookCalculate");
const QString finalQuoteText = QStringLiteral("FinalQuote");
const QString pricePerSheetText = QStringLiteral("pricePerSheet");
const QString detailsButton = QStringLiteral("DetailsBtn");
const QString emailButton = QStringLiteral("BookEmail");
const QString backButton = QStringLiteral("BookBack2");
const QString startOverButton = QStringLiteral("StartOverBtn");

const QString glossButton = QStringLiteral("glossCoatingBtn");
const QString ultraGlossButton = QStringLiteral("lustrelBtn");
const QString uvButton = QStringLiteral("UVCoatingBtn");
const QString variableButton = QStringLiteral("variableDataBtn");
const QString perfectButton = QStringLiteral("perfectBtn");
const QString laminationButton = QStringLiteral("laminationBtn");

// Remembered choices in the general settings, besides the quantity.
const QString rememberedPages = QStringLiteral("Bookpages");
const QString rememberedCoating = QStringLiteral("Bookcoating");
const QString rememberedVariable = QStringLiteral("Bookvardata");
const QString rememberedPerfect = QStringLiteral("Bookperf");
const QString rememberedLamination = QStringLiteral("Booklam");
const QString rememberedApply = QStringLiteral("BookinsidesApply");

const QString yes = QStringLiteral("Yes");
const QString no = QStringLiteral("No");
const QString none = QStringLiteral("None");
const QString digitsRule = QStringLiteral("0-9");

QString coatingOf(const QString& button)
{
    if (button == glossButton)
        return coatingText(Coating::Gloss);
    if (button == ultraGlossButton)
        return coatingText(Coating::UltraGloss);
    return coatingText(Coating::UV);
}

bool& switchOf(BookletSpecs2Values& v, const QString& button)
{
    if (button == variableButton)
        return v.variableSwitch;
    if (button == perfectButton)
        return v.perfectBindSwitch;
    return v.laminationSwitch;
}

}  // namespace

const QStringList& BookletSpecs2::coatingButtons()
{
    // Literals: the list may be asked for before this file's constants exist.
    static const QStringList names = {QStringLiteral("glossCoatingBtn"), QStringLiteral("lustrelBtn"),
                                      QStringLiteral("UVCoatingBtn")};
    return names;
}

const QStringList& BookletSpecs2::switchButtons()
{
    static const QStringList names = {QStringLiteral("variableDataBtn"), QStringLiteral("perfectBtn"),
                                      QStringLiteral("laminationBtn")};
    return names;
}

BookletSpecs2::BookletSpecs2(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("BookletSpecs2"),
             QUrl(QStringLiteral("qrc:/Brellow/Quoting/Booklet/BookletSpecs2.qml")), parent),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls({quantityField, pagesField, applyBox, calculateButton, finalQuoteText, pricePerSheetText,
                 detailsButton, emailButton, backButton, startOverButton});
    addControls(coatingButtons());
    addControls(switchButtons());

    // 1. The wording beside the apply box is drawn on the screen.
    at(applyBox).setText(QString());
    BookletSpecs2Values& v = choices();
    v.AOArray.clear();

    // 2.
    addLogoBadge(m_logoSlot);

    // 3., 4. Every quote screen starts with nothing chosen; the restore below taps back what was.
    at(detailsButton).hide();
    at(quantityField).setRestrict(digitsRule);
    at(pagesField).setRestrict(digitsRule);
    v.FSCoating = none;
    v.perfectBindSwitch = v.variableSwitch = v.laminationSwitch = v.applyToAll = false;
    for (const QString& name : coatingButtons())
        on(name, Event::Click, [this, name] { chooseCoating(name); });
    for (const QString& name : switchButtons())
        on(name, Event::Click, [this, name] { toggleSwitch(name); });
    on(applyBox, Event::Click, [this] { toggleApply(); });

    // 5. The cost per sheet is the shop's own figure: administrators only.
    at(pricePerSheetText).setVisible(isText(context.stores().open(emailSettingsStore).get(adminModeKey), u"true"));
    at(finalQuoteText).setActive(false);
    at(pricePerSheetText).setActive(false);

    // 6. E-mail waits for a price of this booklet.
    at(emailButton).setActive(false);
    on(startOverButton, Event::Click, [this] { startOver(); });
    on(calculateButton, Event::Release, [this] { calculate(); });
    on(emailButton, Event::Release, [this] { email(); });
    on(detailsButton, Event::Release, [this] { openDetails(); });
    on(backButton, Event::Release, [this] { back(); });
    // A price shown for another quantity or page count no longer describes the booklet.
    connect(&at(quantityField), &Control::textChanged, this, &BookletSpecs2::clearResult);
    connect(&at(pagesField), &Control::textChanged, this, &BookletSpecs2::clearResult);
    addBackground();

    // 7. The cover sheet in inches, from the stock's record as it stands: never converted twice.
    v.coverSheet = bookletCoverSheet(job(), context.stores());

    // 8.
    restoreChoices();
}

BookletSpecs1Values& BookletSpecs2::entry() const { return context().bookletJob().entry; }

BookletSpecs2Values& BookletSpecs2::choices() const { return context().bookletJob().choices; }

BookletJob BookletSpecs2::job() const
{
    const BookletSpecs1Values& e = entry();
    const BookletSpecs2Values& v = choices();
    BookletJob j;
    j.bookletW = e.bookletW;
    j.bookletH = e.bookletH;
    j.coverPaperWidth = e.coverPaperWidth;
    j.coverPaperHeigt = e.coverPaperHeigt;
    j.coverPaperCost = e.coverPaperCost;
    j.insidePaperCost = e.insidePaperCost;
    j.coverColorCost = e.coverColorCost;
    j.insideColorCost = e.insideColorCost;
    j.inlineBookletMaking = e.inlineBookletMaking;
    j.quantity = textToNumber(at(quantityField).text());
    j.pages = textToNumber(at(pagesField).text());
    j.perfectBindSwitch = v.perfectBindSwitch;
    j.FSCoating = coatingFromText(v.FSCoating).value_or(Coating::None);
    j.applyToAll = v.applyToAll;
    j.variableSwitch = v.variableSwitch;
    j.laminationSwitch = v.laminationSwitch;
    return j;
}

QString BookletSpecs2::jobSummary() const
{
    const BookletSpecs1Values& e = entry();
    const QString unset = QStringLiteral("no colour");
    return numberQText(e.bookletW) + QStringLiteral(" x ") + numberQText(e.bookletH) + QStringLiteral("  \u00b7  cover ")
           + e.coverPaperName + QStringLiteral(", ") + e.coverColorName.value_or(unset) + QStringLiteral("  \u00b7  inside ")
           + e.insidePaperName + QStringLiteral(", ") + e.insideColorName.value_or(unset);
}

void BookletSpecs2::chooseCoating(const QString& button)
{
    BookletSpecs2Values& v = choices();
    const QString coating = coatingOf(button);
    // The coating already chosen, tapped again, is taken off.
    v.FSCoating = v.FSCoating == coating ? none : coating;
    for (const QString& name : coatingButtons())
        at(name).setOn(v.FSCoating == coatingOf(name));
    clearResult();
}

void BookletSpecs2::toggleSwitch(const QString& button)
{
    bool& value = switchOf(choices(), button);
    value = !value;
    at(button).setOn(value);
    clearResult();
}

void BookletSpecs2::toggleApply()
{
    BookletSpecs2Values& v = choices();
    v.applyToAll = !v.applyToAll;
    Control& box = at(applyBox);
    box.setOn(v.applyToAll);
    // A coating on every sheet leaves no room for lamination.
    Control& lamination = at(laminationButton);
    if (v.applyToAll) {
        lamination.setOn(false);
        lamination.setOpacity(laminationDimmed);
        lamination.setActive(false);
        v.laminationSwitch = false;
    } else {
        lamination.show();
    }
    clearResult();
}

void BookletSpecs2::restoreChoices()
{
    const Store general = context().stores().open(generalSettingsStore);
    if (!general.contains(rememberedBookletQuantityKey))
        return;
    at(quantityField).setText(at(quantityField).filtered(toText(general.get(rememberedBookletQuantityKey))));
    at(pagesField).setText(at(pagesField).filtered(toText(general.get(rememberedPages))));
    if (isText(general.get(rememberedApply), yes))
        tap(applyBox);
    const StoredValue coating = general.get(rememberedCoating);
    if (isText(coating, coatingText(Coating::UltraGloss)))
        tap(ultraGlossButton);
    else if (isText(coating, coatingText(Coating::UV)))
        tap(uvButton);
    else if (isText(coating, coatingText(Coating::Gloss)))
        tap(glossButton);
    if (isText(general.get(rememberedVariable), yes))
        tap(variableButton);
    if (isText(general.get(rememberedPerfect), yes))
        tap(perfectButton);
    if (isText(general.get(rememberedLamination), yes))
        tap(laminationButton);
}

void BookletSpecs2::calculate()
{
    BookletSpecs2Values& v = choices();
    // No books or no pages, no booklet: it would be priced on its set-ups alone, or as an error.
    if (textToNumber(at(quantityField).text()) == 0) {
        clearResult();
        setResult(false, enterQuantityNote, QString());
        return;
    }
    if (textToNumber(at(pagesField).text()) == 0) {
        clearResult();
        setResult(false, enterPagesNote, QString());
        return;
    }
    const BookletJob j = job();
    if (!v.coverSheet)
        v.coverSheet = bookletCoverSheet(j, context().stores());
    BookletQuote quote = priceBooklet(j, *v.coverSheet, context().stores());

    // What the result leaves as it was keeps the previous text.
    if (quote.pricePerSheet)
        at(pricePerSheetText).setText(*quote.pricePerSheet);
    else
        quote.pricePerSheet = at(pricePerSheetText).text();

    v.AOArray = quote.AOArray;
    at(finalQuoteText).setText(quote.FinalQuote);
    at(detailsButton).show();
    // Only a price of this booklet above 0 is sent.
    at(emailButton).setActive(quote.priced && quote.finalQuote > 0);
    // A booklet that does not fit its sheet says so; the page count is then beside the point.
    if (!quote.priced && quote.nothingFits)
        setResult(true, cannotPriceText + nothingFitsText(readGeneralPricing(context().stores()).metric), QString());
    else
        setResult(!quote.priced, QString(), bookletPagesNote(j.pages, j.perfectBindSwitch));
    v.quote = std::move(quote);
}

void BookletSpecs2::clearResult()
{
    // Back to the screen's state before its first Calculate. The class-level results keep the
    // last calculation; nothing on this screen offers them until the next one: neither E-mail nor
    // the details, which would pair that price with the choices as they now stand.
    at(finalQuoteText).setText(QString());
    at(pricePerSheetText).setText(QString());
    at(detailsButton).hide();
    at(emailButton).setActive(false);
    setResult(false, QString(), QString());
}

void BookletSpecs2::setResult(bool error, const QString& note, const QString& pagesNote)
{
    if (m_resultIsError == error && m_resultNote == note && m_pagesNote == pagesNote)
        return;
    m_resultIsError = error;
    m_resultNote = note;
    m_pagesNote = pagesNote;
    emit resultChanged();
}

void BookletSpecs2::openDetails()
{
    clearFocus();
    if (m_details)
        return;
    m_details = openPopup<jobDetailsForBook>(context());
    connect(m_details, &Screen::closeRequested, this, [this] {
        if (m_details)
            removePopup(m_details);
    });
}

void BookletSpecs2::email()
{
    clearFocus();
    // Without a password held, the sign-in dialog; the broker uses E-mail again once signed in.
    openAccountEntry(*this, [this] { openEmail(); });
}

void BookletSpecs2::openEmail()
{
    clearFocus();
    if (m_email)
        return;
    m_email = openPopup<emailPopUp>(context());
    connect(m_email, &emailPopUp::sendRequested, this, [this](const QuoteAddresses& typed) {
        // The booklet as it stands at Send: the record and both copies describe the same one.
        const BookletJobValues& job = context().bookletJob();
        const BookletQuoteTexts texts =
            bookletQuoteTexts(job.entry, job.choices, at(pagesField).text(), at(finalQuoteText).text());
        sendQuote(context(), bookletQuoteProject(texts, job.choices), typed, this);
    });
    connect(m_email, &Screen::closeRequested, this, [this] {
        if (m_email)
            removePopup(m_email);
        m_email = nullptr;
    });
}

void BookletSpecs2::back()
{
    leave();
    choices().AOArray.clear();

    const BookletSpecs2Values& v = choices();
    Store general = context().stores().open(generalSettingsStore);
    {
        StoreDatabase::Group group(context().database());
        general.set(rememberedApply, v.applyToAll ? yes : no);
        general.set(rememberedBookletQuantityKey, at(quantityField).text());
        general.set(rememberedPages, at(pagesField).text());
        general.set(rememberedCoating, v.FSCoating);
        // The store keeps the switches as the texts "Yes" and "No".
        general.set(rememberedVariable, v.variableSwitch ? yes : no);
        general.set(rememberedPerfect, v.perfectBindSwitch ? yes : no);
        general.set(rememberedLamination, v.laminationSwitch ? yes : no);
        general.commit();
    }

    // The click that completes this release hands the screen back to the entry screen.
    on(backButton, Event::Click, [this] { emit closeRequested(); });
}

void BookletSpecs2::startOver()
{
    leave();
    BookletSpecs2Values& v = choices();
    v.AOArray.clear();
    emit startOverRequested();
}

void BookletSpecs2::leave()
{
    if (m_details)
        m_details->leave();
    Screen::leave();
}

}  // namespace brellow
