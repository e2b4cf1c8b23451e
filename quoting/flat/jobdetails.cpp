/*
 * Shows the flat-sheet job held by the application context as a set of texts and a scaled picture
 * of the press sheet. The constructor does all the work in one pass: it adds the controls, fills
 * their texts from the entry values and the last quote, then computes the drawing and its
 * captions. The job is only read here, and nothing recomputes it while the pop-up is open, which
 * is why the properties can be constant.
 */
#include "quoting/flat/jobdetails.h"

#include "core/numbertext.h"
#include "core/storedvalue.h"
#include "quoting/flat/flatsheetvalues.h"
#include "quoting/pricingtables.h"
#include "quoting/pricetexts.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString closeButton = QStringLiteral("closeBtn");

QString number(double value) { return numberQText(value); }

// Wraps each rectangle in a QVariant so that QML can read the list; the order is kept, so bleed
// and trim entries with the same index belong to the same piece.
QVariantList rectList(const QList<QRectF>& rects)
{
    QVariantList out;
    out.reserve(rects.size());
    for (const QRectF& r : rects)
        out.append(r);
    return out;
}

}  // namespace

const QStringList& jobDetails::textFields()
{
    static const QStringList names = {"trimSize", "paperStock", "numberUp", "frontColors", "backColors",
                                      "quantity", "coating", "additionalOperations1", "quotedPrice",
                                      "markup", "cost", "profit", "sheetsRequired"};
    return names;
}

jobDetails::jobDetails(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("jobDetails"), QUrl(QStringLiteral("qrc:/Brellow/Quoting/Flat/jobDetails.qml")),
             parent)
{
    // The controls are added first because the steps below look them up by name with at().
    addControls(textFields());
    addControl(closeButton);
    for (const QString& name : textFields())
        at(name).setActive(false);
    fillTexts();
    drawSheet();
    // leave() runs before the signal because the receiver removes this pop-up in answer to it; no
    // member is touched after the emit.
    on(closeButton, Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

void jobDetails::fillTexts()
{
    const FlatSheetSpecs1Values& e = context().flatJob().entry;
    const FlatSheetSpecs2Values& v = context().flatJob().choices;
    // Without a calculation a default quote takes its place, so every field still gets a text; a
    // missing profit counts as 0.
    const FlatSheetQuote q = v.quote.value_or(FlatSheetQuote{});
    const std::int64_t profit = q.profit.value_or(0);
    const QString null = QStringLiteral("null");

    at("trimSize").setText(QStringLiteral("Trim Size: ") + number(e.flatW) + QStringLiteral(" x ") + number(e.flatH));
    at("paperStock").setText(QStringLiteral("Paper Stock: ") + e.FSpaperName);
    at("numberUp").setText(QStringLiteral("Number Up: ") + number(q.numberOut));
    at("frontColors").setText(QStringLiteral("Front Colors: ") + e.FSfrontColor.value_or(null));
    at("backColors").setText(QStringLiteral("Back Colors: ") + e.FSbackColor.value_or(null));
    at("quantity").setText(QStringLiteral("Quantity: ") + number(q.fsQuantity));
    at("coating").setText(QStringLiteral("Coating: ") + v.FSCoating);
    at("additionalOperations1").setText(v.AOArray.join(QLatin1Char(',')));
    at("quotedPrice").setText(QStringLiteral("Quoted Price: $") + number(q.finalQuote));
    // The mark-up is read from the settings store at opening, not from the quote.
    const StoredValue markUp = context().stores().open(generalSettingsStore).get(markUpKey);
    at("markup").setText(QStringLiteral("Markup: ") + toText(markUp) + QStringLiteral("%"));
    // The cost is derived, not stored: a quote of 217 with a profit of 50 shows 167.
    at("cost").setText(QStringLiteral("Cost: ") + number(double(q.finalQuote - profit)));
    at("profit").setText(QStringLiteral("Profit: ") + number(double(profit)));
    at("sheetsRequired").setText(QStringLiteral("Sheets Required: ") + q.sheetsRequired);
}

void jobDetails::drawSheet()
{
    const FlatSheetSpecs1Values& e = context().flatJob().entry;
    const FlatSheetSpecs2Values& v = context().flatJob().choices;
    const FlatSheetQuote q = v.quote.value_or(FlatSheetQuote{});
    // With no layout the drawing keeps its default, undrawable state: fittedTo() then returns it
    // unchanged, the layout caption says there is no sheet and the sheet caption stays empty.
    if (v.layout) {
        m_drawing = sheetLayoutDrawing(*v.layout, e.flatW, e.flatH, q);
        m_hasBleed = v.layout->myBleed > 0;
        m_sheetCaption = pressSheetCaption(v.layout->sheetWidth, v.layout->sheetHeight, v.layout->myMargin,
                                           v.layout->myBleed);
    }
    m_placed = m_drawing.fittedTo(drawingBox);
    m_layoutCaption = sheetLayoutCaption(m_drawing, q.numberOut);
}

QVariantList jobDetails::bleedRects() const { return rectList(m_placed.bleeds); }

QVariantList jobDetails::trimRects() const { return rectList(m_placed.trims); }

}  // namespace brellow
