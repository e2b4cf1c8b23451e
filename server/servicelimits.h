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
    // Failed checks of one account's password (or the administrator's) per failedCheckWindow, from
    // any address; past it, that account's checks are refused as wrong until the window ends.
    std::uint64_t failedChecksPerAccount = 10;
    std::chrono::minutes failedCheckWindow{15};
    LogoLimits logos;
    // Quotes one account may store in 24 hours (writeQuote.php); past it 429 with Retry-After.
    std::uint64_t quotesPerDay = 1000;
};

}  // namespace brellow::server
