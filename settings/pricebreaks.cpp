#include "settings/pricebreaks.h"

#include "settings/numberfields.h"
#include "settings/storedefaults.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString saveName = QStringLiteral("saveBtn");
const QString backName = QStringLiteral("generalBack");
const QString messageName = QStringLiteral("saveMessage");

// Where a field sits in the tables, in the words of the screen's headings.
QString placeOf(const QString& field)
{
    static const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("MinRange"), QStringLiteral("from")},
        {QStringLiteral("MaxRange"), QStringLiteral("to")},
        {QStringLiteral("MaxUpCharge"), QStringLiteral("up-charge at start")},
        {QStringLiteral("MinUpCharge"), QStringLiteral("up-charge at end")},
        {QStringLiteral("Setup"), QStringLiteral("set-up")},
    };
    const bool flat = field.startsWith(u"FS");
    const QStringView rest = QStringView(field).mid(flat ? 2 : 4);
    for (const auto& [kind, words] : columns) {
        if (rest.startsWith(kind))
            return (flat ? QStringLiteral("Flat sheets, range ") : QStringLiteral("Booklets, range "))
                   + rest.mid(kind.size()).toString() + QStringLiteral(" (") + words + QStringLiteral(")");
    }
    return field;
}

}  // namespace

const QStringList& PriceBreaks::fieldNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const DefaultText& d : advancedPricingDefaults())
            out << d.key;
        return out;
    }();
    return names;
}

PriceBreaks::PriceBreaks(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("PriceBreaks"), QUrl(QStringLiteral("qrc:/Brellow/Settings/PriceBreaks.qml")),
             parent),
      m_table(context.stores().open(advancedPricingStore)),
      m_options(context.stores().open(priceBreaksStore)),
      m_badge(new logoMC(context, this)),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls(fieldNames());
    addControls({saveName, backName, messageName});
    for (int i = 1; i <= 9; ++i)
        addControls({QStringLiteral("SheetRange") + QString::number(i), QStringLiteral("BSheetRange") + QString::number(i)});

    addLogoBadge(m_logoSlot);

    // The refusal message is text only; it never takes a touch meant for what lies beneath.
    Control& message = at(messageName);
    message.setActive(false);
    message.setVisible(false);

    writeMissingDefaults(m_table, advancedPricingDefaults(), context.database());
    // Stored as "Yes".
    m_options.set(switchKey, QStringLiteral("Yes"));
    context.priceBreaks().advancedPricingSwitch = true;

    for (const QString& name : fieldNames())
        at(name).setText(toText(m_table.get(name)));

    on(backName, Event::Release, [this] {
        // The fields' edits go with the screen; nothing is written.
        leave();
        emit closeRequested();
    });
    on(saveName, Event::Release, [this] { save(); });
    // An edit puts an earlier refusal away: it no longer describes what the fields hold. The
    // fields take any text; Save says what is wrong with it.
    on(QString(), Event::KeyRelease, [this] { at(messageName).setVisible(false); });
}

void PriceBreaks::save()
{
    // What is no pricing value would price every affected quote wrongly, on every installation
    // after its next start. The texts are kept as typed.
    QList<PricingField> fields;
    for (const QString& name : fieldNames())
        fields.append({name, placeOf(name)});
    NumberTable table(fields);
    table.keep = NumberTable::Keep::Text;
    saveNumberTable(*this, m_table, table);
}

}  // namespace brellow
