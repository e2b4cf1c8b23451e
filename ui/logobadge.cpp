#include "ui/logobadge.h"

#include "platform/privatestorage.h"
#include "store/storenames.h"
#include "ui/appcontext.h"
#include "ui/control.h"

namespace brellow {

QString customLogoFileName(AppContext& context)
{
    // A missing id reads "undefined", whose file does not exist: the load fails quietly.
    return QStringLiteral("LOGO-") + toText(context.stores().open(emailSettingsStore).get(currentLogoIdKey))
           + QStringLiteral(".jpg");
}

bool customLogoSwitchedOn(AppContext& context)
{
    return isText(context.stores().open(emailSettingsStore).get(customLogoSwitchKey),
                  u"true");
}

logoMC::logoMC(AppContext& context, QObject* parent) : logoMC(context, false, parent) {}

logoMC::logoMC(AppContext& context, bool large, QObject* parent)
    : QObject(parent), m_context(context), m_large(large)
{
    checkLogo();
}

void logoMC::checkLogo()
{
    if (customLogoSwitchedOn(m_context)) {
        // A fresh copy of the shared pixels replaces whatever the holder showed before.
        const CustomLogo& logo = m_context.customLogo();
        m_image = (m_large ? logo.largeImage : logo.image).copy();
        m_artworkOpacity = 0;
        m_holderShown = true;
    } else if (m_artworkOpacity == 0) {
        m_artworkOpacity = 1;
        m_holderShown = false;
        m_image = QImage();
    } else {
        m_artworkOpacity = 1;
    }
    emit changed();
}

void CustomLogoSlot::apply(AppContext& context, Control& badge)
{
    if (!customLogoSwitchedOn(context))
        return;
    badge.setOpacity(0);
    m_image = context.storage().loadImage(customLogoFileName(context));
    emit changed();
}

}  // namespace brellow
