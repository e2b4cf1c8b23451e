#include "settings/generalsettings.h"

#include "core/storedvalue.h"
#include "settings/numberfields.h"
#include "settings/settingsdefaults.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString markUp = QStringLiteral("MarkUp");
const QString markUpEntry = QStringLiteral("MarkUpEntry");
const QString saveButton = QStringLiteral("generalSave");
const QString backButton = QStringLiteral("generalBack");
const QString badgeName = QStringLiteral("BRlogo");
const QString message = QStringLiteral("saveMessage");
const QString numberRule = QStringLiteral(".0-9");

}  // namespace

GeneralSettings::GeneralSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("GeneralSettings"), QUrl(QStringLiteral("qrc:/Brellow/Settings/GeneralSettings.qml")),
             parent),
      m_logoSlot(new CustomLogoSlot(this))
{
    addControls({markUp, markUpEntry, saveButton, backButton, badgeName, message});
    addBackground();

    Control& badge = at(badgeName);
    badge.setX(CustomLogoSlot::slotX);
    badge.setY(CustomLogoSlot::slotY);
    badge.setWidth(CustomLogoSlot::slotWidth);
    badge.setHeight(CustomLogoSlot::slotHeight);
    m_logoSlot->apply(context, badge);

    writeDefaults();
    at(markUp).setRestrict(numberRule);
    at(markUp).setText(toText(context.stores().open(storeName).get(markUp)));
    loadClassValues();

    Control& entry = at(markUpEntry);
    entry.setRestrict(numberRule);
    entry.setMaxChars(markUpChars);
    entry.setText(at(markUp).text());
    at(message).setVisible(false);

    on(saveButton, Event::Release, [this] { save(); });
    on(backButton, Event::Release, [this] { back(); });

    // Whatever the finger lifts from, the typed mark-up is carried into the field beneath.
    on(QString(), Event::Release, [this] { copyEntry(); });
    for (const QString& name : {markUp, markUpEntry, badgeName, message, backgroundName})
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

void GeneralSettings::writeDefaults()
{
    Store store = context().stores().open(storeName);
    GeneralSettingsValues& values = context().shared<GeneralSettingsValues>();
    StoreDatabase::Group group(context().database());
    for (const DefaultText& d : generalSettingsDefaults()) {
        if (store.contains(d.key))
            continue;
        store.set(d.key, d.text);
        if (d.key == u"trimming")
            values.trimming = d.text;
    }
    store.commit();
}

void GeneralSettings::loadClassValues()
{
    Store store = context().stores().open(storeName);
    GeneralSettingsValues& values = context().shared<GeneralSettingsValues>();
    values.clickSize = toText(store.get(QStringLiteral("clickSize")));
    reloadCharges();
}

void GeneralSettings::reloadCharges()
{
    Store store = context().stores().open(storeName);
    GeneralSettingsValues& values = context().shared<GeneralSettingsValues>();
    values.colorClick = toNumber(store.get(QStringLiteral("colorClick")));
    values.blackClick = toNumber(store.get(QStringLiteral("blackClick")));
    values.minJob = toNumber(store.get(QStringLiteral("minJobCharge")));
}

void GeneralSettings::stageReleased() { release(QString()); }

void GeneralSettings::copyEntry() { at(markUp).setText(at(markUpEntry).text()); }

void GeneralSettings::save()
{
    copyEntry();
    // A mark-up that reads as no number would make every quoted price $0: refuse it.
    const QString refused = firstFieldNotANumber(*this, {markUp});
    if (!refused.isEmpty()) {
        at(message).setText(notANumberMessage(at(refused).text()));
        at(message).setVisible(true);
        return;
    }
    at(message).setVisible(false);

    Store store = context().stores().open(storeName);
    store.set(markUp, textToNumber(at(markUp).text()));
    store.commit();
    // The mark-up stays on this device: nothing is uploaded.
    reloadCharges();
}

void GeneralSettings::back()
{
    leave();
    emit closeRequested();
}

}  // namespace brellow
