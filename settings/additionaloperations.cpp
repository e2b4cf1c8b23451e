#include "settings/additionaloperations.h"

#include "core/numbertext.h"
#include "settings/numberfields.h"
#include "settings/settingsdefaults.h"
#include "store/storedatabase.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString badgeName = QStringLiteral("BRlogo");
const QString saveName = QStringLiteral("AOSave");
const QString backName = QStringLiteral("AOBack");
const QString messageName = QStringLiteral("saveMessage");
const QString digitsAndPoint = QStringLiteral(".0-9");

QString operation(int n) { return QStringLiteral("AO") + QString::number(n); }

}  // namespace

QString& AdditionalOperationsValues::name(int n)
{
    QString* names[] = {&AO1N, &AO2N, &AO3N, &AO4N, &AO5N, &AO6N};
    Q_ASSERT(n >= 1 && n <= 6);
    return *names[n - 1];
}

double& AdditionalOperationsValues::cost(int n)
{
    double* costs[] = {&AO1C, &AO2C, &AO3C, &AO4C, &AO5C, &AO6C};
    Q_ASSERT(n >= 1 && n <= 6);
    return *costs[n - 1];
}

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
      m_store(context.stores().open(storeName)),
      m_badge(new logoMC(context, this)),
      m_logoSlot(new CustomLogoSlot(this))
{
    for (int n = 1; n <= operationCount; ++n)
        addControl(nameField(n));
    addControls(numberFields());
    addControls({saveName, backName, messageName});

    Control& badge = addControl(badgeName);
    badge.setX(CustomLogoSlot::slotX);
    badge.setY(CustomLogoSlot::slotY);
    badge.setWidth(CustomLogoSlot::slotWidth);
    badge.setHeight(CustomLogoSlot::slotHeight);
    m_logoSlot->apply(context, badge);

    writeMissingDefaults();
    readClassValues();

    const AdditionalOperationsValues& values = context.shared<AdditionalOperationsValues>();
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
    for (const QString& name : numberFields())
        at(name).setRestrict(digitsAndPoint);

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
    on(QString(), Event::KeyRelease, [this] { at(messageName).setVisible(false); });
}

void AdditionalOperations::writeMissingDefaults()
{
    // One transaction; a stored value, even 0 or the empty text, stays.
    StoreDatabase::Group group(context().database());
    for (const DefaultText& d : additionalOperationsDefaults()) {
        if (!m_store.contains(d.key))
            m_store.set(d.key, d.text);
    }
}

void AdditionalOperations::readClassValues()
{
    AdditionalOperationsValues& values = context().shared<AdditionalOperationsValues>();
    for (int n = 1; n <= operationCount; ++n) {
        values.name(n) = toText(m_store.get(nameKey(n)));
        values.cost(n) = toNumber(m_store.get(costField(n)));
    }
}

void AdditionalOperations::save()
{
    // The restriction lets "1..5" through; stored, it would be NaN and take the price off every
    // quote with that operation, on every installation. The empty text stays allowed (0).
    const QString bad = firstFieldNotANumber(*this, numberFields());
    if (!bad.isEmpty()) {
        refuse(bad);
        return;
    }
    at(messageName).setVisible(false);
    {
        StoreDatabase::Group group(context().database());
        for (int n = 1; n <= operationCount; ++n) {
            m_store.set(nameKey(n), at(nameField(n)).text());
            m_store.set(costField(n), textToNumber(at(costField(n)).text()));
            m_store.set(setupField(n), textToNumber(at(setupField(n)).text()));
        }
        m_store.commit();
    }
    AdditionalOperationsValues& values = context().shared<AdditionalOperationsValues>();
    for (int n = 1; n <= operationCount; ++n) {
        values.name(n) = at(nameField(n)).text();
        values.cost(n) = textToNumber(at(costField(n)).text());
    }
    context().settingsPublisher().saveXML();
}

void AdditionalOperations::refuse(const QString& field)
{
    const int n = field.mid(2, 1).toInt();
    const QString what = field.endsWith(u"Cost") ? QStringLiteral(" (cost per unit)") : QStringLiteral(" (set-up)");
    Control& message = at(messageName);
    message.setText(at(nameField(n)).text() + what + QStringLiteral(": ") + notANumberMessage(at(field).text()));
    message.setVisible(true);
}

}  // namespace brellow
