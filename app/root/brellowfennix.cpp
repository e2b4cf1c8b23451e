#include "app/root/brellowfennix.h"

#include "app/notices/updatenotices.h"
#include "app/root/loadinganimation.h"
#include "app/startscreen/startscreen.h"
#include "branding/emallogosettings.h"
#include "platform/exitrequest.h"
#include "platform/privatestorage.h"
#include "quoting/booklet/bookletsettings.h"
#include "service/messagepanel.h"
#include "service/serviceclient.h"
#include "settings/additionaloperations.h"
#include "settings/generalsettings.h"
#include "settings/paperstocks1.h"
#include "settings/pricebreaks.h"
#include "store/settingsfile.h"
#include "store/storenames.h"
#include "ui/appcontext.h"
#include "ui/logobadge.h"

namespace brellow {

BrellowFennix::BrellowFennix(AppContext& context, int loadingFrames, QObject* parent)
    : QObject(parent), m_context(context), m_loadingFrames(loadingFrames),
      m_installDelay(context.clock(), installDelayMs, Timer::Mode::OneShot, [this] { readBack(); }),
      m_installFallback(context.clock(), installFallbackMs, Timer::Mode::OneShot, [this] { install(); }),
      m_errorDelay(context.clock(), errorDelayMs, Timer::Mode::OneShot, [this] { offerTryAgain(); }),
      m_logoRecheck(context.clock(), logoRecheckMs, Timer::Mode::Repeating),
      m_noticePoll(context.clock(), noticePollMs, Timer::Mode::Repeating),
      m_downloadTimeout(context.clock(), downloadTimeoutMs, Timer::Mode::OneShot, [this] {
          if (m_download)
              m_download->fail(QStringLiteral("no answer"), 0);
      })
{
}

BrellowFennix::~BrellowFennix() = default;

ScreenStack* BrellowFennix::stack() const
{
    return &m_context.screens();
}

void BrellowFennix::start()
{
    preloadCustomLogo();
    requestSettings();

    // While the request is under way the loading animation plays; every frame is checked for
    // the hand-over.
    m_loading = m_context.screens().open<LoadingAnimation>(m_context, m_loadingFrames);
    m_loading->at(QStringLiteral("tryBtn")).hide();
    m_loading->clip().setOnFrame([this](int frame) { watchFrame(frame); });
    m_loading->clip().play();

    primeSettingsScreens();

    m_notices = std::make_unique<UpdateNotices>(m_context, m_noticePoll);
    m_noticePoll.setOnTick([this] { m_notices->check(); });
    m_noticePoll.start();
}

void BrellowFennix::preloadCustomLogo()
{
    // Whatever the switch says: a logo placed later in the run is then already there. One decode
    // serves the small badges and the e-mail and logo settings' large one.
    CustomLogo logo = decodeCustomLogo(m_context.storage(), customLogoFileName(m_context));
    if (!logo.image.isNull())
        m_context.customLogo() = std::move(logo);
}

void BrellowFennix::requestSettings()
{
    // The stores the settings file carries are opened when the settings are requested.
    for (const QString& name : settingsFileStores)
        m_context.stores().open(name);
    // A save the service did not take last time goes up first, when it can be proven already.
    m_pendingAtRequest = m_context.settingsPublisher().pendingSettings();
    m_context.settingsPublisher().sendPending();
    PendingReply* reply = m_context.service().fetchSettings();
    m_download = reply;
    m_downloadTimeout.start();
    connect(reply, &PendingReply::completed, this, &BrellowFennix::settingsArrived);
    connect(reply, &PendingReply::failed, this, &BrellowFennix::settingsFailed);
}

void BrellowFennix::settingsArrived(const QByteArray& bytes)
{
    m_downloadTimeout.stop();
    m_context.storage().write(settingsFileName, bytes);
    m_installDelay.start();
}

void BrellowFennix::readBack()
{
    m_readBack = m_context.storage().read(settingsFileName).value_or(QByteArray());
    m_readBackParsed = true;
    m_installFallback.start();
    // The read stream reports its close on the next turn of the loop; the fallback covers a
    // platform that never reports it. Whichever comes first installs.
    m_context.clock().callAfter(0, [this] { install(); });
}

void BrellowFennix::install()
{
    if (!m_readBackParsed)
        return;  // already installed (the other of the two triggers)
    m_readBackParsed = false;
    m_installFallback.stop();
    const QByteArray text = std::exchange(m_readBack, {});

    // Only a settings file installs: an empty reply, an error page answered with success, or a
    // document without the file's sections would clear the shop's prices on this device. Such a
    // reply is a failed download; the file stays on disk for the next start to overwrite.
    const auto document = parseSettingsFile(text);
    if (!document || !holdsSettings(*document)) {
        settingsFailed();
        return;
    }
    m_context.storage().remove(settingsFileName);
    // A save this device made that the service has not taken yet is newer than what it serves:
    // the device keeps its edit, and the save goes up when the service answers again.
    std::optional<QByteArray> pending = m_context.settingsPublisher().pendingSettings();
    const std::optional<QByteArray> pendingAtRequest = std::exchange(m_pendingAtRequest, std::nullopt);
    if (!pending && pendingAtRequest && *pendingAtRequest == m_context.settingsPublisher().lastTaken())
        pending = pendingAtRequest;  // taken meanwhile: the download may predate it
    const auto pendingDocument = pending ? parseSettingsFile(*pending) : std::nullopt;
    const auto& installed = pendingDocument && holdsSettings(*pendingDocument) ? *pendingDocument : *document;
    if (auto paper = installSettings(installed, m_context.stores()))
        m_context.paperCatalogue().setNames(*paper);
    emit settingsInstalled();
}

void BrellowFennix::settingsFailed()
{
    m_downloadTimeout.stop();
    auto* panel = new MessagePanel(m_context.clock(), m_context.glides(), QStringLiteral("errorMC2"),
                                   MessagePanel::Timing::Plain, errorDelayMs);
    panel->setText(settingsFailedText);
    m_context.screens().showPanel(panel);
    m_errorDelay.start();
}

void BrellowFennix::offerTryAgain()
{
    m_context.exit().requestExit();
    // Reachable only where the platform lets the app live on.
    if (!m_loading)
        return;
    Control& tryBtn = m_loading->at(QStringLiteral("tryBtn"));
    tryBtn.show();
    m_loading->on(QStringLiteral("tryBtn"), Screen::Event::Release, [this] {
        m_loading->off(QStringLiteral("tryBtn"), Screen::Event::Release);
        m_loading->at(QStringLiteral("tryBtn")).hide();
        requestSettings();
    });
}

void BrellowFennix::primeSettingsScreens()
{
    // Each screen writes its store's missing defaults when it is built and runs its own leave
    // steps at the release of its back control. They are never drawn, so they are built and
    // dropped without entering the screen stack.
    auto bookletFinishing = std::make_unique<bookletSettings>(m_context);
    bookletFinishing->release(QStringLiteral("generalBack"));
    auto operations = std::make_unique<AdditionalOperations>(m_context);
    operations->release(QStringLiteral("AOBack"));
    auto general = std::make_unique<GeneralSettings>(m_context);
    general->release(QStringLiteral("generalBack"));
    auto paper = std::make_unique<PaperStocks1>(m_context);
    paper->release(QStringLiteral("PSBack"));  // its leave steps answer a whole tap: nothing runs
    auto breaks = std::make_unique<PriceBreaks>(m_context);
    breaks->release(QStringLiteral("generalBack"));
    auto branding = std::make_unique<emalLogoSettings>(m_context);
    branding->release(QStringLiteral("generalBack"));

    operations.reset();
    general.reset();
    paper.reset();
    breaks.reset();
    bookletFinishing.reset();
    branding.reset();
}

void BrellowFennix::watchFrame(int frame)
{
    if (m_loading && frame == m_loading->clip().lastFrame())
        handOver();
}

void BrellowFennix::handOver()
{
    m_start = m_context.screens().open<StartScreen>(m_context);
    LoadingAnimation* loading = std::exchange(m_loading, nullptr);
    loading->clip().stop();
    m_context.screens().remove(loading);
    m_logoRecheck.setOnTick([this] {
        if (m_start)
            m_start->ssLogo().checkLogo();
    });
    m_logoRecheck.start();
    emit handedOver();
}

}  // namespace brellow
