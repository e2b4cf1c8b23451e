#include "branding/emallogosettings.h"

#include "branding/howtogetlogo.h"
#include "account/logoupload.h"
#include "core/identifier.h"
#include "platform/clock.h"
#include "platform/photolibrary.h"
#include "platform/privatestorage.h"
#include "store/detailtexts.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>

namespace brellow {

namespace {

const QString saveButton = QStringLiteral("generalSave");
const QString backButton = QStringLiteral("generalBack");
const QString uploadButton = QStringLiteral("uploadLogo");
const QString resetButton = QStringLiteral("resetToDefault");
const QString messageLine = QStringLiteral("logoMessage");
// Said after a save, until the next edit, as General Settings says it.
const QString savedNote = QStringLiteral("savedMessage");

constexpr qreal resetDimmed = 0.3;
constexpr qreal uploadDimmed = 0.5;

}  // namespace

const QStringList emalLogoSettings::fieldNames = {yourCompanyKey, yourAddressKey, townKey,      countryKey,
                                                  zipKey,         stateBoxKey,    yourPhoneKey, yourMessageKey};

QString emalLogoSettings::placedText(const QString& field)
{
    return field == yourMessageKey ? QStringLiteral("Thank you for the chance to quote on your job.") : QString();
}

QString emalLogoSettings::placeholder(const QString& field)
{
    static const QHash<QString, QString> texts = {
        {yourCompanyKey, QStringLiteral("Your Company Name")},
        {yourAddressKey, QStringLiteral("Street Address")},
        {townKey, QStringLiteral("City")},
        {stateBoxKey, QStringLiteral("State")},
        {zipKey, QStringLiteral("Zip Code")},
        {countryKey, QStringLiteral("Country")},
        {yourPhoneKey, QStringLiteral("Phone Number")},
    };
    return texts.value(field);
}

emalLogoSettings::emalLogoSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("emalLogoSettings"),
             QUrl(QStringLiteral("qrc:/Brellow/Branding/emalLogoSettings.qml")), parent),
      m_badge(new logoMC(context, this)),
      m_largeBadge(new logoMC2(context, this))
{
    addControls(fieldNames);
    addControls({saveButton, backButton, uploadButton, resetButton, messageLine, savedNote});
    addBackground();
    // The small badge in the logo slot; the large one is the preview in the screen's body. Both
    // checked themselves when they were made.
    addLogoBadge();
    for (const QString& field : fieldNames)
        at(field).setText(placedText(field));
    at(messageLine).setActive(false);
    at(messageLine).setVisible(false);
    at(messageLine).setWarning(true);
    at(savedNote).setText(QStringLiteral("Saved"));
    at(savedNote).setActive(false);
    at(savedNote).setVisible(false);

    at(resetButton).dim(resetDimmed);

    // The installation's identity exists from the first start on (the folder of its uploads).
    Store email = context.stores().open(emailSettingsStore);
    if (!email.contains(userIdKey))
        email.set(userIdKey, newIdentifier());
    if (!email.contains(yourCompanyKey))
        firstBuild();
    // A key another screen never wrote (the sign-in stores no message) keeps the placed text.
    for (const QString& field : fieldNames)
        if (email.contains(field))
            at(field).setText(field == yourMessageKey ? toText(email.get(field)) : detailText(email, field));

    if (customLogoSwitchedOn(context))
        offerReset();
    else
        offerPick();

    on(backButton, Event::Release, [this] { back(); });
    on(saveButton, Event::Release, [this] { save(); });
    on(QString(), Event::KeyRelease, [this] { at(savedNote).setVisible(false); });
    for (const QString& field : fieldNames)
        wireField(field);
}

emalLogoSettings::~emalLogoSettings() = default;

void emalLogoSettings::firstBuild()
{
    // The fields' texts as placed become the stored values, all in one transaction.
    StoreDatabase::Group group(context().database());
    Store email = context().stores().open(emailSettingsStore);
    for (const QString& field : fieldNames)
        email.set(field, at(field).text());
    email.set(customLogoSwitchKey, QStringLiteral("false"));
}

void emalLogoSettings::wireField(const QString& name)
{
    // Once per field and opening: the first touch empties it for typing, whatever it held.
    on(name, Event::Release, [this, name] {
        at(name).setText(QString());
        off(name, Event::Release);
    });
}

void emalLogoSettings::save()
{
    // The texts only: nothing is uploaded, the logo keys stay, the screen stays open.
    StoreDatabase::Group group(context().database());
    Store email = context().stores().open(emailSettingsStore);
    for (const QString& field : fieldNames)
        email.set(field, at(field).text());
    at(savedNote).setVisible(true);
}

void emalLogoSettings::back()
{
    leave();
    emit closeRequested();
}

void emalLogoSettings::offerPick()
{
    at(resetButton).dim(resetDimmed);
    off(resetButton, Event::Release);
    at(uploadButton).show();
    on(uploadButton, Event::Release, [this] { showInstructions(); });
}

void emalLogoSettings::offerReset()
{
    at(uploadButton).dim(uploadDimmed);
    off(uploadButton, Event::Release);
    at(resetButton).show();
    on(resetButton, Event::Release, [this] { reset(); });
}

void emalLogoSettings::say(const QString& text)
{
    at(messageLine).setText(text);
    at(messageLine).setVisible(!text.isEmpty());
}

void emalLogoSettings::showInstructions()
{
    if (m_instructions)
        return;
    say(QString());
    m_instructions = openPopup<howToGetLogo>(context());
    connect(m_instructions, &Screen::closeRequested, this, &emalLogoSettings::closeInstructions);
    connect(m_instructions, &howToGetLogo::nextRequested, this, [this] {
        closeInstructions();
        browse();
    });
}

void emalLogoSettings::closeInstructions()
{
    if (!m_instructions)
        return;
    removePopup(std::exchange(m_instructions, nullptr));
}

void emalLogoSettings::browse()
{
    // The choice may come after the screen has gone: the broker picked a logo, so it is kept all
    // the same. A device without a photo library does nothing more.
    QPointer<emalLogoSettings> self(this);
    AppContext& app = context();
    context().photos().browse([self, &app](const PhotoChoice& choice) {
        if (self)
            self->choiceArrived(choice);
        else if (choice.outcome == PhotoChoice::Outcome::Picked)
            keepPickedLogo(app, choice.bytes);
    });
}

void emalLogoSettings::choiceArrived(const PhotoChoice& choice)
{
    switch (choice.outcome) {
    case PhotoChoice::Outcome::Cancelled: return;  // changes nothing
    case PhotoChoice::Outcome::Unreadable: say(notAnImageText); return;
    case PhotoChoice::Outcome::Picked: placeLogo(choice.bytes); return;
    }
}

void emalLogoSettings::placeLogo(const QByteArray& bytes)
{
    switch (keepPickedLogo(context(), bytes)) {
    case PickedLogo::NotWritten: say(notKeptText); return;
    case PickedLogo::NotAnImage: say(notAnImageText); return;
    case PickedLogo::Kept: showKeptLogo(); return;
    }
}

void emalLogoSettings::showKeptLogo()
{
    m_largeBadge->checkLogo();
    m_badge->checkLogo();
    offerReset();
}

PickedLogo keepPickedLogo(AppContext& context, const QByteArray& bytes)
{
    Store email = context.stores().open(emailSettingsStore);
    const StoredValue earlierId = email.get(currentLogoIdKey);
    email.set(currentLogoIdKey, newIdentifier());
    const QString fileName = customLogoFileName(context);
    // Unchanged: a PNG stays a PNG under the ".jpg" name; the file appears whole or not at all.
    // Where it cannot be written (a full disk), the identifier goes back to the file it named.
    if (!context.storage().write(fileName, bytes)) {
        email.set(currentLogoIdKey, earlierId);
        return PickedLogo::NotWritten;
    }

    // Sent into the broker's folder on the service, where the e-mails point, as the signed-in
    // account; picked while signed out, it goes after the next sign-in. Nothing waits for it: a
    // failed upload leaves the e-mails pointing at a file the service lacks.
    uploadLogo(context, fileName);

    // Decoded once, straight to the large badge's size, whatever the picture's own size; the
    // small badges share an image made from that.
    CustomLogo logo = decodeCustomLogo(context.storage(), fileName);
    if (logo.largeImage.isNull())
        return PickedLogo::NotAnImage;
    context.customLogo() = std::move(logo);
    email.set(customLogoSwitchKey, QStringLiteral("true"));
    return PickedLogo::Kept;
}

void emalLogoSettings::reset()
{
    // The files, here and on the service, and both identifiers stay.
    context().stores().open(emailSettingsStore).set(customLogoSwitchKey, QStringLiteral("false"));
    m_largeBadge->checkLogo();
    m_badge->checkLogo();
    say(QString());
    offerPick();
}

}  // namespace brellow
