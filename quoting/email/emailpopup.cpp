#include "quoting/email/emailpopup.h"

#include "core/mailboxtext.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

namespace brellow {

namespace {

const QString toField = QStringLiteral("toAddress");
const QString fromField = QStringLiteral("fromAddress");
const QString messageField = QStringLiteral("yourMessage");
const QString sendButton = QStringLiteral("sendBtn");
const QString cancelButton = QStringLiteral("cancelBtn");
const QString contactButton = QStringLiteral("contactBtn");

}  // namespace

emailPopUp::emailPopUp(AppContext& context, QObject* parent)
    : Screen(context, QStringLiteral("emailPopUp"), QUrl(QStringLiteral("qrc:/Brellow/Quoting/Email/emailPopUp.qml")),
             parent)
{
    addControls({toField, fromField, messageField, sendButton, cancelButton, contactButton, warningLine});
    at(contactButton).hide();
    at(warningLine).setActive(false);
    at(warningLine).setVisible(false);

    Store email = context.stores().open(emailSettingsStore);
    // Missing defaults are written once, as the fields first show them.
    const bool fromMissing = !email.contains(yourEmailKey);
    if (fromMissing)
        email.set(yourEmailKey, fromPreset);
    if (!email.contains(yourMessageKey))
        email.set(yourMessageKey, messagePreset);
    email.commit();

    at(messageField).setText(toText(email.get(yourMessageKey)));
    at(fromField).setText(toText(email.get(yourEmailKey)));
    at(toField).setText(toPreset);

    // A field still showing its preset empties at the first touch that lifts on it.
    clearAtFirstRelease(toField);
    if (fromMissing)
        clearAtFirstRelease(fromField);

    on(cancelButton, Event::Release, [this] {
        leave();
        emit closeRequested();
    });
    on(sendButton, Event::Release, [this] { send(); });
    addBackground();
}

void emailPopUp::clearAtFirstRelease(const QString& field)
{
    on(field, Event::Release, [this, field] {
        at(field).setText(QString());
        off(field, Event::Release);
    });
}

void emailPopUp::send()
{
    const QString to = at(toField).text();
    if (to.isEmpty() || to == toPreset)
        return;
    // An address the service would refuse costs a quote number and reaches no one: the pop-up
    // stays open to correct it. A From left empty is the account's own address.
    const QString from = at(fromField).text();
    QString problem;
    if (!isMailbox(to))
        problem = customerAddressWarning;
    else if (!from.isEmpty() && !isMailbox(from))
        problem = fromAddressWarning;
    Control& warning = at(warningLine);
    warning.setText(problem);
    warning.setVisible(!problem.isEmpty());
    if (!problem.isEmpty())
        return;
    const QuoteAddresses typed{to, from, at(messageField).text()};
    leave();
    emit sendRequested(typed);
    emit closeRequested();
}

}  // namespace brellow
