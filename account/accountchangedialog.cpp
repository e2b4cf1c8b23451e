/*
 * Decides, from three typed fields, whether changeBtn may be pressed, and decides again on key
 * releases. The caller names the fields, so one rule serves different views; value(),
 * confirmation() and password() find their controls by those stored names.
 */
#include "account/accountchangedialog.h"

namespace brellow {

namespace {

const QString changeBtn = QStringLiteral("changeBtn");
const QString errorWarn = QStringLiteral("errorWarn");

}  // namespace

AccountChangeDialog::AccountChangeDialog(AppContext& context, const QString& className, const QUrl& view,
                                         QString valueField, QString confirmField, QString passwordField,
                                         QObject* parent)
    : Screen(context, className, view, parent),
      m_valueField(std::move(valueField)),
      m_confirmField(std::move(confirmField)),
      m_passwordField(std::move(passwordField))
{
    addControls({m_valueField, m_confirmField, m_passwordField, errorWarn, changeBtn, QStringLiteral("cancelBtn")});
    at(m_passwordField).setMasked(true);
    at(errorWarn).setActive(false);
    at(errorWarn).setVisible(false);
    at(changeBtn).dim();
    on(QString(), Event::KeyRelease, [this] { applyRule(); });
}

void AccountChangeDialog::applyRule()
{
    // Differing typings settle it before the password is looked at, so a typed password cannot
    // keep changeBtn on.
    if (value() != confirmation()) {
        at(errorWarn).setVisible(true);
        at(changeBtn).dim();
        return;
    }
    at(errorWarn).setVisible(false);
    if (!password().isEmpty())
        at(changeBtn).show();
}

void AccountChangeDialog::setWaiting(bool waiting)
{
    at(changeBtn).setActive(!waiting);
}

void AccountChangeDialog::refusePassword()
{
    // applyRule does not dim for an empty password alone, so the button is dimmed here too.
    at(m_passwordField).setText(QString());
    at(changeBtn).dim();
}

}  // namespace brellow
