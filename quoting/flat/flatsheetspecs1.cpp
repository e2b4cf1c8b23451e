/*
 * Collects the size, stock and colours of a flat-sheet job and opens the quote screen on them.
 * Stock and colour taps write to the shared job in the context at once, while the sizes and the
 * zero-bleed box stay in their controls until Next copies them over. Each change that matters runs
 * the check that enables Next. The picker and the quote screen report back through signals, and
 * their handlers disconnect them before removing them.
 */
#include "quoting/flat/flatsheetspecs1.h"

#include "core/storedvalue.h"
#include "quoting/flat/flatsheetspecs2.h"
#include "quoting/flat/flatsheetvalues.h"
#include "settings/papercatalogue.h"
#include "store/storenames.h"
#include "ui/appcontext.h"
#include "widgets/scroller.h"

#include <cmath>

namespace brellow {

namespace {

const QString widthField = QStringLiteral("FlatWidth");
const QString heightField = QStringLiteral("FlatHeight");
const QString paperButton = QStringLiteral("paperBtn");
const QString paperLabel = QStringLiteral("paperStockName");
const QString zeroBleedBox = QStringLiteral("ZeroBleedCheckBox");
const QString nextButton = QStringLiteral("FSNext1");
const QString backButton = QStringLiteral("FSBack1");
const QString startOverButton = QStringLiteral("StartOverBtn");
const QString sizeRule = QStringLiteral(".0-9");

const QString fullColor = QStringLiteral("Full Color");
const QString black = QStringLiteral("Black");
const QString none = QStringLiteral("None");

}  // namespace

// One row per colour button, with the side it belongs to and its charge. The click handlers keep
// references to these rows and chooseColour compares their addresses, so the rows must stay in
// place and must not be copied.
const FlatSheetSpecs1::ColourChoice FlatSheetSpecs1::colourChoices[6] = {
    {QStringLiteral("FSFrontFull"), true, fullColor, fullColorClick},
    {QStringLiteral("FSFrontBlack"), true, black, blackClick},
    {QStringLiteral("FSFrontNone"), true, none, noneClick},
    {QStringLiteral("FSBackFull"), false, fullColor, fullColorClick},
    {QStringLiteral("FSBackBlack"), false, black, blackClick},
    {QStringLiteral("FSBackNone"), false, none, noneClick},
};

// The job in the context can still hold the previous job's values, so stock and colours are reset
// there as well as on the controls. The sizes need no reset, because next() overwrites them before
// the quote screen opens.
FlatSheetSpecs1::FlatSheetSpecs1(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("FlatSheetSpecs1"),
             QUrl(QStringLiteral("qrc:/Brellow/Quoting/Flat/FlatSheetSpecs1.qml")), parent),
      m_badge(new logoMC(context, this)),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls({widthField, heightField, paperButton, paperLabel, zeroBleedBox, nextButton, backButton,
                 startOverButton});
    for (const ColourChoice& choice : colourChoices)
        addControl(choice.control);
    // The label lies inside the paper button; touches on it are the button's.
    at(paperLabel).setActive(false);

    // 1. The third stock of the catalogue, as the catalogue lists it.
    const QStringList& stocks = context.paperCatalogue().names();
    // Position 2 exists only from three stocks up; with two, 2 > 2 is false and the screen opens
    // without a stock.
    m_preselected = stocks.size() > preselectedStock;
    if (m_preselected)
        showStock(stocks.at(preselectedStock));
    else
        showNoStock();

    // 2. A new job: the next quote screen restores no remembered choices.
    // Without the remembered quantity the next quote screen restores nothing.
    Store general = context.stores().open(generalSettingsStore);
    general.remove(rememberedFlatQuantityKey);
    general.commit();

    // 3. Nothing to go on with yet.
    at(nextButton).dim();

    // 4.
    addLogoBadge(m_logoSlot);

    // 5. Neither side prints until the broker says so, whatever the last job used.
    clearColours();

    // 6.
    for (const ColourChoice& choice : colourChoices)
        on(choice.control, Event::Click, [this, &choice] { chooseColour(choice); });
    on(paperButton, Event::Click, [this] { openPicker(); });
    on(startOverButton, Event::Release, [this] { close(); });
    on(backButton, Event::Release, [this] { close(); });
    for (const QString& field : {widthField, heightField}) {
        at(field).setRestrict(sizeRule);
        on(field, Event::KeyRelease, [this] { updateNext(); });
    }
    // The tap only flips the control; the job learns of it in next().
    on(zeroBleedBox, Event::Click, [this] { at(zeroBleedBox).setOn(!at(zeroBleedBox).isOn()); });
    on(nextButton, Event::Click, [this] { next(); });
    addBackground();
}

FlatSheetSpecs1::~FlatSheetSpecs1() = default;

scroller* FlatSheetSpecs1::picker() const { return m_picker; }

FlatSheetSpecs2* FlatSheetSpecs1::quoteScreen() const { return m_quote; }

void FlatSheetSpecs1::showStock(const QString& stock)
{
    at(paperLabel).setText(stock);
    m_stockChosen = true;
    readRecord(stock);
}

void FlatSheetSpecs1::showNoStock()
{
    at(paperLabel).setText(noStockLabel);
    m_stockChosen = false;
    // The values of a missing record: no stock to price on.
    FlatSheetSpecs1Values& job = context().flatJob().entry;
    job.FSpaperName = toText(StoredValue());
    job.FSpaperWidth = job.FSpaperHeigt = job.FSpaperCost = toNumber(StoredValue());
}

// Copies the stock's values into the job as they are recorded. Sizes stay in the record's own unit
// here, because flatSheetLayout does the metric conversion and would otherwise convert twice.
void FlatSheetSpecs1::readRecord(const QString& stock)
{
    const Store store = context().stores().open(paperCatalogueStore);
    const PaperRecordKeys keys = paperRecordKeys(stock);
    FlatSheetSpecs1Values& job = context().flatJob().entry;
    job.FSpaperName = toText(store.get(keys.name));
    job.FSpaperWidth = toNumber(store.get(keys.width));
    job.FSpaperHeigt = toNumber(store.get(keys.height));
    job.FSpaperCost = toNumber(store.get(keys.cost));
}

void FlatSheetSpecs1::clearColours()
{
    FlatSheetSpecs1Values& job = context().flatJob().entry;
    job.FSfrontClick = job.FSbackClick = 0;
    // Unset is not the same as a chosen "None": both charge 0, but only the second lights a button
    // and stores a text.
    job.FSfrontColor.reset();
    job.FSbackColor.reset();
    for (const ColourChoice& choice : colourChoices)
        at(choice.control).setOn(false);
}

// Works as a radio group per side whose chosen button can be switched off again. Front Full sets
// 0.43, Front Black then replaces it with 0.23, and Front Black once more leaves the side unset at
// 0.
void FlatSheetSpecs1::chooseColour(const ColourChoice& choice)
{
    FlatSheetSpecs1Values& job = context().flatJob().entry;
    std::optional<QString>& colour = choice.front ? job.FSfrontColor : job.FSbackColor;
    double& click = choice.front ? job.FSfrontClick : job.FSbackClick;
    // The chosen colour again clears the side.
    const bool clears = colour == choice.colour;
    // Only buttons of the tapped side are touched, so the other side keeps its choice.
    for (const ColourChoice& other : colourChoices)
        if (other.front == choice.front)
            at(other.control).setOn(!clears && &other == &choice);
    if (clears) {
        colour.reset();
        click = 0;
    } else {
        colour = choice.colour;
        click = choice.click;
    }
    updateNext();
}

void FlatSheetSpecs1::updateNext()
{
    const FlatSheetSpecs1Values& job = context().flatJob().entry;
    // One charged side is enough: front None with back Black gives 0 and 0.23 and passes, while
    // None on both sides does not.
    const bool prints = job.FSfrontClick > 0 || job.FSbackClick > 0;
    // A size is a number above 0: "." or "0" would be laid out as no size at all.
    const auto isSize = [this](const QString& field) {
        // Read from the field, since the job's flatW and flatH are not written until next().
        const double size = textToNumber(at(field).text());
        return std::isfinite(size) && size > 0;
    };
    const bool sized = isSize(widthField) && isSize(heightField);
    Control& next = at(nextButton);
    if (prints && sized && m_stockChosen)
        next.show();
    else
        next.dim();
}

void FlatSheetSpecs1::openPicker()
{
    // A second tap while the picker is open does nothing; pickerDone clears the pointer so that it
    // can open again.
    if (m_picker)
        return;
    m_picker = openPopup<scroller>(context());
    connect(m_picker, &scroller::done, this, &FlatSheetSpecs1::pickerDone);
    m_picker->slideIn();
}

void FlatSheetSpecs1::pickerDone()
{
    scroller* picker = m_picker;
    if (!picker)
        return;
    // The answer is taken before the picker is removed, and the picker is not used after that.
    const std::optional<QString> stock = picker->returnData();
    const bool hasRecord = stock && context().stores().open(paperCatalogueStore).contains(paperRecordKeys(*stock).name);
    if (stock) {
        at(paperLabel).setText(*stock);
        // If the screen opened without a preselected stock, picking one that has no stored name
        // leaves Next dim. If it opened with one, the pick counts either way.
        m_stockChosen = m_preselected || hasRecord;
    } else {
        // An empty catalogue offers nothing to choose.
        at(paperLabel).setText(noStockLabel);
        m_stockChosen = false;
    }
    // This can run before the record is read, because the check looks at the click charges, the
    // size texts and m_stockChosen, not at the paper's values.
    updateNext();
    disconnect(picker, nullptr, this, nullptr);
    removePopup(picker);
    m_picker = nullptr;
    if (stock)
        readRecord(*stock);
    else
        showNoStock();
}

void FlatSheetSpecs1::next()
{
    if (m_quote)
        return;
    FlatSheetSpecs1Values& job = context().flatJob().entry;
    // These three must be in the job before the quote screen is opened: its constructor works out
    // the sheet layout, bleed and margin from them and later calculations reuse that layout.
    job.zeroBleed = at(zeroBleedBox).isOn();
    job.flatW = textToNumber(at(widthField).text());
    job.flatH = textToNumber(at(heightField).text());
    clearFocus();
    m_quote = context().screens().open<FlatSheetSpecs2>(context());
    connect(m_quote, &Screen::closeRequested, this, &FlatSheetSpecs1::quoteBack);
    connect(m_quote, &FlatSheetSpecs2::startOverRequested, this, &FlatSheetSpecs1::quoteStartOver);
}

// Clears the choices in the job but leaves its last quote and layout alone; the next quote screen
// sets its own layout as it opens.
void FlatSheetSpecs1::resetQuoteChoices()
{
    FlatSheetSpecs2Values& quote = context().flatJob().choices;
    // Unset: the quote screen sets its own coating when it opens.
    quote.FSCoating = QString();
    quote.variableSwitch = quote.foldingSwitch = quote.laminationSwitch = false;
    quote.AOArray.clear();
}

// The entries on this screen stay as they are. The quote screen has already stored its quantity
// and choices in the general settings before asking to close, so clearing them in the job loses
// nothing and the next quote screen can restore them.
void FlatSheetSpecs1::quoteBack()
{
    FlatSheetSpecs2* quote = m_quote;
    if (!quote)
        return;
    resetQuoteChoices();
    // The broker may have switched the custom logo while away.
    m_badge->checkLogo();
    disconnect(quote, nullptr, this, nullptr);
    // Cleared before the removal, so quoteScreen() no longer offers a screen that is going away
    // and Next can open a new one.
    m_quote = nullptr;
    context().screens().remove(quote);
}

// The quote screen is detached and removed first, so the release at the end, which runs close()
// and leave(), finds no quote screen left to detach.
void FlatSheetSpecs1::quoteStartOver()
{
    FlatSheetSpecs2* quote = m_quote;
    if (!quote)
        return;
    disconnect(quote, nullptr, this, nullptr);
    m_quote = nullptr;
    context().screens().remove(quote);
    resetQuoteChoices();
    // As if the broker had lifted the finger from this screen's own Start Over: the start
    // screen removes this one too.
    release(startOverButton);
}

// Leaving comes before the signal, so neither the picker nor the quote screen can call back into
// this screen while the receiver handles the request.
void FlatSheetSpecs1::close()
{
    leave();
    emit closeRequested();
}

// Cuts the signals to this screen without removing the picker or the quote screen. Both pointers
// may be null here, as either one may never have been opened.
void FlatSheetSpecs1::leave()
{
    if (m_picker)
        disconnect(m_picker, nullptr, this, nullptr);
    if (m_quote)
        disconnect(m_quote, nullptr, this, nullptr);
    Screen::leave();
}

}  // namespace brellow
