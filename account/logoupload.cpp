#include "account/logoupload.h"

#include "account/accountsession.h"
#include "platform/clock.h"
#include "platform/privatestorage.h"
#include "service/uploaddate.h"
#include "store/storenames.h"
#include "ui/appcontext.h"

#include <QDateTime>

namespace brellow {

namespace {

// Forgets the waiting logo once the service answered for it, unless a newer pick waits instead.
void answered(AppContext& context, const QString& fileName)
{
    Store email = context.stores().open(emailSettingsStore);
    if (toText(email.get(waitingLogoKey)) == fileName)
        email.remove(waitingLogoKey);
}

}  // namespace

void uploadLogo(AppContext& context, const QString& fileName)
{
    context.stores().open(emailSettingsStore).set(waitingLogoKey, fileName);
    uploadWaitingLogo(context);
}

void uploadWaitingLogo(AppContext& context)
{
    const StoredValue waiting = context.stores().open(emailSettingsStore).get(waitingLogoKey);
    if (isAbsent(waiting))
        return;
    const QString fileName = toText(waiting);
    readHeldCredentials(context, [&context, fileName](std::optional<AccountCredentials> held) {
        if (!held)
            return;  // waits for the next sign-in
        const std::optional<QByteArray> bytes = context.storage().read(fileName);
        if (!bytes) {
            answered(context, fileName);  // nothing left to send
            return;
        }
        Store email = context.stores().open(emailSettingsStore);
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(context.clock().epochMs());
        sendAccountUpload(context,
                          {{QStringLiteral("Directory"), toText(email.get(userIdKey))},
                           {QStringLiteral("todayDate"), uploadDateText(now)}},
                          fileName, *bytes, *held, [&context, fileName](AccountOutcome outcome, int) {
                              // A refusal (another account's folder, a logo too large) stays
                              // refused; a refused sign-in waits for the next one, and no answer
                              // for the next sign-in too.
                              if (outcome == AccountOutcome::Accepted || outcome == AccountOutcome::Refused)
                                  answered(context, fileName);
                          });
    });
}

}  // namespace brellow
