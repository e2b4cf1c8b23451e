#include "settings/generalsettings.h"

#include "core/storedvalue.h"
#include "settings/numberfields.h"
#include "settings/storedefaults.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString trimming = QStringLiteral("trimming");
const QString markUpEntry = QStringLiteral("MarkUpEntry");
const QString saveButton = QStringLiteral("generalSave");
const QString backButton = QStringLiteral("generalBack");
const QString message = QStringLiteral("saveMessage");
const QString numberRule = QStringLiteral(".0-9");

}  // namespace

GeneralSettings::GeneralSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("GeneralSettings"), QUrl(QStringLiteral("qrc:/Brellow/Settings/GeneralSettings.qml")),
             parent),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls({markUpKey, markUpEntry, saveButton, backButton, message});
    addBackground();

    addLogoBadge(m_logoSlot);

    Store store = context.stores().open(generalSettingsStore);
    if (writeMissingDefaults(store, generalSettingsDefaults(), context.database()).contains(trimming))
        context.generalSettings().trimming = isText(store.get(trimming), u"On");
    at(markUpKey).setRestrict(numberRule);
    at(markUpKey).setText(toText(store.get(markUpKey)));
    loadClassValues();

    Control& entry = at(markUpEntry);
    entry.setRestrict(numberRule);
    entry.setMaxChars(markUpChars);
    entry.setText(at(markUpKey).text());
    at(message).setVisible(false);

    on(saveButton, Event::Release, [this] { save(); });
    on(backButton, Event::Release, [this] { back(); });

    // Whatever the finger lifts from, the typed mark-up is carried into the field beneath.
    on(QString(), Event::Release, [this] { copyEntry(); });
    for (const QString& name : {markUpKey, markUpEntry, logoBadgeName, message, backgroundName})
        on(name, Event::Release, [this] { copyEntry(); });
    on(QString(), Event::KeyRelease, [this] {
        copyEntry();
        at(message).setVisible(false);
    });

    // Like a native field, the entry takes the input focus when touched, so ending text entry
    // anywhere lets it go again.
    on(markUpEntry, Event::Press, [this] {
        clearFocus();
        at(markUpEntry).setFocused(true);
    });
}

void GeneralSettings::loadClassValues()
{
    Store store = context().stores().open(generalSettingsStore);
    GeneralSettingsValues& values = context().generalSettings();
    values.clickSize = toText(store.get(QStringLiteral("clickSize")));
    reloadCharges();
}

void GeneralSettings::reloadCharges()
{
    Store store = context().stores().open(generalSettingsStore);
    GeneralSettingsValues& values = context().generalSettings();
    values.colorClick = toNumber(store.get(QStringLiteral("colorClick")));
    values.blackClick = toNumber(store.get(QStringLiteral("blackClick")));
    values.minJob = toNumber(store.get(QStringLiteral("minJobCharge")));
}

void GeneralSettings::stageReleased() { release(QString()); }

void GeneralSettings::copyEntry() { at(markUpKey).setText(at(markUpEntry).text()); }

void GeneralSettings::save()
{
    copyEntry();
    // A mark-up that reads as no number would make every quoted price $0: it is refused. The
    // mark-up stays on this device: nothing is uploaded.
    Store store = context().stores().open(generalSettingsStore);
    NumberTable table({markUpKey});
    table.upload = false;
    if (saveNumberTable(*this, store, table))
        reloadCharges();
}

void GeneralSettings::back()
{
    leave();
    emit closeRequested();
}

}  // namespace brellow
