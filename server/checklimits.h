#pragma once
#include "addresscounter.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace brellow::server {

// Failed password checks counted three ways, each in fixed windows that start with the first
// failure: per client address (one client guessing at many accounts), per credential holder and
// client address together (one client guessing at one account: that pair alone is stopped, so a
// guesser cannot lock the holder out everywhere), and per holder from any address (many clients
// guessing at one account; far higher, and it holds back only addresses that have failed on the
// holder, so the holder's own devices go on). A credential holder is an account or the
// administrator. Safe to call from several threads; time is given by the caller.
class CheckLimits
{
public:
    using Clock = AddressCounter::Clock;

    CheckLimits(std::uint64_t perAddress, std::uint64_t perPair, std::uint64_t perHolder, Clock::duration window);

    // Zero when the address may try another check now; else how long until it may.
    Clock::duration addressWait(const std::string& address, Clock::time_point now) const;
    // Zero when the address may try the holder's password now; else how long until it may.
    Clock::duration holderWait(const std::string& address, const std::string& holder, Clock::time_point now) const;
    // Counts a failure; true when it is the one that filled the holder's own window (its checks
    // from addresses that failed on it are held back from now on).
    bool failed(const std::string& address, const std::string& holder, Clock::time_point now);

private:
    std::uint64_t m_perAddress;
    std::uint64_t m_perPair;
    std::uint64_t m_perHolder;
    AddressCounter m_addresses;
    AddressCounter m_pairs;
    AddressCounter m_holders;
};

// What a check is counted under: an account by its number, so a change of address keeps its
// count; an address without an account by its key, so guessing there costs the same as at a real
// one; the administrator under a name no account key can take.
std::string accountHolder(long long accountId);
std::string unknownHolder(const std::string& accountKey);
inline const std::string administratorHolder = "administrator";

}  // namespace brellow::server
