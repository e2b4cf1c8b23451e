#include "settings/generalsettings.h"

#include "core/storedvalue.h"
#include "settings/numberfields.h"
#include "settings/storedefaults.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

#include <algorithm>
#include <cmath>

namespace brellow {

namespace {

const QString trimming = QStringLiteral("trimming");
const QString markUpEntry = QStringLiteral("MarkUpEntry");
const QString saveButton = QStringLiteral("generalSave");
const QString backButton = QStringLiteral("generalBack");
const QString message = QStringLiteral("saveMessage");
const QString savedNote = QStringLiteral("savedMessage");
const QString unitSwitch = QStringLiteral("unitPrefSwitch");

}  // namespace

GeneralSettings::GeneralSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("GeneralSettings"), QUrl(QStringLiteral("qrc:/Brellow/Settings/GeneralSettings.qml")),
             parent),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls({markUpKey, markUpEntry, saveButton, backButton, message, savedNote, unitSwitch});
    addBackground();

    addLogoBadge(m_logoSlot);

    Store store = context.stores().open(generalSettingsStore);
    if (writeMissingDefaults(store, generalSettingsDefaults(), context.database()).contains(trimming))
        context.generalSettings().trimming = isText(store.get(trimming), u"On");
    at(markUpKey).setText(markUpEntryText(store.get(markUpKey)));
    loadClassValues();

    Control& entry = at(markUpEntry);
    // A stored mark-up that no form fits into three characters (left by an older version) is
    // shown whole, so a save that leaves it alone does not cut it.
    entry.setMaxChars(std::max<int>(markUpChars, at(markUpKey).text().size()));
    entry.setText(at(markUpKey).text());
    at(message).setVisible(false);
    at(savedNote).setText(QStringLiteral("Saved"));
    at(savedNote).setVisible(false);
    at(unitSwitch).setOn(isText(store.get(unitPreferenceKey), metricUnits));

    on(saveButton, Event::Release, [this] { save(); });
    on(backButton, Event::Release, [this] { back(); });

    // Whatever the finger lifts from, the typed mark-up is carried into the field beneath.
    on(QString(), Event::Release, [this] { copyEntry(); });
    for (const QString& name : {markUpKey, markUpEntry, logoBadgeName, message, savedNote, backgroundName})
        on(name, Event::Release, [this] { copyEntry(); });
    on(unitSwitch, Event::Release, [this] {
        copyEntry();
        flipUnits();
    });
    guardPricingFields(*this, {markUpKey, markUpEntry}, message, [this] {
        copyEntry();
        at(message).setVisible(false);
        at(savedNote).setVisible(false);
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

QString GeneralSettings::markUpEntryText(const StoredValue& stored)
{
    QString text = toText(stored);
    // ".55" reads back as the same number as "0.55".
    if (text.size() > markUpChars && text.startsWith(u"0.") && !std::isnan(textToNumber(text)))
        text.remove(0, 1);
    return text;
}

void GeneralSettings::flipUnits()
{
    Control& units = at(unitSwitch);
    units.setOn(!units.isOn());
    m_unitsTouched = true;
    at(savedNote).setVisible(false);
}

void GeneralSettings::copyEntry() { at(markUpKey).setText(at(markUpEntry).text()); }

void GeneralSettings::save()
{
    copyEntry();
    // A mark-up that reads as no number would make every quoted price $0: it is refused. The
    // mark-up stays on this device: nothing is uploaded.
    Store store = context().stores().open(generalSettingsStore);
    NumberTable table({{markUpKey, QStringLiteral("Mark-up")}});
    table.upload = false;
    // The unit preference has no default: untouched, a missing key stays missing.
    table.storeMore = [this, &store] {
        if (m_unitsTouched || store.contains(unitPreferenceKey))
            store.set(unitPreferenceKey, at(unitSwitch).isOn() ? metricUnits : standardUnits);
    };
    const bool saved = saveNumberTable(*this, store, table);
    if (saved)
        reloadCharges();
    at(savedNote).setVisible(saved);
}

void GeneralSettings::back()
{
    leave();
    emit closeRequested();
}

}  // namespace brellow
