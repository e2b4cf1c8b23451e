#include "account/logininfo.h"

namespace brellow {

logInInfo::logInInfo(AppContext& context, Control& place, QObject* parent)
    : AccountSlide(context, place, QStringLiteral("logInInfo"), QUrl(QStringLiteral("qrc:/Brellow/Account/logInInfo.qml")),
                   parent)
{
    addControls({QStringLiteral("emailText"), QStringLiteral("passwordText"), QStringLiteral("logInBtn"),
                 QStringLiteral("regBtn"), QStringLiteral("cancelBtn")});
    at(QStringLiteral("passwordText")).setMasked(true);
    presetField(QStringLiteral("emailText"), emailPreset);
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
