/*
 * Builds the registration form from one table of field names and presets: the constructor walks it
 * once to create the controls and again to give them their presets. After that a key-release
 * handler reads the address and password afresh and switches regBtn2 on or off.
 */
#include "account/reginfo.h"

namespace brellow {

const QList<QPair<QString, QString>>& regInfo::fieldPresets()
{
    static const QList<QPair<QString, QString>> presets{
        {QStringLiteral("nameText"), QStringLiteral("name")},
        {QStringLiteral("emailText"), emailPreset},
        {QStringLiteral("passwordText"), passwordPreset},
        {QStringLiteral("coText"), QStringLiteral("company")},
        {QStringLiteral("addyText"), QStringLiteral("street address")},
        {QStringLiteral("cityText"), QStringLiteral("city")},
        {QStringLiteral("stateText"), QStringLiteral("state")},
        {QStringLiteral("zipText"), QStringLiteral("postal code")},
        {QStringLiteral("phoneText"), QStringLiteral("phone")},
        {QStringLiteral("countryText"), QStringLiteral("country")},
    };
    return presets;
}

regInfo::regInfo(AppContext& context, Control& place, QObject* parent)
    : AccountSlide(context, place, QStringLiteral("regInfo"), QUrl(QStringLiteral("qrc:/Brellow/Account/regInfo.qml")),
                   parent)
{
    for (const auto& [name, preset] : fieldPresets())
        addControl(name);
    addControls({QStringLiteral("regBtn2"), QStringLiteral("cancelBtn")});
    // This and the preset loop look controls up by name, so they have to follow addControl().
    at(QStringLiteral("passwordText")).setMasked(true);
    for (const auto& [name, preset] : fieldPresets())
        presetField(name, preset);

    at(QStringLiteral("regBtn2")).dim();
    on(QString(), Event::KeyRelease, [this] {
        const QString& email = at(QStringLiteral("emailText")).text();
        const QString& password = at(QStringLiteral("passwordText")).text();
        // Both fields must pass: an address typed while the password still shows its preset leaves
        // regBtn2 dim, and emptying the address later dims it again at the next key release.
        const bool typed = !email.isEmpty() && email != emailPreset && !password.isEmpty() && password != passwordPreset;
        Control& button = at(QStringLiteral("regBtn2"));
        if (typed)
            button.show();
        else
            button.dim();
    });
}

}  // namespace brellow
