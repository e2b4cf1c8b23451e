#pragma once
#include "service/serviceclient.h"

#include <QByteArray>
#include <functional>
#include <optional>

namespace brellow {

class AppContext;

// The signed-in broker's credentials as the device holds them: the account's address from
// EmailSettings and the password from the credential storage, which may answer after the call.
// No value when no password is held (not signed in).
void readHeldCredentials(AppContext& context, std::function<void(std::optional<AccountCredentials>)> done);

// What became of a request for the broker's account.
enum class AccountOutcome {
    Accepted,            // the service answered "Success"
    Refused,             // it answered, and did not take the request (the reply says why)
    CredentialsRefused,  // the credentials no longer sign in: the broker has been signed out
    Failed,              // no answer, or the service could not serve it
};

// The outcome of a request's end: a completed reply that cleans to exactly "Success" is taken;
// another completed reply, or a client error status but 401 and 429, is a refusal; 401 says the
// credentials do not sign in; no answer (status 0), 429 (wait and try again) or a server error
// is a failure.
AccountOutcome accountOutcome(std::optional<QByteArray> completedBody, int failedStatus);

// Sends a request that acts for the account with these credentials (they prove it to the
// service) and reports its outcome with the status of a refusing answer (0 for a reply that
// arrived whole, or for no answer). When the service
// says the credentials no longer sign in (the password was changed on another device), the held
// password is dropped, if it is still the one sent, and the sign-in dialog opens over the top
// screen, saying why; done then hears CredentialsRefused.
void sendAccountRequest(AppContext& context, const QString& path, const FormFields& fields,
                        const AccountCredentials& credentials,
                        std::function<void(AccountOutcome, int status)> done);

// As sendAccountRequest, for a request whose reply carries a value (the quote number): done hears
// the body of a reply that arrived whole, or no body with the outcome of the failure and its
// status.
void sendAccountQuery(AppContext& context, const QString& path, const FormFields& fields,
                      const AccountCredentials& credentials,
                      std::function<void(std::optional<QByteArray> body, AccountOutcome, int status)> done);

// How a request for the account ended: the body of a reply that arrived whole, or no body with
// the outcome of the failure, its status and the wait its answer asked for (Retry-After, seconds).
struct AccountAnswer
{
    std::optional<QByteArray> body;
    AccountOutcome outcome = AccountOutcome::Failed;
    int status = 0;
    int retryAfterSeconds = 0;
    // The service waits out failed password checks before it looks at this password again.
    bool tooManyTries = false;
};

// As sendAccountQuery; a busy service (503) is asked once more after the wait it names (1 s when
// it names none), on the context's clock, and done hears the second answer.
void sendAccountQueryRetryingBusy(AppContext& context, const QString& path, const FormFields& fields,
                                  const AccountCredentials& credentials, std::function<void(const AccountAnswer&)> done);

// The status of a busy service.
inline constexpr int serviceBusyStatus = 503;
// The status of a password the service will not look at until a wait ends, after failed checks
// from this device's address (or of a broker past the hourly messages on a mail request).
inline constexpr int tooManyTriesStatus = 429;

// Whether a refusal is the wait after failed password checks: its status and, since a mail
// request's hourly limit answers 429 too, the text the service gives every such wait.
bool isTooManyTries(int status, const QByteArray& failedBody);

// As sendAccountRequest, for a file upload (upload.php) made for the account: the fields and the
// credentials as form fields beside the file. A reply that arrived whole is Accepted.
void sendAccountUpload(AppContext& context, const FormFields& fields, const QString& fileName,
                       const QByteArray& content, const AccountCredentials& credentials,
                       std::function<void(AccountOutcome, int status)> done);

// The status the service refuses an address with that another account has.
inline constexpr int addressTakenStatus = 409;

// The line the sign-in dialog shows after such a sign-out.
QString signedOutReason();

// What the broker is told while the service waits out failed password checks from this device's
// address: the one line for the sign-in, the account details, the mail sends and the quote
// history; the wait in seconds, 0 when none was named. The broker stays signed in.
QString tooManyTriesText(int retryAfterSeconds);
// "Please try again in N minutes." for a wait in seconds; "later" when none was named.
QString tryAgainText(int retryAfterSeconds);

}  // namespace brellow
