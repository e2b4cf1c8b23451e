/*
 * Shows the booklet job behind the last calculated price as a pop-up of read-only texts and a
 * scaled drawing of the press sheet. The constructor registers the text controls, then fills them
 * and lays out the drawing once from the job held in the context, so a later change there is not
 * picked up while the pop-up is open. The drawing is kept in members, and the rectangle lists
 * handed out are built from them on request. Closing leaves the screen first and then asks the
 * owner to remove it.
 */
#include "quoting/booklet/jobdetailsforbook.h"

#include "core/numbertext.h"
#include "core/storedvalue.h"
#include "quoting/booklet/bookletjobvalues.h"
#include "quoting/pricetexts.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString closeButton = QStringLiteral("closeBtn");

QString number(double value) { return numberQText(value); }

QVariantList rectList(const QList<QRectF>& rects)
{
    QVariantList out;
    out.reserve(rects.size());
    for (const QRectF& r : rects)
        out.append(r);
    return out;
}

}  // namespace

// The constructor registers its controls from this list, so each name that fillTexts() looks up
// with at() has to stand here.
const QStringList& jobDetailsForBook::textFields()
{
    static const QStringList names = {"trimSize", "paperStock", "paperStock2", "frontColors", "backColors",
                                      "quantity", "coating", "additionalOperations1", "numberUp",
                                      "sheetsRequired", "cost", "markup", "profit", "quotedPrice"};
    return names;
}

jobDetailsForBook::jobDetailsForBook(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("jobDetailsForBook"),
             QUrl(QStringLiteral("qrc:/Brellow/Quoting/Booklet/jobDetailsForBook.qml")), parent)
{
    addControls(textFields());
    addControl(closeButton);
    for (const QString& name : textFields())
        at(name).setActive(false);
    fillTexts();
    drawSheet();
    // The emit stays last: BookletSpecs2 answers it by removing this pop-up.
    on(closeButton, Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

void jobDetailsForBook::fillTexts()
{
    const BookletSpecs1Values& e = context().bookletJob().entry;
    const BookletSpecs2Values& v = context().bookletJob().choices;
    // With no quote stored, a default one stands in, so the texts below can still be filled.
    const BookletQuote q = v.quote.value_or(BookletQuote{});
    // Shown as a word when the cover or inside colour has no value, or the coating is a null
    // string.
    const QString null = QStringLiteral("null");

    at("trimSize").setText(QStringLiteral("Finished Size: ") + number(e.bookletW) + QStringLiteral(" x ")
                           + number(e.bookletH));
    at("paperStock").setText(QStringLiteral("Cover Stock: ") + e.coverPaperName);
    at("paperStock2").setText(QStringLiteral("Inside Stock: ") + e.insidePaperName);
    // Pages on one press sheet, both sides: a spread holds two pages a side, a page one.
    const std::int64_t pagesOut = std::int64_t(q.numberOut) * (v.perfectBindSwitch ? 2 : 4);
    // With numberOut at 4, a perfect bound booklet shows 8 and any other 16.
    at("numberUp").setText(QStringLiteral("Number Out: ") + number(double(pagesOut)));
    at("frontColors").setText(QStringLiteral("Cover Color: ") + e.coverColorName.value_or(null));
    at("backColors").setText(QStringLiteral("Inside Color: ") + e.insideColorName.value_or(null));
    at("quantity").setText(QStringLiteral("Quantity: ") + number(q.bookletQuantity));
    at("additionalOperations1").setText(v.AOArray.join(QLatin1Char(',')));
    at("quotedPrice").setText(QStringLiteral("Quoted Price: $") + number(q.finalQuote));
    at("profit").setText(QStringLiteral("Profit: ") + number(q.profit));
    at("sheetsRequired").setText(QStringLiteral("Sheets Required: ") + q.sheetsRequired);
    // The markup comes from the general settings as they are when the pop-up opens, not from the
    // quote.
    const StoredValue markUp = context().stores().open(generalSettingsStore).get(markUpKey);
    at("markup").setText(QStringLiteral("Markup: ") + toText(markUp) + QStringLiteral("%"));
    // The cast drops any fraction of the price before the profit comes off: 250.75 with a profit
    // of 50 gives 200.
    at("cost").setText(QStringLiteral("Cost: ") + number(double(std::int64_t(q.finalQuote) - q.profit)));
    at("coating").setText(QStringLiteral("Coating: ") + (v.FSCoating.isNull() ? null : v.FSCoating));
}

void jobDetailsForBook::drawSheet()
{
    const BookletSpecs1Values& e = context().bookletJob().entry;
    const BookletSpecs2Values& v = context().bookletJob().choices;
    const BookletQuote q = v.quote.value_or(BookletQuote{});
    m_drawing = bookletImpositionDrawing(q);
    m_placed = m_drawing.fittedTo(drawingBox);
    // Bleed counts as present only on a drawable layout that is not an exact fit.
    m_hasBleed = m_drawing.drawable && !m_drawing.exactFit && q.imposition.bleed > 0;
    m_layoutCaption = bookletImpositionCaption(m_drawing, q.numberOut);
    // Without a drawable layout the sheet caption is left untouched.
    if (m_drawing.drawable)
        m_sheetCaption = pressSheetCaption(q.imposition.sheetWidth, q.imposition.sheetHeight, q.imposition.margin,
                                           q.imposition.bleed);
    m_coverStock = e.coverPaperName;
    m_insideStock = e.insidePaperName;
}

QVariantList jobDetailsForBook::bleedRects() const { return rectList(m_placed.bleeds); }

QVariantList jobDetailsForBook::pageRects() const { return rectList(m_placed.pages); }

}  // namespace brellow
