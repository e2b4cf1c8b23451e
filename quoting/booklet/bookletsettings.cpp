#include "quoting/booklet/bookletsettings.h"

#include "core/storedvalue.h"
#include "settings/numberfields.h"
#include "settings/storedefaults.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString saveButton = QStringLiteral("generalSave");
const QString backButton = QStringLiteral("generalBack");
const QString inlineCharge = QStringLiteral("inlineBookletCharge");
const QString message = QStringLiteral("saveMessage");

// Where a charge sits in the table, in the words of its row and column headings.
QString placeOf(const QString& field)
{
    const QString binding =
        field.startsWith(u"saddle") ? QStringLiteral("Saddle stitching") : QStringLiteral("Perfect binding");
    const QString column = field.endsWith(u"Setup") ? QStringLiteral("set-up per job") : QStringLiteral("per book");
    return binding + QStringLiteral(" (") + column + QStringLiteral(")");
}

}  // namespace

const QStringList& bookletSettings::chargeFields()
{
    static const QStringList names = [] {
        QStringList out;
        for (const DefaultText& d : bookletSettingsDefaults())
            out << d.key;
        return out;
    }();
    return names;
}

Store bookletSettings::bookletsettings(AppContext& context) { return context.stores().open(bookletSettingsStore); }

bookletSettings::bookletSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("bookletSettings"),
             QUrl(QStringLiteral("qrc:/Brellow/Quoting/Booklet/bookletSettings.qml")), parent),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls(chargeFields());
    addControls({saveButton, backButton, inlineCharge, message});

    addLogoBadge(m_logoSlot);

    Store store = bookletsettings(context);
    writeMissingDefaults(store, bookletSettingsDefaults(), context.database());

    // The rule lets several points through; Save refuses what does not read as a number.
    for (const QString& name : chargeFields()) {
        Control& field = at(name);
        // A saved number shows in its shortest form (1.00 saved reads "1"), a default as typed.
        field.setText(toText(store.get(name)));
    }
    at(message).setVisible(false);

    on(saveButton, Event::Release, [this] { save(); });
    on(backButton, Event::Release, [this] { back(); });
    guardPricingFields(*this, chargeFields(), message, [this] { at(message).setVisible(false); });
    addBackground();
}

void bookletSettings::save()
{
    // A NaN charge would travel in the settings file and price every such booklet at $0 on
    // every installation: the save is refused instead.
    Store store = bookletsettings(context());
    QList<PricingField> fields;
    for (const QString& name : chargeFields())
        fields.append({name, placeOf(name)});
    NumberTable table(fields);
    saveNumberTable(*this, store, table);
}

void bookletSettings::back()
{
    leave();
    emit closeRequested();
}

}  // namespace brellow
