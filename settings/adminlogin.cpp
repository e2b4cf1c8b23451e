/*
 * Sets up a login dialog that passes the typed name and password on without checking either. The
 * constructor fills the fields from presets and from the name kept in the e-mail settings store,
 * and wires the touches that empty a field once. Each button calls leave() before it emits its
 * signal, so the receiver acts when the dialog has already been told to go.
 */
#include "settings/adminlogin.h"

#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {
const QString userNameKey = QStringLiteral("userName");
}  // namespace

adminLogIn::adminLogIn(AppContext& context, QObject* parent) : adminLogIn(context, unlockNote, parent) {}

adminLogIn::adminLogIn(AppContext& context, const QString& note, QObject* parent)
    : Screen(context, QStringLiteral("adminLogIn"), QUrl(QStringLiteral("qrc:/Brellow/Settings/adminLogIn.qml")), parent),
      m_note(note)
{
    addControls({QStringLiteral("userName"), QStringLiteral("password"), QStringLiteral("logInBtn"),
                 QStringLiteral("cancelBtn")});
    Control& userName = at(QStringLiteral("userName"));
    Control& password = at(QStringLiteral("password"));
    password.setMasked(true);
    password.setText(passwordPreset);

    Store store = context.stores().open(emailSettingsStore);
    if (!store.contains(userNameKey)) {
        // First use: the preset becomes the remembered name, and the field clears for typing at
        // its first touch. Later uses show the last name typed and keep it.
        store.set(userNameKey, userNamePreset);
        store.commit();
        // The handler takes itself off, so a name being typed is not wiped by a second touch.
        on(userName.name(), Event::Release, [this] {
            at(QStringLiteral("userName")).setText(QString());
            off(QStringLiteral("userName"), Event::Release);
        });
    }
    // Read after the preset may have been written, so this one line serves the first use and later
    // ones.
    userName.setText(toText(store.get(userNameKey)));

    on(password.name(), Event::Release, [this] {
        at(QStringLiteral("password")).setText(QString());
        off(QStringLiteral("password"), Event::Release);
    });

    on(QStringLiteral("logInBtn"), Event::Release, [this] {
        // Both texts are copied out before leave(), so the signal does not depend on the fields
        // any more.
        const QString user = at(QStringLiteral("userName")).text();
        const QString pass = at(QStringLiteral("password")).text();
        // Remembered whether or not the login succeeds.
        Store store = this->context().stores().open(emailSettingsStore);
        store.set(userNameKey, user);
        store.commit();
        leave();
        emit logInRequested(user, pass);
    });
    on(QStringLiteral("cancelBtn"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
