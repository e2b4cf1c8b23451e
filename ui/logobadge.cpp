#include "ui/logobadge.h"

#include "platform/privatestorage.h"
#include "store/storenames.h"
#include "ui/appcontext.h"
#include "ui/control.h"

#include <QGuiApplication>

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

QSize logoPixelSize()
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return QSize(qRound(CustomLogoSlot::slotWidth * ratio), qRound(CustomLogoSlot::slotHeight * ratio));
}

QSize largeLogoPixelSize()
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return QSize(qRound(logoMC2::largeWidth * ratio), qRound(logoMC2::largeHeight * ratio));
}

QImage loadCustomLogo(AppContext& context)
{
    return context.storage().loadImage(customLogoFileName(context), logoPixelSize());
}

CustomLogo decodeCustomLogo(const PrivateStorage& storage, const QString& fileName)
{
    CustomLogo logo;
    logo.largeImage = storage.loadImage(fileName, largeLogoPixelSize());
    if (!logo.largeImage.isNull())
        logo.image = logo.largeImage.scaled(logoPixelSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return logo;
}

logoMC::logoMC(AppContext& context, QObject* parent) : logoMC(context, false, parent) {}

logoMC::logoMC(AppContext& context, bool large, QObject* parent)
    : QObject(parent), m_context(context), m_large(large)
{
    checkLogo();
}

void logoMC::checkLogo()
{
    const bool on = customLogoSwitchedOn(m_context);
    const CustomLogo& logo = m_context.customLogo();
    const QImage& shared = m_large ? logo.largeImage : logo.image;
    // The cache key changes with every change of the shared pixels, so equal keys mean the badge
    // already shows what it should.
    const qint64 sourceKey = on ? shared.cacheKey() : 0;
    if (on == m_holderShown && m_artworkOpacity == (on ? 0 : 1) && sourceKey == m_sourceKey)
        return;

    if (on) {
        // The new image replaces whatever the holder showed before. scaled() hands back the
        // shared image itself when it already has the size.
        m_image = m_large || shared.isNull()
                      ? shared
                      : shared.scaled(logoPixelSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_artworkOpacity = 0;
        m_holderShown = true;
    } else {
        m_artworkOpacity = 1;
        m_holderShown = false;
        m_image = QImage();
    }
    m_sourceKey = sourceKey;
    emit changed();
}

void CustomLogoSlot::apply(AppContext& context, Control& badge)
{
    if (!customLogoSwitchedOn(context))
        return;
    badge.setOpacity(0);
    // The logo decoded at start-up or at its pick is already at the slot's size: shared, not
    // decoded again, while its file is there.
    const QImage& shared = context.customLogo().image;
    m_image = !shared.isNull() && shared.size() == logoPixelSize() && context.storage().exists(customLogoFileName(context))
                  ? shared
                  : loadCustomLogo(context);
    emit changed();
}

}  // namespace brellow
