/*
 * Sends requests on behalf of the signed-in broker and turns each ending, a whole reply or a
 * failed status, into one AccountOutcome. The senders differ in what they report, but they all
 * pass through followReply, where a 401 also starts the sign-out. That sign-out runs through the
 * credential store's callbacks, so it may finish after the caller has heard the outcome. The
 * context is captured by reference throughout and must outlive the pending replies and the retry
 * timer.
 */
#include "account/accountsession.h"

#include "account/accountentry.h"
#include "account/accountrecord.h"
#include "account/regwindow.h"
#include "platform/credentialstore.h"
#include "service/replycleaning.h"
#include "store/storenames.h"
#include "platform/clock.h"
#include "ui/appcontext.h"

#include <QPointer>
#include <algorithm>

namespace brellow {

namespace {

constexpr int unauthorized = 401;
// Too many failed checks from this address: a wait, not a verdict on the request.
constexpr int tooManyRequests = 429;

// Drops the held password when it is still the one the service refused (a newer one, kept while
// the request was under way, stays), and asks the broker to sign in again over the top screen.
void signOut(AppContext& context, const QString& refusedPassword)
{
    CredentialStore& credentials = context.credentials();
    credentials.read(accountPasswordKey, [&context, &credentials, refusedPassword](std::optional<QString> held) {
        // A request sent with "old" may be refused after the broker has signed in with "new": held
        // and refused then differ, and the new password stays.
        if (!held || *held != refusedPassword)
            return;
        // The dialog opens once the removal has answered, and the top screen is looked up at that
        // moment, since it may have changed since the request went out. With no screen up, the
        // password is still dropped and nothing is shown.
        credentials.remove(accountPasswordKey, [&context](bool) {
            if (Screen* top = context.screens().top())
                openRegWindow(*top)->showSignedOutReason(signedOutReason());
        });
    });
}

}  // namespace

void readHeldCredentials(AppContext& context, std::function<void(std::optional<AccountCredentials>)> done)
{
    // done is called once for an answer, with or without credentials. The address is read when the
    // password arrives, not when the call was made, so it is the one stored by then.
    context.credentials().read(accountPasswordKey, [&context, done = std::move(done)](std::optional<QString> password) {
        if (!password) {
            done(std::nullopt);
            return;
        }
        const QString email = toText(context.stores().open(emailSettingsStore).get(yourEmailKey));
        done(AccountCredentials{email, *password});
    });
}

AccountOutcome accountOutcome(std::optional<QByteArray> completedBody, int failedStatus)
{
    // A completed body decides alone and failedStatus is ignored. The text is cleaned before the
    // comparison, and anything but the success reply counts as a refusal.
    if (completedBody)
        return isSuccessReply(standardChain(replyText(*completedBody))) ? AccountOutcome::Accepted
                                                                       : AccountOutcome::Refused;
    // Tested before the 4xx range below, which would otherwise take 401 for a plain refusal and
    // leave the broker signed in.
    if (failedStatus == unauthorized)
        return AccountOutcome::CredentialsRefused;
    // 409 is a refusal, since asking again unchanged will not help; 429, 503 and 0 (no answer)
    // fall through to Failed.
    if (failedStatus >= 400 && failedStatus < 500 && failedStatus != tooManyRequests)
        return AccountOutcome::Refused;
    return AccountOutcome::Failed;
}

void sendAccountRequest(AppContext& context, const QString& path, const FormFields& fields,
                        const AccountCredentials& credentials,
                        std::function<void(AccountOutcome, int status)> done)
{
    sendAccountQuery(context, path, fields, credentials,
                     [done = std::move(done)](std::optional<QByteArray>, AccountOutcome outcome, int status) {
                         done(outcome, status);
                     });
}

namespace {

// The answer to a request sent with these credentials; the broker is signed out where they were
// refused.
void followReply(AppContext& context, PendingReply* reply, const QString& password,
                 std::function<void(const AccountAnswer&)> done)
{
    // Either handler may be the one that ends the request, so each holds its own copy of done. The
    // reply is the context of both, so neither runs after it is destroyed.
    QObject::connect(reply, &PendingReply::completed, reply, [done](const QByteArray& body) {
        done(AccountAnswer{body, accountOutcome(body, 0), 0, 0});
    });
    QObject::connect(reply, &PendingReply::failed, reply, [&context, reply, done, password] {
        const AccountOutcome outcome = accountOutcome(std::nullopt, reply->status());
        // The password that was sent goes along, not the one held now, so signOut can tell whether
        // a newer one has replaced it.
        if (outcome == AccountOutcome::CredentialsRefused)
            signOut(context, password);
        done(AccountAnswer{std::nullopt, outcome, reply->status(), reply->retryAfterSeconds(),
                           isTooManyTries(reply->status(), reply->failedBody())});
    });
}

void sendAnswered(AppContext& context, const QString& path, const FormFields& fields,
                  const AccountCredentials& credentials, std::function<void(const AccountAnswer&)> done)
{
    // The same password goes out with the request and to followReply, which needs it should the
    // service refuse it.
    followReply(context, context.service().accountRequest(path, fields, credentials), credentials.password,
                std::move(done));
}

}  // namespace

void sendAccountUpload(AppContext& context, const FormFields& fields, const QString& fileName,
                       const QByteArray& content, const AccountCredentials& credentials,
                       std::function<void(AccountOutcome, int status)> done)
{
    // The caller's fields are const, so the credentials are added to a copy: an upload with two
    // fields goes out with four.
    FormFields signedFields = fields;
    signedFields.append({QStringLiteral("emailToCheck"), credentials.email});
    signedFields.append({QStringLiteral("passToCheck"), credentials.password});
    followReply(context, context.service().upload(signedFields, fileName, content), credentials.password,
                [done = std::move(done)](const AccountAnswer& answer) {
                    // An upload's reply is not read: an answer that arrived whole took the file.
                    done(answer.body ? AccountOutcome::Accepted : answer.outcome, answer.status);
                });
}

void sendAccountQuery(AppContext& context, const QString& path, const FormFields& fields,
                      const AccountCredentials& credentials,
                      std::function<void(std::optional<QByteArray> body, AccountOutcome, int status)> done)
{
    sendAnswered(context, path, fields, credentials, [done = std::move(done)](const AccountAnswer& answer) {
        done(answer.body, answer.outcome, answer.status);
    });
}

void sendAccountQueryRetryingBusy(AppContext& context, const QString& path, const FormFields& fields,
                                  const AccountCredentials& credentials, std::function<void(const AccountAnswer&)> done)
{
    sendAnswered(context, path, fields, credentials,
                 [&context, path, fields, credentials, done = std::move(done)](const AccountAnswer& answer) {
                     // Only a bodiless 503 is retried. Any other ending, a 401 or 429 included,
                     // goes to done at once.
                     if (answer.body || answer.status != serviceBusyStatus) {
                         done(answer);
                         return;
                     }
                     // A wait of 0 or less becomes 1 second. The multiplication is done in 64 bits
                     // because a long wait in milliseconds can exceed an int: 3,000,000 s is
                     // 3,000,000,000 ms.
                     const qint64 waitMs = 1000 * qint64(std::max(answer.retryAfterSeconds, 1));
                     // The arguments are captured by value because the caller's own may be gone
                     // when the timer fires. The second request goes straight to sendAnswered, so
                     // another 503 reaches done and there is no third try.
                     context.clock().callAfter(waitMs, [&context, path, fields, credentials, done] {
                         sendAnswered(context, path, fields, credentials, done);
                     });
                 });
}

QString tryAgainText(int retryAfterSeconds)
{
    if (retryAfterSeconds <= 0)
        return QStringLiteral("Please try again later.");
    // Rounds up, so the broker is not told to come back too early: 60 s gives 119 / 60 = 1 minute,
    // 61 s gives 120 / 60 = 2.
    const int minutes = (retryAfterSeconds + 59) / 60;
    return minutes == 1 ? QStringLiteral("Please try again in a minute.")
                        : QStringLiteral("Please try again in %1 minutes.").arg(minutes);
}

bool isTooManyTries(int status, const QByteArray& failedBody)
{
    // The status alone is not enough, as an hourly mail limit is a 429 too. The body must begin
    // with exactly this text, capital letter included; a change in the service's wording would
    // turn this wait into an ordinary 429.
    return status == tooManyTriesStatus && failedBody.startsWith("Too many tries");
}

QString tooManyTriesText(int retryAfterSeconds)
{
    // No named wait gets a vague "few minutes"; otherwise the rounding is that of tryAgainText, so
    // 150 s reads as 3 minutes.
    if (retryAfterSeconds <= 0)
        return QStringLiteral("Too many tries with this password: wait a few minutes, then try again.");
    const int minutes = (retryAfterSeconds + 59) / 60;
    return minutes == 1 ? QStringLiteral("Too many tries with this password: wait a minute, then try again.")
                        : QStringLiteral("Too many tries with this password: wait %1 minutes, then try again.").arg(minutes);
}

QString signedOutReason()
{
    return QStringLiteral("You were signed out: the shop no longer accepts the password this device held. "
                          "If it was changed on another device, sign in with the new one.");
}

}  // namespace brellow
