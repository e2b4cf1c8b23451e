#include "quoting/booklet/bookletspecs1.h"

#include "core/storedvalue.h"
#include "quoting/booklet/bookletjobvalues.h"
#include "quoting/booklet/bookletspecs2.h"
#include "quoting/printchoices.h"
#include "settings/papercatalogue.h"
#include "store/storenames.h"
#include "ui/appcontext.h"
#include "widgets/scroller.h"

#include <cmath>

namespace brellow {

namespace {

const QString widthField = QStringLiteral("BookletWidth");
const QString heightField = QStringLiteral("BookletHeight");
const QString coverPaperButton = QStringLiteral("coverPaperBtn");
const QString insidePaperButton = QStringLiteral("insidePaperBtn");
const QString coverNoneButton = QStringLiteral("CoverColorNone");
const QString insideNoneButton = QStringLiteral("InsideColorNone");
const QString offlineBox = QStringLiteral("BookCheckBox");
const QString nextButton = QStringLiteral("BookletNext");
const QString backButton = QStringLiteral("BookletBack");
const QString startOverButton = QStringLiteral("StartOverBtn");
const QString sizeRule = QStringLiteral(".0-9");

// The first-run walk-through's marker: "done" once it was skipped or finished.
const QString walkThroughKey = QStringLiteral("firstRun2");
const QString done = QStringLiteral("done");

const QString fullColor = QStringLiteral("Full Color");
const QString black = QStringLiteral("Black");

}  // namespace

const BookletSpecs1::ColourChoice BookletSpecs1::colourChoices[4] = {
    {QStringLiteral("CoverColorFull"), true, fullColor, fullColorClick},
    {QStringLiteral("CoverColorBlack"), true, black, blackClick},
    {QStringLiteral("InsideColorFull"), false, fullColor, fullColorClick},
    {QStringLiteral("InsideColorBlack"), false, black, blackClick},
};

BookletSpecs1::BookletSpecs1(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("BookletSpecs1"),
             QUrl(QStringLiteral("qrc:/Brellow/Quoting/Booklet/BookletSpecs1.qml")), parent),
      m_badge(new logoMC(context, this)),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls({widthField, heightField, coverPaperButton, insidePaperButton, coverNoneButton, insideNoneButton,
                 offlineBox, nextButton, backButton, startOverButton});
    for (const ColourChoice& choice : colourChoices)
        addControl(choice.control);

    // 1. The cover on the catalogue's third stock, the inside pages on its first.
    const QStringList& stocks = context.paperCatalogue().names();
    const auto stockAt = [&stocks](int i) {
        return i < stocks.size() ? std::optional<QString>(stocks.at(i)) : std::nullopt;
    };
    showStock(true, stockAt(preselectedCover));
    showStock(false, stockAt(preselectedInside));

    // 2. A new booklet: without the remembered quantity the next quote screen restores nothing.
    Store general = context.stores().open(generalSettingsStore);
    general.remove(rememberedBookletQuantityKey);
    general.commit();

    // 3. Nothing to go on with yet.
    at(nextButton).dim();

    // 4.
    addLogoBadge(m_logoSlot);

    // 5. A booklet always prints, cover and inside: "None" stays out of reach.
    for (const QString& none : {coverNoneButton, insideNoneButton}) {
        at(none).setOpacity(noneOpacity);
        at(none).setActive(false);
    }

    // 6. Neither part prints until the broker says so, whatever the last booklet used.
    clearColours();
    for (const ColourChoice& choice : colourChoices)
        on(choice.control, Event::Click, [this, &choice] { chooseColour(choice); });
    on(coverPaperButton, Event::Click, [this] { openPicker(true); });
    on(insidePaperButton, Event::Click, [this] { openPicker(false); });
    on(startOverButton, Event::Release, [this] { close(); });
    on(backButton, Event::Release, [this] { close(); });
    for (const QString& field : {widthField, heightField}) {
        at(field).setRestrict(sizeRule);
        on(field, Event::KeyRelease, [this] { updateNext(); });
    }
    on(offlineBox, Event::Click, [this] { at(offlineBox).setOn(!at(offlineBox).isOn()); });
    on(nextButton, Event::Release, [this] { next(); });
    addBackground();
}

BookletSpecs1::~BookletSpecs1() = default;

scroller* BookletSpecs1::picker() const { return m_picker; }

BookletSpecs2* BookletSpecs1::quoteScreen() const { return m_quote; }

BookletSpecs1Values& BookletSpecs1::entry() const { return context().bookletJob().entry; }

void BookletSpecs1::showStock(bool cover, const std::optional<QString>& stock)
{
    at(cover ? coverPaperButton : insidePaperButton).setText(stock.value_or(noStockLabel));
    (cover ? m_coverChosen : m_insideChosen) = stock.has_value();
    // A missing record, like a missing stock, gives no name and no numbers: nothing to price on.
    const Store store = context().stores().open(paperCatalogueStore);
    const PaperRecordKeys keys = paperRecordKeys(stock.value_or(QString()));
    const auto value = [&](const QString& key) { return stock ? store.get(key) : StoredValue(); };
    BookletSpecs1Values& e = entry();
    (cover ? e.coverPaperName : e.insidePaperName) = toText(value(keys.name));
    (cover ? e.coverPaperWidth : e.insidePaperWidth) = toNumber(value(keys.width));
    (cover ? e.coverPaperHeigt : e.insidePaperHeigt) = toNumber(value(keys.height));
    (cover ? e.coverPaperCost : e.insidePaperCost) = toNumber(value(keys.cost));
}

void BookletSpecs1::clearColours()
{
    BookletSpecs1Values& e = entry();
    e.coverColorCost = e.insideColorCost = 0;
    e.coverColorName.reset();
    e.insideColorName.reset();
    for (const ColourChoice& choice : colourChoices)
        at(choice.control).setOn(false);
}

void BookletSpecs1::chooseColour(const ColourChoice& choice)
{
    BookletSpecs1Values& e = entry();
    std::optional<QString>& colour = choice.cover ? e.coverColorName : e.insideColorName;
    double& charge = choice.cover ? e.coverColorCost : e.insideColorCost;
    // The chosen colour again takes the choice back.
    const bool clears = colour == choice.colour;
    for (const ColourChoice& other : colourChoices)
        if (other.cover == choice.cover)
            at(other.control).setOn(!clears && &other == &choice);
    if (clears) {
        colour.reset();
        charge = 0;
    } else {
        colour = choice.colour;
        charge = choice.charge;
    }
    updateNext();
}

void BookletSpecs1::updateNext()
{
    const BookletSpecs1Values& e = entry();
    const bool prints = e.coverColorCost > 0 && e.insideColorCost > 0;
    // A size is a number above 0: "." or "0" would be laid out as no size at all.
    const auto isSize = [this](const QString& field) {
        const double size = textToNumber(at(field).text());
        return std::isfinite(size) && size > 0;
    };
    const bool sized = isSize(widthField) && isSize(heightField);
    Control& next = at(nextButton);
    if (prints && sized && m_coverChosen && m_insideChosen)
        next.show();
    else
        next.dim();
}

void BookletSpecs1::openPicker(bool cover)
{
    if (m_picker)
        return;
    m_pickingCover = cover;
    m_picker = openPopup<scroller>(context());
    connect(m_picker, &scroller::done, this, &BookletSpecs1::pickerDone);
    m_picker->slideIn();
}

void BookletSpecs1::pickerDone()
{
    scroller* picker = m_picker;
    if (!picker)
        return;
    // An empty catalogue offers nothing to choose.
    const std::optional<QString> stock = picker->returnData();
    disconnect(picker, nullptr, this, nullptr);
    removePopup(picker);
    m_picker = nullptr;
    showStock(m_pickingCover, stock);
    updateNext();
}

void BookletSpecs1::next()
{
    if (m_quote)
        return;
    BookletSpecs1Values& e = entry();
    e.inlineBookletMaking = !at(offlineBox).isOn();
    // The smaller side is the width, whichever field it was typed into.
    const double a = textToNumber(at(widthField).text());
    const double b = textToNumber(at(heightField).text());
    e.bookletW = std::min(a, b);
    e.bookletH = std::max(a, b);
    clearFocus();
    // Until the walk-through was skipped or finished, the quote screen stays closed.
    if (!isText(context().stores().open(firstRunStore).get(walkThroughKey), done))
        return;
    m_quote = context().screens().open<BookletSpecs2>(context());
    connect(m_quote, &Screen::closeRequested, this, &BookletSpecs1::quoteBack);
    connect(m_quote, &BookletSpecs2::startOverRequested, this, &BookletSpecs1::quoteStartOver);
}

void BookletSpecs1::resetQuoteChoices()
{
    BookletSpecs2Values& quote = context().bookletJob().choices;
    // Unset: the quote screen sets its own coating when it opens.
    quote.FSCoating = QString();
    quote.variableSwitch = quote.perfectBindSwitch = quote.laminationSwitch = false;
    quote.AOArray.clear();
}

void BookletSpecs1::quoteBack()
{
    BookletSpecs2* quote = m_quote;
    if (!quote)
        return;
    resetQuoteChoices();
    // The broker may have switched the custom logo while away.
    m_badge->checkLogo();
    disconnect(quote, nullptr, this, nullptr);
    m_quote = nullptr;
    context().screens().remove(quote);
}

void BookletSpecs1::quoteStartOver()
{
    BookletSpecs2* quote = m_quote;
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

void BookletSpecs1::close()
{
    leave();
    emit closeRequested();
}

void BookletSpecs1::leave()
{
    if (m_picker)
        disconnect(m_picker, nullptr, this, nullptr);
    if (m_quote)
        disconnect(m_quote, nullptr, this, nullptr);
    Screen::leave();
}

}  // namespace brellow
