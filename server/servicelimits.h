#pragma once
#include "boundedserver.h"
#include "logoquota.h"
#include "passwordhash.h"

#include <chrono>
#include <cstdint>

namespace brellow::server {

// Every limit the service keeps against clients that would exhaust it; each one a setting of
// `brellow-server serve`, the defaults here.
struct ServiceLimits
{
    ConnectionLimits connections;
    PasswordHashing hashing;
    // Failed password checks (sign-ins, account requests and settings uploads) per client address
    // per failedCheckWindow; past it, checks from the address are refused without hashing until
    // the window ends. Successful checks do not count.
    std::uint64_t failedChecksPerAddress = 20;
    // Failed checks of one account's password (or the administrator's) from one client address per
    // failedCheckWindow; past it, that address's checks of that password wait until the window ends.
    std::uint64_t failedChecksPerAccountAddress = 10;
    // Failed checks of one account's password (or the administrator's) from any address per
    // failedCheckWindow; past it, the addresses that failed on it wait until the window ends, while
    // an address that never failed on it goes on.
    std::uint64_t failedChecksPerAccount = 100;
    std::chrono::minutes failedCheckWindow{15};
    // How long credentials proven by a password hash are known again without one (in memory only);
    // zero: every check is hashed.
    std::chrono::minutes credentialCache{5};
    LogoLimits logos;
    // Registrations (answered or refused, so probing which addresses have accounts counts too)
    // per client address per hour.
    std::uint64_t registrationsPerAddress = 10;
    // Quotes one account may store in 24 hours (writeQuote.php); past it 429 with Retry-After.
    std::uint64_t quotesPerDay = 1000;
};

}  // namespace brellow::server
