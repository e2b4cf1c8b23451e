#include "quoting/flat/flatsheetspecs2.h"

#include "account/accountentry.h"
#include "core/numbertext.h"
#include "core/storedvalue.h"
#include "quoting/flat/flatquoteproject.h"
#include "quoting/flat/flatsheetvalues.h"
#include "quoting/flat/jobdetails.h"
#include "quoting/pricingtables.h"
#include "quoting/printchoices.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString quantityField = QStringLiteral("FSQuantity");
const QString calculateButton = QStringLiteral("FSCalculate");
const QString finalQuoteText = QStringLiteral("FinalQuote");
const QString pricePerSheetText = QStringLiteral("pricePerSheet");
const QString detailsButton = QStringLiteral("DetailsBtn");
const QString emailButton = QStringLiteral("FSEmail");
const QString backButton = QStringLiteral("FSBack2");
const QString startOverButton = QStringLiteral("StartOverBtn");

const QString glossButton = QStringLiteral("glossCoatingBtn");
const QString ultraGlossButton = QStringLiteral("lustrelBtn");
const QString uvButton = QStringLiteral("UVCoatingBtn");
const QString variableButton = QStringLiteral("variableDataBtn");
const QString foldingButton = QStringLiteral("foldingBtn");
const QString laminationButton = QStringLiteral("laminationBtn");

// Remembered choices in the general settings.
const QString rememberedCoating = QStringLiteral("FScoating");
const QString rememberedVariable = QStringLiteral("FSvardata");
const QString rememberedFolding = QStringLiteral("FSfold");
const QString rememberedLamination = QStringLiteral("FSlam");

const QString yes = QStringLiteral("Yes");
const QString no = QStringLiteral("No");
const QString none = QStringLiteral("None");

QString coatingOf(const QString& button)
{
    if (button == glossButton)
        return coatingText(Coating::Gloss);
    if (button == ultraGlossButton)
        return coatingText(Coating::UltraGloss);
    return coatingText(Coating::UV);
}

bool& switchOf(FlatSheetSpecs2Values& v, const QString& button)
{
    if (button == variableButton)
        return v.variableSwitch;
    if (button == foldingButton)
        return v.foldingSwitch;
    return v.laminationSwitch;
}

}  // namespace

const QStringList& FlatSheetSpecs2::coatingButtons()
{
    // Literals: the list may be asked for before this file's constants exist.
    static const QStringList names = {QStringLiteral("glossCoatingBtn"), QStringLiteral("lustrelBtn"),
                                      QStringLiteral("UVCoatingBtn")};
    return names;
}

const QStringList& FlatSheetSpecs2::switchButtons()
{
    static const QStringList names = {QStringLiteral("variableDataBtn"), QStringLiteral("foldingBtn"),
                                      QStringLiteral("laminationBtn")};
    return names;
}

FlatSheetSpecs2::FlatSheetSpecs2(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("FlatSheetSpecs2"),
             QUrl(QStringLiteral("qrc:/Brellow/Quoting/Flat/FlatSheetSpecs2.qml")), parent),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls({quantityField, calculateButton, finalQuoteText, pricePerSheetText, detailsButton, emailButton,
                 backButton, startOverButton});
    addControls(coatingButtons());
    addControls(switchButtons());

    FlatSheetSpecs2Values& v = choices();
    v.AOArray.clear();

    // The sheet and allowances this screen prices on, from the entry as it stands and the
    // settings of this moment; a Calculate later uses them as they are.
    v.layout = flatSheetLayout(job(), context.stores());

    addLogoBadge(m_logoSlot);

    at(emailButton).setActive(false);
    // Every quote screen starts with nothing chosen; the restore below taps back what was.
    v.FSCoating = none;
    v.variableSwitch = v.foldingSwitch = v.laminationSwitch = false;
    for (const QString& name : coatingButtons())
        on(name, Event::Click, [this, name] { chooseCoating(name); });
    for (const QString& name : switchButtons())
        on(name, Event::Click, [this, name] { toggleSwitch(name); });

    // The cost per sheet is the shop's own figure: administrators only.
    at(pricePerSheetText).setVisible(isText(context.stores().open(emailSettingsStore).get(adminModeKey), u"true"));
    at(finalQuoteText).setActive(false);
    at(pricePerSheetText).setActive(false);

    at(quantityField).setRestrict(QStringLiteral("0-9"));
    // A price shown for another quantity no longer describes the job.
    connect(&at(quantityField), &Control::textChanged, this, &FlatSheetSpecs2::clearResult);
    at(detailsButton).hide();
    on(emailButton, Event::Release, [this] {
        emit emailRequested();
        openAccountEntry(*this, [this] { openEmail(); });
    });
    on(calculateButton, Event::Release, [this] { calculate(); });
    on(detailsButton, Event::Release, [this] { openDetails(); });
    on(backButton, Event::Release, [this] { back(); });
    on(startOverButton, Event::Click, [this] { startOver(); });
    addBackground();

    QString paperName = entry().FSpaperName;
    m_emailPaperName = paperName.replace(QLatin1Char('#'), QStringLiteral("lb."));

    restoreChoices();
}

FlatSheetSpecs1Values& FlatSheetSpecs2::entry() const { return context().flatJob().entry; }

FlatSheetSpecs2Values& FlatSheetSpecs2::choices() const { return context().flatJob().choices; }

FlatSheetJob FlatSheetSpecs2::job() const
{
    const FlatSheetSpecs1Values& e = entry();
    const FlatSheetSpecs2Values& v = choices();
    FlatSheetJob j;
    j.flatW = e.flatW;
    j.flatH = e.flatH;
    j.FSpaperWidth = e.FSpaperWidth;
    j.FSpaperHeigt = e.FSpaperHeigt;
    j.FSpaperCost = e.FSpaperCost;
    j.FSfrontClick = e.FSfrontClick;
    j.FSbackClick = e.FSbackClick;
    j.zeroBleed = e.zeroBleed;
    j.quantity = textToNumber(at(quantityField).text());
    j.FSCoating = coatingFromText(v.FSCoating).value_or(Coating::None);
    j.variableSwitch = v.variableSwitch;
    j.foldingSwitch = v.foldingSwitch;
    j.laminationSwitch = v.laminationSwitch;
    return j;
}

QString FlatSheetSpecs2::jobSummary() const
{
    const FlatSheetSpecs1Values& e = entry();
    const QString unset = QStringLiteral("no colour");
    return numberQText(e.flatW) + QStringLiteral(" x ") + numberQText(e.flatH) + QStringLiteral(" on ") + e.FSpaperName
           + QStringLiteral("  \u00b7  front ") + e.FSfrontColor.value_or(unset) + QStringLiteral(", back ")
           + e.FSbackColor.value_or(unset);
}

void FlatSheetSpecs2::chooseCoating(const QString& button)
{
    FlatSheetSpecs2Values& v = choices();
    const QString coating = coatingOf(button);
    // The coating already chosen, tapped again, is taken off.
    v.FSCoating = v.FSCoating == coating ? none : coating;
    for (const QString& name : coatingButtons())
        at(name).setOn(v.FSCoating == coatingOf(name));
    clearResult();
}

void FlatSheetSpecs2::toggleSwitch(const QString& button)
{
    bool& value = switchOf(choices(), button);
    value = !value;
    at(button).setOn(value);
    clearResult();
}

void FlatSheetSpecs2::restoreChoices()
{
    const Store general = context().stores().open(generalSettingsStore);
    if (!general.contains(rememberedFlatQuantityKey))
        return;
    at(quantityField).setText(at(quantityField).filtered(toText(general.get(rememberedFlatQuantityKey))));
    const StoredValue coating = general.get(rememberedCoating);
    if (isText(coating, coatingText(Coating::UltraGloss)))
        tap(ultraGlossButton);
    else if (isText(coating, coatingText(Coating::UV)))
        tap(uvButton);
    else if (isText(coating, coatingText(Coating::Gloss)))
        tap(glossButton);
    if (isText(general.get(rememberedVariable), yes))
        tap(variableButton);
    if (isText(general.get(rememberedFolding), yes))
        tap(foldingButton);
    if (isText(general.get(rememberedLamination), yes))
        tap(laminationButton);
}

void FlatSheetSpecs2::calculate()
{
    FlatSheetSpecs2Values& v = choices();
    // No pieces, no job: an empty run would be priced on its set-ups alone.
    if (textToNumber(at(quantityField).text()) == 0) {
        clearResult();
        setResultNote(enterQuantityNote);
        return;
    }
    if (!v.layout)
        v.layout = flatSheetLayout(job(), context().stores());
    FlatSheetQuote quote = priceFlatSheet(job(), *v.layout, context().stores());

    // What the result leaves as it was keeps the previous calculation's value.
    if (!quote.profit)
        quote.profit = v.quote && v.quote->profit ? *v.quote->profit : 0;
    if (quote.pricePerSheet)
        at(pricePerSheetText).setText(*quote.pricePerSheet);
    else
        quote.pricePerSheet = at(pricePerSheetText).text();

    v.AOArray = quote.AOArray;
    at(finalQuoteText).setText(quote.FinalQuote);
    at(detailsButton).show();
    // A price that reads "Error" is never sent, whatever the error case computed.
    at(emailButton).setActive(quote.priced && quote.finalQuote > 0);
    setResultIsError(!quote.priced);
    if (quote.priced)
        setResultNote(QString());
    else if (quote.failure == FlatPricingFailure::NothingFits)
        setResultNote(cannotPriceNote + nothingFitsText(readGeneralPricing(context().stores()).metric));
    else
        setResultNote(cannotPriceNote + flatPricingFailureText(quote.failure));
    v.quote = std::move(quote);
}

void FlatSheetSpecs2::clearResult()
{
    // Back to the screen's state before its first Calculate. The class-level outputs keep the last
    // calculation; nothing on this screen offers them until the next one: neither E-mail nor the
    // details, which would pair that price with the choices as they now stand.
    at(finalQuoteText).setText(QString());
    at(pricePerSheetText).setText(QString());
    at(detailsButton).hide();
    at(emailButton).setActive(false);
    setResultIsError(false);
    setResultNote(QString());
}

void FlatSheetSpecs2::setResultIsError(bool error)
{
    if (m_resultIsError == error)
        return;
    m_resultIsError = error;
    emit resultIsErrorChanged();
}

void FlatSheetSpecs2::setResultNote(const QString& note)
{
    if (m_resultNote == note)
        return;
    m_resultNote = note;
    emit resultNoteChanged();
}

void FlatSheetSpecs2::openDetails()
{
    clearFocus();
    if (m_details)
        return;
    m_details = openPopup<jobDetails>(context());
    connect(m_details, &Screen::closeRequested, this, [this] {
        if (m_details)
            removePopup(m_details);
    });
}

void FlatSheetSpecs2::openEmail()
{
    clearFocus();
    if (m_email)
        return;
    m_email = openPopup<emailPopUp>(context());
    connect(m_email, &emailPopUp::sendRequested, this, [this](const QuoteAddresses& typed) {
        // The job as it stands at Send: the record and both copies describe the same one.
        sendQuote(context(), flatQuoteProject(context().flatJob(), m_emailPaperName), typed, this);
    });
    connect(m_email, &Screen::closeRequested, this, [this] {
        if (m_email)
            removePopup(m_email);
        m_email = nullptr;
    });
}

void FlatSheetSpecs2::back()
{
    leave();
    choices().AOArray.clear();

    const FlatSheetSpecs2Values& v = choices();
    Store general = context().stores().open(generalSettingsStore);
    {
        StoreDatabase::Group group(context().database());
        general.set(rememberedFlatQuantityKey, at(quantityField).text());
        general.set(rememberedCoating, v.FSCoating);
        // The store keeps the switches as the texts "Yes" and "No".
        general.set(rememberedVariable, v.variableSwitch ? yes : no);
        general.set(rememberedFolding, v.foldingSwitch ? yes : no);
        general.set(rememberedLamination, v.laminationSwitch ? yes : no);
        general.commit();
    }

    // The click that completes this release hands the screen back to the entry screen.
    on(backButton, Event::Click, [this] { emit closeRequested(); });
}

void FlatSheetSpecs2::startOver()
{
    leave();
    emit startOverRequested();
}

void FlatSheetSpecs2::leave()
{
    if (m_details)
        m_details->leave();
    if (m_email)
        m_email->leave();
    Screen::leave();
}

}  // namespace brellow
