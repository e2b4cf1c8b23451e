#pragma once
#include <QString>

namespace brellow {

class AppContext;

// The broker's logo reaches the service as a request of the broker's account: only the account
// that first uploaded under the installation's UserID may add logos there. A logo that cannot be
// sent now (no one signed in, no answer, the service busy) waits on the device, its file kept,
// and is sent after the next sign-in.

// Sends the logo file (in the private storage) into the UserID folder when the broker is signed
// in, and remembers it as waiting until the service has answered it.
void uploadLogo(AppContext& context, const QString& fileName);

// Sends the logo that waits, if any (after a sign-in or a registration).
void uploadWaitingLogo(AppContext& context);

// The EmailSettings key that names the waiting logo file while it waits.
inline const QString waitingLogoKey = QStringLiteral("logoAwaitingUpload");

}  // namespace brellow
