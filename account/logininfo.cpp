#include "account/logininfo.h"

#include "core/storedvalue.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

logInInfo::logInInfo(AppContext& context, Control& place, QObject* parent)
    : AccountSlide(context, place, QStringLiteral("logInInfo"), QUrl(QStringLiteral("qrc:/Brellow/Account/logInInfo.qml")),
                   parent)
{
    addControls({QStringLiteral("emailText"), QStringLiteral("passwordText"), QStringLiteral("logInBtn"),
                 QStringLiteral("regBtn"), QStringLiteral("cancelBtn")});
    at(QStringLiteral("passwordText")).setMasked(true);
    // The account's address is known once the broker signed in on this device (the password may
    // not have outlived the last start): it stands in the field, ready to use.
    const StoredValue stored = context.stores().open(emailSettingsStore).get(yourEmailKey);
    const QString known = isAbsent(stored) ? QString() : toText(stored).trimmed();
    if (known.isEmpty())
        presetField(QStringLiteral("emailText"), emailPreset);
    else
        at(QStringLiteral("emailText")).setText(known);
    presetField(QStringLiteral("passwordText"), passwordPreset);

    at(QStringLiteral("logInBtn")).dim();
    on(QString(), Event::KeyRelease, [this] {
        const QString& password = at(QStringLiteral("passwordText")).text();
        if (!password.isEmpty() && password != passwordPreset)
            at(QStringLiteral("logInBtn")).show();
    });
}

void logInInfo::offerAddress(const QString& email)
{
    at(QStringLiteral("emailText")).setText(email);
    off(QStringLiteral("emailText"), Event::Release);
}

}  // namespace brellow
