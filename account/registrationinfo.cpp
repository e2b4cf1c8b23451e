/*
 * Shows the account details the device holds, saves edits to them, and runs the two dialogs that
 * change the address and the password. Saving commits to the settings store and then sends; the
 * two changes send first and write to the device once the service accepts. All three start by
 * reading the held credentials through a callback, so their results may come after the screen has
 * gone, and the callbacks carry guarded pointers for that reason. The state they share is
 * m_dialog, which admits one dialog at a time and tells a late reply whether another dialog has
 * taken its place.
 */
#include "account/registrationinfo.h"

#include "account/accountentry.h"
#include "account/accountrecord.h"
#include "account/accountsession.h"
#include "account/regnewemail.h"
#include "account/regnewpass.h"
#include "platform/credentialstore.h"
#include "service/messagepanel.h"
#include "store/detailtexts.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString saveBtn = QStringLiteral("saveBtn");
const QString backBtn = QStringLiteral("backBtn");
const QString changeEmailBtn = QStringLiteral("changeEmailBtn");
const QString changePassBtn = QStringLiteral("changePassBtn");
const QString changeBtn = QStringLiteral("changeBtn");
const QString cancelBtn = QStringLiteral("cancelBtn");

// A request that did not get through: the connection, or the service waiting out failed password
// checks from this address (which no connection check would mend).
void showNotThrough(AppContext& context, Screen* over, int status)
{
    // Callers pass on only the status, not how long the service wants the broker to wait, so the
    // wait text is built with 0.
    if (status == tooManyTriesStatus)
        context.showPanel(QStringLiteral("errorMC3"), MessagePanel::Timing::Plain, over, registrationInfo::refusalMs,
                          tooManyTriesText(0));
    else
        context.showPanel(QStringLiteral("errorMC2"), MessagePanel::Timing::ShortFade, over);
}

// What a refusal of the service says, where it says more than the dialog's panel.
QString refusalWording(int status)
{
    return status == addressTakenStatus ? QStringLiteral("That address already has an account.") : QString();
}

}  // namespace

// The first of each pair is both the control's name on the form and its key in the settings store.
// That lets the constructor and save() run over the same list, so a name changed here has to
// change in both places.
const QList<QPair<QString, QString>>& registrationInfo::fieldPresets()
{
    static const QList<QPair<QString, QString>> presets{
        {yourNameKey, QStringLiteral("name")},
        {yourEmailKey, QStringLiteral("email address")},
        {yourCompanyKey, QStringLiteral("company")},
        {yourAddressKey, QStringLiteral("street address")},
        {townKey, QStringLiteral("city")},
        {stateBoxKey, QStringLiteral("state")},
        {zipKey, QStringLiteral("postal code")},
        {yourPhoneKey, QStringLiteral("phone")},
        {countryKey, QStringLiteral("country")},
    };
    return presets;
}

registrationInfo::registrationInfo(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("registrationInfo"), QUrl(QStringLiteral("qrc:/Brellow/Account/registrationInfo.qml")),
             parent),
      m_logoSlot(new CustomLogoSlot(this))
{
    addBackground();
    addLogoBadge(m_logoSlot);
    for (const auto& [name, preset] : fieldPresets())
        addControl(name);
    addControls({saveBtn, backBtn, changeEmailBtn, changePassBtn, savedNote});
    at(savedNote).setActive(false);
    at(savedNote).setVisible(false);

    const Store store = context.stores().open(emailSettingsStore);
    // The name's key answers for the whole form: with it present, the fields show what
    // detailText() gives for them, and without it they all show their presets, whichever other
    // keys exist.
    const bool held = store.contains(yourNameKey);
    // A preset an earlier version stored as a value is shown as what it is: nothing held.
    for (const auto& [name, preset] : fieldPresets())
        at(name).setText(held ? detailText(store, name) : preset);
    // The account's address, whatever else is held: it is changed by its own dialog only.
    at(yourEmailKey).setText(toText(store.get(yourEmailKey)));
    at(yourEmailKey).setActive(false);

    on(saveBtn, Event::Release, [this] { save(); });
    on(backBtn, Event::Release, [this] {
        leave();
        emit closeRequested();
    });
    // An edit makes the note about the last save stale.
    on(QString(), Event::KeyRelease, [this] { at(savedNote).setVisible(false); });
    on(changeEmailBtn, Event::Release, [this] { openDialog<regNewEmail>(); });
    on(changePassBtn, Event::Release, [this] { openDialog<regNewPass>(); });
}

// Stores the form, then sends what was stored. The address is left out of the loop because only
// changeEmail() may replace it. With the city field still showing "city", for example, townKey is
// stored empty and City goes out empty.
void registrationInfo::save()
{
    Store store = context().stores().open(emailSettingsStore);
    // A field still showing its preset holds nothing of the broker's.
    for (const auto& [name, preset] : fieldPresets())
        if (name != yourEmailKey)
            store.set(name, isDetailPreset(name, at(name).text()) ? QString() : at(name).text());
    // The commit comes before the request because the callback below opens the store anew and
    // builds the form fields from it, not from the controls, which may be gone by then.
    store.commit();

    // Capturing this local reference by reference ties the lambdas to the AppContext itself, not
    // to this method's stack, so they can run after save() has returned. The context has to
    // outlive the request.
    AppContext& context = this->context();
    QPointer<registrationInfo> self = this;
    readHeldCredentials(context, [&context, self](std::optional<AccountCredentials> held) {
        if (!held) {
            // Signed out meanwhile: the details stay on the device, and the broker signs in again.
            if (self)
                openRegWindow(*self);
            return;
        }
        const Store saved = context.stores().open(emailSettingsStore);
        const auto value = [&saved](const QString& key) { return detailText(saved, key); };
        // Email is taken from the held credentials, not from the stored details, so the request
        // names the same address it signs in with.
        const FormFields fields{{QStringLiteral("Company"), value(yourCompanyKey)}, {QStringLiteral("Name"), value(yourNameKey)},
                                {QStringLiteral("Address"), value(yourAddressKey)}, {QStringLiteral("City"), value(townKey)},
                                {QStringLiteral("State"), value(stateBoxKey)},      {QStringLiteral("Zip"), value(zipKey)},
                                {QStringLiteral("Phone"), value(yourPhoneKey)},     {QStringLiteral("Email"), held->email},
                                {QStringLiteral("Country"), value(countryKey)}};
        // An accepted save is confirmed only while the screen exists, as the note is one of its
        // controls. Failures and refusals bring up a panel even when self is null.
        // CredentialsRefused shows nothing from here.
        sendAccountRequest(context, QStringLiteral("changeUserDetails.php"), fields, *held,
                           [&context, self](AccountOutcome outcome, int status) {
                               // The details stay on the device either way; the broker may save again.
                               if (outcome == AccountOutcome::Accepted && self)
                                   self->confirm(detailsSavedText);
                               else if (outcome == AccountOutcome::Failed)
                                   showNotThrough(context, self, status);
                               else if (outcome == AccountOutcome::Refused)
                                   context.showPanel(QStringLiteral("errorMC4"), MessagePanel::Timing::ShortFade, self, 0,
                                             QStringLiteral("The shop did not take these details."));
                           });
    });
}

// Opens one of the two change dialogs and wires its buttons. The dialog type picks the handler at
// compile time, so a third dialog type would fall into the password branch unless it gets a case
// of its own.
template <typename Dialog> void registrationInfo::openDialog()
{
    if (m_dialog)
        return;  // one at a time
    Dialog* dialog = openPopup<Dialog>(context());
    m_dialog = dialog;
    dialog->on(cancelBtn, Event::Release, [this] { closeDialog(); });
    if constexpr (std::is_same_v<Dialog, regNewEmail>)
        dialog->on(changeBtn, Event::Release, [this] { changeEmail(); });
    else
        dialog->on(changeBtn, Event::Release, [this] { changePassword(); });
}

void registrationInfo::closeDialog()
{
    if (!m_dialog)
        return;
    AccountChangeDialog* dialog = m_dialog;
    // Cleared before the dialog leaves and is removed, so anything those two calls set off finds
    // no open dialog, and a nested closeDialog() returns at once.
    m_dialog = nullptr;
    dialog->leave();
    removePopup(dialog);
}

// The dialog closes when the panel is removed, not when it appears, and it is not taken out of
// waiting in between. The dialog is remembered because the broker may cancel it and open another
// within the 5000 ms: the old panel's removal then no longer matches m_dialog and leaves the new
// dialog open.
void registrationInfo::refuseChange(const QString& panelName, const QString& wording)
{
    MessagePanel* panel = context().showPanel(panelName, MessagePanel::Timing::Plain, this, refusalMs, wording);
    QPointer<AccountChangeDialog> dialog = m_dialog;
    connect(panel, &MessagePanel::removed, this, [this, dialog] {
        if (dialog && dialog == m_dialog)
            closeDialog();
    });
}

// Unlike refuseChange(), this ties nothing to the panel's removal. The dialog stays open, stops
// waiting and is told that its password was refused.
void registrationInfo::refusePassword(const QString& panelName)
{
    context().showPanel(panelName, MessagePanel::Timing::Plain, this, refusalMs, wrongPasswordText);
    if (m_dialog) {
        m_dialog->setWaiting(false);
        m_dialog->refusePassword();
    }
}

void registrationInfo::confirm(const QString& text)
{
    at(savedNote).setText(text);
    at(savedNote).setVisible(true);
}

// Must run only while a dialog is open, since m_dialog is used here without a check; the dialog's
// own change button is what calls it. The entries are copied before the credentials are read, so
// the later steps work with the values as they stood at the tap.
void registrationInfo::changeEmail()
{
    AccountChangeDialog* dialog = m_dialog;
    dialog->setWaiting(true);
    const QString address = dialog->value();
    // An exact comparison in which upper and lower case differ. The result is only noted here and
    // acted on after the password check.
    const bool confirmed = address == dialog->confirmation();
    const QString typedPassword = dialog->password();
    AppContext& context = this->context();
    QPointer<registrationInfo> self = this;
    QPointer<AccountChangeDialog> asked = dialog;
    readHeldCredentials(context, [&context, self, asked, address, confirmed, typedPassword](std::optional<AccountCredentials> held) {
        if (!self || self->m_dialog != asked)
            return;
        if (!held) {
            // Signed out meanwhile: the broker signs in again first.
            self->closeDialog();
            openRegWindow(*self);
            return;
        }
        // Compared on the device, so a mistyped password costs no request. It is checked ahead of
        // the confirmation: with both wrong, the broker hears about the password and the dialog
        // stays open, whereas an unconfirmed address alone ends in refuseChange(), which closes
        // it.
        if (typedPassword != held->password) {
            self->refusePassword(QStringLiteral("errorMC3"));
            return;
        }
        if (!confirmed) {
            self->refuseChange(QStringLiteral("errorMC3"));
            return;
        }
        const FormFields fields{{QStringLiteral("Old"), held->email}, {QStringLiteral("New"), address}};
        // The credentials held before the change prove it.
        sendAccountRequest(context, QStringLiteral("changeUser.php"), fields, *held,
                           [&context, self, asked, address](AccountOutcome outcome, int status) {
                               if (outcome == AccountOutcome::Accepted) {
                                   // Kept even when the screen has gone: the service knows the account by it now.
                                   Store store = context.stores().open(emailSettingsStore);
                                   store.set(yourEmailKey, address);
                                   store.commit();
                               }
                               // The store is already up to date at this point; what follows
                               // concerns only the screen and the dialog, so returning here loses
                               // nothing of the change.
                               if (!self || self->m_dialog != asked)
                                   return;
                               switch (outcome) {
                               case AccountOutcome::Accepted:
                                   // The constructor filled this field from the store once, so the
                                   // commit above does not reach it and the new address has to be
                                   // set here too.
                                   self->at(yourEmailKey).setText(address);
                                   self->closeDialog();
                                   self->confirm(addressChangedText);
                                   break;
                               case AccountOutcome::Refused:
                                   self->refuseChange(QStringLiteral("errorMC3"), refusalWording(status));
                                   break;
                               // The dialog stays open with its entries and stops waiting, so the
                               // broker can send the same change again.
                               case AccountOutcome::Failed:
                                   showNotThrough(context, self, status);
                                   asked->setWaiting(false);
                                   break;
                               case AccountOutcome::CredentialsRefused:
                                   self->closeDialog();
                                   break;
                               }
                           });
    });
}

// Takes the same steps in the same order as changeEmail(), and also needs an open dialog. It
// differs in using errorMC4 for its refusals and in writing the accepted value to the credential
// store instead of the settings store. A change to the checks in one method usually belongs in the
// other.
void registrationInfo::changePassword()
{
    AccountChangeDialog* dialog = m_dialog;
    dialog->setWaiting(true);
    const QString newPassword = dialog->value();
    const bool confirmed = newPassword == dialog->confirmation();
    const QString typedPassword = dialog->password();
    AppContext& context = this->context();
    QPointer<registrationInfo> self = this;
    QPointer<AccountChangeDialog> asked = dialog;
    readHeldCredentials(context, [&context, self, asked, newPassword, confirmed, typedPassword](std::optional<AccountCredentials> held) {
        if (!self || self->m_dialog != asked)
            return;
        if (!held) {
            // Signed out meanwhile: the broker signs in again first.
            self->closeDialog();
            openRegWindow(*self);
            return;
        }
        if (typedPassword != held->password) {
            self->refusePassword(QStringLiteral("errorMC4"));
            return;
        }
        if (!confirmed) {
            self->refuseChange(QStringLiteral("errorMC4"));
            return;
        }
        // The current password is not a form field: it goes along only as part of the held
        // credentials, and User names the account by its held address.
        const FormFields fields{{QStringLiteral("New"), newPassword}, {QStringLiteral("User"), held->email}};
        sendAccountRequest(context, QStringLiteral("changePass.php"), fields, *held,
                           [&context, self, asked, newPassword](AccountOutcome outcome, int status) {
                               // Written ahead of the check that may return early, so the new
                               // password is kept even when the broker has left the screen.
                               // Otherwise the device would go on signing its requests with the
                               // old one.
                               if (outcome == AccountOutcome::Accepted)
                                   context.credentials().write(accountPasswordKey, newPassword);
                               if (!self || self->m_dialog != asked)
                                   return;
                               switch (outcome) {
                               case AccountOutcome::Accepted:
                                   self->closeDialog();
                                   self->confirm(passwordChangedText);
                                   break;
                               case AccountOutcome::CredentialsRefused:
                                   self->closeDialog();
                                   break;
                               case AccountOutcome::Refused:
                                   self->refuseChange(QStringLiteral("errorMC4"));
                                   break;
                               case AccountOutcome::Failed:
                                   showNotThrough(context, self, status);
                                   asked->setWaiting(false);
                                   break;
                               }
                           });
    });
}

}  // namespace brellow
