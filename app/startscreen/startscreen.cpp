#include "app/startscreen/startscreen.h"

#include "account/accountentry.h"
#include "app/settingsmenu/settings.h"
#include "app/startscreen/setunitprefs.h"
#include "app/startscreen/ssintro.h"
#include "history/yourquotes.h"
#include "quoting/booklet/bookletspecs1.h"
#include "quoting/flat/flatsheetspecs1.h"
#include "service/replycleaning.h"
#include "service/serviceclient.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {
const QString firstRun = QStringLiteral("firstRun");
const QString firstRun2 = QStringLiteral("firstRun2");
const QString logApp = QStringLiteral("logApp");
const QString done = QStringLiteral("done");
}  // namespace

StartScreen::StartScreen(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("StartScreen"), QUrl(QStringLiteral("qrc:/Brellow/App/StartScreen/StartScreen.qml")),
             parent),
      m_frSettings(context.stores().open(firstRunStore)),
      m_emailSettings(context.stores().open(emailSettingsStore)),
      m_dfn(context.stores().open(installLogStore)),
      m_logo(new logoMC(context, this))
{
    addControls({QStringLiteral("FlatSheetBtn"), QStringLiteral("BookletBtn"), QStringLiteral("quotesBtn"),
                 QStringLiteral("SettingsBtn")});
    addBackground();

    sendInstallLog();
    m_introClip = std::make_unique<SSIntro>(context);
    m_intro = m_introClip.get();
    askUnitPreference();
    wireButtons();
}

StartScreen::~StartScreen() = default;

setUnitPrefs* StartScreen::unitDialog() const
{
    return m_unitDialog;
}

SSIntro* StartScreen::walkThrough() const
{
    return m_intro;
}

void StartScreen::sendInstallLog()
{
    if (m_dfn.contains(logApp))
        return;
    // Marked first, so the log is tried once per installation whatever becomes of the request.
    m_dfn.set(logApp, done);
    m_dfn.commit();
    PendingReply* reply = context().service().plainPoll(QStringLiteral("writeInstallLog.php"));
    // The service's answer carries nothing the app needs; a failure is not worth telling anyone.
    connect(reply, &PendingReply::completed, reply,
            [](const QByteArray& body) { (void)stripAll(replyText(body)); });
}

void StartScreen::askUnitPreference()
{
    if (context().stores().open(generalSettingsStore).contains(unitPreferenceKey))
        return;
    m_unitDialog = openPopup<setUnitPrefs>(context());
    connect(m_unitDialog, &setUnitPrefs::chosen, this, &StartScreen::unitChosen);
}

void StartScreen::unitChosen(const QString& unit)
{
    removePopup(m_unitDialog);
    m_unitDialog = nullptr;
    // The walk-through is offered only straight after the unit choice: a run that ends during it
    // leaves the preference stored and `firstRun` absent, and later starts offer neither.
    if (m_frSettings.contains(firstRun) || !m_introClip)
        return;
    SSIntro* intro = static_cast<SSIntro*>(addPopup(std::move(m_introClip)));
    connect(intro, &SSIntro::ended, this, &StartScreen::endWalkThrough);
    if (unit == setUnitPrefs::standard)
        intro->playFromWelcome();
    else
        intro->offerSkipOnly();  // after "metric" only the skip answers
}

void StartScreen::endWalkThrough()
{
    m_frSettings.set(firstRun, done);
    m_frSettings.set(firstRun2, done);
    m_frSettings.commit();
    SSIntro* intro = m_intro;
    m_intro = nullptr;
    removePopup(intro);
    intro->off(QStringLiteral("skipTut"), Event::Release);
}

void StartScreen::wireButtons()
{
    on(QStringLiteral("FlatSheetBtn"), Event::Press, [this] { openFlatSheet(); });
    on(QStringLiteral("BookletBtn"), Event::Press, [this] { openBooklet(); });
    // Not signed in (no password held): the sign-in dialog; signed in: the quote history.
    on(QStringLiteral("quotesBtn"), Event::Release, [this] { openAccountEntry(*this, [this] { openQuotes(); }); });
    on(QStringLiteral("SettingsBtn"), Event::Release, [this] { openSettings(); });
}

void StartScreen::openFlatSheet()
{
    auto* entry = context().screens().open<FlatSheetSpecs1>(context());
    connect(entry, &Screen::closeRequested, this, [this, entry] { context().screens().remove(entry); });
}

void StartScreen::openBooklet()
{
    auto* entry = context().screens().open<BookletSpecs1>(context());
    connect(entry, &Screen::closeRequested, this, [this, entry] { context().screens().remove(entry); });
}

void StartScreen::openQuotes()
{
    auto* quotes = context().screens().open<yourQuotes>(context());
    connect(quotes, &Screen::closeRequested, this, [this, quotes] { context().screens().remove(quotes); });
}

void StartScreen::openSettings()
{
    auto* menu = context().screens().open<Settings>(context());
    connect(menu, &Screen::closeRequested, this, [this, menu] {
        context().screens().remove(menu);
        // The broker may have switched the custom logo in the menu.
        m_logo->checkLogo();
    });
}

}  // namespace brellow
