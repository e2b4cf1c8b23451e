#include "settings/additionaloperations.h"

#include "core/numbertext.h"
#include "settings/numberfields.h"
#include "settings/storedefaults.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString saveName = QStringLiteral("AOSave");
const QString backName = QStringLiteral("AOBack");
const QString messageName = QStringLiteral("saveMessage");

QString operation(int n) { return QStringLiteral("AO") + QString::number(n); }

}  // namespace

QString AdditionalOperations::nameField(int n) { return operation(n); }
QString AdditionalOperations::nameKey(int n) { return operation(n) + QStringLiteral("Name"); }
QString AdditionalOperations::costField(int n) { return operation(n) + QStringLiteral("Cost"); }
QString AdditionalOperations::setupField(int n) { return operation(n) + QStringLiteral("Setup"); }

const QStringList& AdditionalOperations::numberFields()
{
    static const QStringList names = [] {
        QStringList out;
        for (int n = 1; n <= operationCount; ++n)
            out << costField(n);
        for (int n = 1; n <= operationCount; ++n)
            out << setupField(n);
        return out;
    }();
    return names;
}

AdditionalOperations::AdditionalOperations(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("AdditionalOperations"),
             QUrl(QStringLiteral("qrc:/Brellow/Settings/AdditionalOperations.qml")), parent),
      m_store(context.stores().open(additionalOperationsStore)),
      m_badge(new logoMC(context, this)),
      m_logoSlot(new CustomLogoSlot(this))
{
    for (int n = 1; n <= operationCount; ++n)
        addControl(nameField(n));
    addControls(numberFields());
    addControls({saveName, backName, messageName});

    addLogoBadge(m_logoSlot);

    writeMissingDefaults(m_store, additionalOperationsDefaults(), context.database());
    readClassValues();

    const AdditionalOperationsValues& values = context.additionalOperations();
    for (int n = 1; n <= operationCount; ++n) {
        at(nameField(n)).setText(values.name(n));
        // The cost as a number reads back in one form whatever text it was kept as (".08" and
        // 0.08 both show 0.08); the set-up shows what is stored.
        at(costField(n)).setText(numberQText(values.cost(n)));
        at(setupField(n)).setText(toText(m_store.get(setupField(n))));
    }

    // The names label the rows; the quote screens select operations by their own labels.
    for (int n = 1; n <= operationCount; ++n)
        at(nameField(n)).setActive(false);

    Control& message = at(messageName);
    message.setActive(false);
    message.setVisible(false);

    on(saveName, Event::Release, [this] { save(); });
    on(backName, Event::Release, [this] {
        // Unsaved edits go with the screen; leaving takes the focus from every field.
        leave();
        emit closeRequested();
    });
    // An edit puts an earlier refusal away: it no longer describes what the fields hold.
    guardPricingFields(*this, numberFields(), messageName, [this] { at(messageName).setVisible(false); });
}

void AdditionalOperations::readClassValues()
{
    AdditionalOperationsValues& values = context().additionalOperations();
    for (int n = 1; n <= operationCount; ++n) {
        values.name(n) = toText(m_store.get(nameKey(n)));
        values.cost(n) = toNumber(m_store.get(costField(n)));
    }
}

void AdditionalOperations::save()
{
    // The restriction lets "1..5" through; stored, it would be NaN and take the price off every
    // quote with that operation, on every installation. A refusal names the operation's row and
    // column.
    QList<PricingField> fields;
    for (const QString& field : numberFields()) {
        const int n = field.mid(2, 1).toInt();
        fields.append({field, at(nameField(n)).text()
                                  + (field.endsWith(u"Cost") ? QStringLiteral(" (cost per unit)")
                                                             : QStringLiteral(" (set-up)"))});
    }
    NumberTable table(fields);
    // The names go with the numbers, and the class-level values follow what was saved.
    table.storeMore = [this] {
        AdditionalOperationsValues& values = context().additionalOperations();
        for (int n = 1; n <= operationCount; ++n) {
            m_store.set(nameKey(n), at(nameField(n)).text());
            values.name(n) = at(nameField(n)).text();
            values.cost(n) = textToNumber(at(costField(n)).text());
        }
    };
    saveNumberTable(*this, m_store, table);
}

}  // namespace brellow
