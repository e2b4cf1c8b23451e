#include "app/settingsmenu/settings.h"

#include "account/accountentry.h"
#include "account/registrationinfo.h"
#include "branding/emallogosettings.h"
#include "platform/maillink.h"
#include "quoting/booklet/bookletsettings.h"
#include "settings/additionaloperations.h"
#include "settings/adminlogin.h"
#include "settings/generalsettings.h"
#include "settings/paperstocks1.h"
#include "settings/pricebreaks.h"
#include "settings/shopsettingssave.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString supportSubject = QStringLiteral("Brellow Fennix Support");
const QString supportLine = QStringLiteral("supportAddress");

// The shop's pricing buttons and their labels, shown only in administrator mode.
const QStringList pricingButtons = {QStringLiteral("adtlOpsBtn"), QStringLiteral("paperStockBtn"),
                                    QStringLiteral("priceBreaksBtn"), QStringLiteral("bookletSettingsBtn")};
const QStringList pricingLabels = {QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                   QStringLiteral("eType")};
const QStringList labels = {QStringLiteral("a"), QStringLiteral("b"),   QStringLiteral("c"),      QStringLiteral("d"),
                            QStringLiteral("eType"), QStringLiteral("f"), QStringLiteral("regType")};

}  // namespace

Settings::Settings(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("Settings"), QUrl(QStringLiteral("qrc:/Brellow/App/SettingsMenu/Settings.qml")),
             parent),
      m_badge(new logoMC(context, this)),
      m_unlockTimer(context.clock(), unlockWindowMs, Timer::Mode::Repeating, [this] { onUnlockTick(); })
{
    addControls({QStringLiteral("SettingsBack"), QStringLiteral("generalBtn"), QStringLiteral("emailLogoBtn"),
                 QStringLiteral("regBtn"), QStringLiteral("contactBtn"), supportLine});
    addControls(pricingButtons);
    addControls(labels);

    // The badge lives in the logo slot and counts the taps of the unlock gesture, silently.
    addLogoBadge();
    on(logoBadgeName, Event::Click, [this] { ++m_taps; });

    for (const QString& name : pricingButtons) {
        at(name).setOpacity(0);
        at(name).setActive(false);
    }
    for (const QString& name : pricingLabels)
        at(name).setOpacity(0);

    if (isText(context.stores().open(emailSettingsStore).get(adminModeKey), u"true"))
        showPricingButtons();
    else
        m_unlockTimer.start();

    for (const QString& name : labels)
        at(name).setActive(false);
    // The support address, shown where no mail program takes the link; text only.
    at(supportLine).setActive(false);
    at(supportLine).setVisible(false);

    openSettingsScreen<GeneralSettings>(QStringLiteral("generalBtn"), false);
    // The e-mail and logo settings leave before the badge looks again, so a logo placed or reset
    // there shows on the menu at once.
    openSettingsScreen<emalLogoSettings>(QStringLiteral("emailLogoBtn"), true);
    openSettingsScreen<AdditionalOperations>(QStringLiteral("adtlOpsBtn"), false);
    openSettingsScreen<PaperStocks1>(QStringLiteral("paperStockBtn"), false);
    openSettingsScreen<PriceBreaks>(QStringLiteral("priceBreaksBtn"), false);
    openSettingsScreen<bookletSettings>(QStringLiteral("bookletSettingsBtn"), false);

    // regBtn leads to the broker's account: the sign-in dialog when not signed in (no password
    // held), else the account details.
    on(QStringLiteral("regBtn"), Event::Release, [this] { openAccountEntry(*this, [this] { openAccountDetails(); }); });

    on(QStringLiteral("contactBtn"), Event::Click, [this] {
        const QString& address = this->context().configuration().supportAddress;
        MailLink& mail = this->context().mail();
        if (mail.hasMailProgram() && mail.open(address, supportSubject))
            return;
        Control& line = at(supportLine);
        line.setText(noMailProgramText(address));
        line.setVisible(true);
    });

    on(QStringLiteral("SettingsBack"), Event::Release, [this] {
        leave();
        emit closeRequested();
    });
}

Settings::~Settings() = default;

QString Settings::noMailProgramText(const QString& address)
{
    return QStringLiteral("No mail program is set up on this device. Write to support at ") + address;
}

void Settings::leave()
{
    m_unlockTimer.stop();
    Screen::leave();
}

void Settings::openAccountDetails()
{
    ScreenStack& screens = context().screens();
    if (screens.find<registrationInfo>())
        return;  // a second tap while the storage answered
    auto* screen = screens.open<registrationInfo>(context());
    connect(screen, &Screen::closeRequested, this, [this, screen] {
        m_badge->checkLogo();
        context().screens().remove(screen);
    });
}

template <typename T> void Settings::openSettingsScreen(const QString& button, bool removeBeforeCheck)
{
    on(button, Event::Release, [this, removeBeforeCheck] {
        ScreenStack& screens = context().screens();
        T* screen = screens.template open<T>(context());
        connect(screen, &Screen::closeRequested, this, [this, screen, removeBeforeCheck] {
            ScreenStack& screens = context().screens();
            if (removeBeforeCheck) {
                screens.remove(screen);
                m_badge->checkLogo();
            } else {
                m_badge->checkLogo();
                screens.remove(screen);
            }
        });
    });
}

void Settings::showPricingButtons()
{
    for (const QString& name : pricingButtons) {
        at(name).setOpacity(1);
        at(name).setActive(true);
    }
    for (const QString& name : pricingLabels)
        at(name).setOpacity(1);
}

void Settings::onUnlockTick()
{
    // Fixed windows: the next tick follows a whole window later, and every window counts anew.
    m_unlockTimer.start();
    if (m_taps >= unlockTaps)
        openLoginDialog();
    m_taps = 0;
}

void Settings::openLoginDialog()
{
    if (m_dialog)
        return;  // one dialog at a time
    m_dialog = openPopup<adminLogIn>(context());
    connect(m_dialog, &adminLogIn::logInRequested, this, &Settings::logIn);
    connect(m_dialog, &Screen::closeRequested, this, &Settings::closeLoginDialog);
}

void Settings::logIn(const QString& user, const QString& password)
{
    // Exact, case-sensitive texts; a build without an administrator password unlocks nothing.
    if (isAdministrator(context().configuration(), user, password)) {
        showPricingButtons();
        Store store = context().stores().open(emailSettingsStore);
        store.set(adminModeKey, QStringLiteral("true"));
        store.commit();
        // Kept so that later settings uploads can prove them; where the credentials outlive the
        // run only in memory, the first save after a restart asks for them again.
        keepAdminCredentials(context(), user, password);
    }
    // Either way the dialog goes; a wrong login says nothing.
    closeLoginDialog();
}

void Settings::closeLoginDialog()
{
    if (!m_dialog)
        return;
    adminLogIn* dialog = m_dialog;
    m_dialog = nullptr;
    removePopup(dialog);
}

}  // namespace brellow
