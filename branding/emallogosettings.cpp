#include "branding/emallogosettings.h"

#include "ui/screen.h"
#include "core/identifier.h"
#include "ui/appcontext.h"

namespace brellow {

emalLogoSettings::emalLogoSettings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("emalLogoSettings"), QUrl(QStringLiteral("qrc:/Brellow/Ui/PendingScreen.qml")), parent)
{
    addControls({QStringLiteral("generalBack"), QStringLiteral("BRlogo")});
    // The installation's identity exists from the first start on (the folder of its uploads).
    Store email = context.stores().open(QStringLiteral("EmailSettings"));
    if (!email.contains(QStringLiteral("UserID")))
        email.set(QStringLiteral("UserID"), newIdentifier());
    on(QStringLiteral("generalBack"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

}  // namespace brellow
