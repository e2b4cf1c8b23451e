#include "quoting/booklet/bookletsettings.h"

#include "core/storedvalue.h"
#include "settings/numberfields.h"
#include "settings/settingsdefaults.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString saveButton = QStringLiteral("generalSave");
const QString backButton = QStringLiteral("generalBack");
const QString badgeName = QStringLiteral("BRlogo");
const QString inlineCharge = QStringLiteral("inlineBookletCharge");
const QString message = QStringLiteral("saveMessage");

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

Store bookletSettings::bookletsettings(AppContext& context) { return context.stores().open(storeName); }

bookletSettings::bookletSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("bookletSettings"),
             QUrl(QStringLiteral("qrc:/Brellow/Quoting/Booklet/bookletSettings.qml")), parent),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls(chargeFields());
    addControls({saveButton, backButton, badgeName, inlineCharge, message});

    Control& badge = at(badgeName);
    badge.setX(CustomLogoSlot::slotX);
    badge.setY(CustomLogoSlot::slotY);
    badge.setWidth(CustomLogoSlot::slotWidth);
    badge.setHeight(CustomLogoSlot::slotHeight);
    m_logoSlot->apply(context, badge);

    writeDefaults();

    // The rule lets several points through; Save refuses what does not read as a number.
    const Store store = bookletsettings(context);
    for (const QString& name : chargeFields()) {
        Control& field = at(name);
        field.setRestrict(QStringLiteral(".0-9"));
        // A saved number shows in its shortest form (1.00 saved reads "1"), a default as typed.
        field.setText(toText(store.get(name)));
    }
    at(message).setVisible(false);

    on(saveButton, Event::Release, [this] { save(); });
    on(backButton, Event::Release, [this] { back(); });
    on(QString(), Event::KeyRelease, [this] { at(message).setVisible(false); });
    addBackground();
}

void bookletSettings::writeDefaults()
{
    Store store = bookletsettings(context());
    StoreDatabase::Group group(context().database());
    for (const DefaultText& d : bookletSettingsDefaults()) {
        if (!store.contains(d.key))
            store.set(d.key, d.text);
    }
    store.commit();
}

void bookletSettings::save()
{
    // A NaN charge would travel in the settings file and price every such booklet at $0 on
    // every installation: refuse the save instead.
    const QString refused = firstFieldNotANumber(*this, chargeFields());
    if (!refused.isEmpty()) {
        at(message).setText(notANumberMessage(at(refused).text()));
        at(message).setVisible(true);
        return;
    }
    at(message).setVisible(false);

    Store store = bookletsettings(context());
    {
        StoreDatabase::Group group(context().database());
        for (const QString& name : chargeFields())
            store.set(name, textToNumber(at(name).text()));
        store.commit();
    }
    context().settingsPublisher().saveXML();
}

void bookletSettings::back()
{
    leave();
    emit closeRequested();
}

}  // namespace brellow
