#include "ui/logobadge.h"

#include "platform/privatestorage.h"
#include "ui/appcontext.h"
#include "ui/control.h"

namespace brellow {

QString customLogoFileName(AppContext& context)
{
    // A missing id reads "undefined", whose file does not exist: the load fails quietly.
    return QStringLiteral("LOGO-") + toText(context.stores().open(QStringLiteral("EmailSettings")).get(QStringLiteral("currentLogoID")))
           + QStringLiteral(".jpg");
}

bool customLogoSwitchedOn(AppContext& context)
{
    return isText(context.stores().open(QStringLiteral("EmailSettings")).get(QStringLiteral("customLogoSwitch")),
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
        m_image = (m_large ? m_context.largeLogoImage : m_context.customLogo).copy();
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
