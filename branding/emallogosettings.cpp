#include "branding/emallogosettings.h"

#include "store/storenames.h"
#include "ui/screen.h"
#include "core/identifier.h"
#include "ui/appcontext.h"

namespace brellow {

emalLogoSettings::emalLogoSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("emalLogoSettings"), QUrl(QStringLiteral("qrc:/Brellow/Ui/PendingScreen.qml")), parent)
{
    addControls({QStringLiteral("generalBack"), logoBadgeName});
    // The installation's identity exists from the first start on (the folder of its uploads).
    Store email = context.stores().open(emailSettingsStore);
    if (!email.contains(QStringLiteral("UserID")))
        email.set(QStringLiteral("UserID"), newIdentifier());
    on(QStringLiteral("generalBack"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
