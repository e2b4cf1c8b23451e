/*
 * Runs the form in which a stock is typed in, from filling its fields to announcing a save. Edits
 * pass through the shared number-field guard, and Save puts the name and then the numbers through
 * their checks. Only a form without a problem emits saveRequested(); the receiver can then fetch
 * the contents with texts(). Nothing here writes to a store.
 */
#include "settings/paperstockinfo.h"

#include "settings/numberfields.h"
#include "settings/papercatalogue.h"

namespace brellow {

namespace {
const QString nameField = QStringLiteral("Name");
const QString widthField = QStringLiteral("Width");
const QString heightField = QStringLiteral("Height");
const QString costField = QStringLiteral("Cost");
const QString message = QStringLiteral("saveMessage");
// Both lists are built from the names above when the program starts, in the order of definition,
// so they must stay below them.
const QStringList numberFields = {widthField, heightField, costField};
// A sheet of no width or height holds no piece; a blank sheet may cost nothing.
const QList<PricingField> pricingFields = {{widthField, QStringLiteral("Width"), pricingvalue::Floor::aboveZero},
                                           {heightField, QStringLiteral("Height"), pricingvalue::Floor::aboveZero},
                                           {costField, QStringLiteral("Cost"), pricingvalue::Floor::zero}};
}  // namespace

paperStockInfo::paperStockInfo(AppContext& context, const QString& heading, const Texts& texts,
                               const QString& sizeUnit, QObject* parent)
    : Screen(context, QStringLiteral("paperStockInfo"), QUrl(QStringLiteral("qrc:/Brellow/Settings/paperStockInfo.qml")),
             parent),
      m_heading(heading),
      m_sizeUnit(sizeUnit)
{
    addControls({nameField, widthField, heightField, costField, QStringLiteral("closeBtn"), QStringLiteral("saveBtn"),
                 message});
    at(nameField).setText(texts.name);
    at(widthField).setText(texts.width);
    at(heightField).setText(texts.height);
    at(costField).setText(texts.cost);
    at(message).hide();

    // Any edit takes a refusal's message away; the next Save says again what is wrong.
    guardPricingFields(*this, numberFields, message, [this] { at(message).hide(); });
    on(QStringLiteral("saveBtn"), Event::Click, [this] { trySave(); });
    // Closing needs no undo, since the edits exist only in the fields.
    on(QStringLiteral("closeBtn"), Event::Click, [this] {
        leave();
        emit closeRequested();
    });
}

paperStockInfo::Texts paperStockInfo::texts() const
{
    // The order must match the members of Texts, which are filled by position.
    return {at(nameField).text(), at(widthField).text(), at(heightField).text(), at(costField).text()};
}

void paperStockInfo::trySave()
{
    // One problem is shown at a time, the name's first: with a blank name and a width of 0, the
    // width is reported only after the name is mended.
    QString problem = stockNameProblem(at(nameField).text());
    if (problem.isEmpty()) {
        if (const PricingField* field = firstRefusedField(*this, pricingFields))
            problem = refusalMessage(*this, *field);
    }
    Control& shown = at(message);
    if (!problem.isEmpty()) {
        shown.setText(problem);
        shown.setWarning(true);
        shown.setVisible(true);
        // Visibility alone is not enough, as a message at opacity 0 would stay unseen.
        shown.setOpacity(1);
        return;
    }
    shown.hide();
    clearFocus();
    // The form does not leave by itself here, so it stays up until its receiver acts.
    emit saveRequested();
}

}  // namespace brellow
