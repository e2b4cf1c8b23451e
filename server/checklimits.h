#pragma once
#include "addresscounter.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace brellow::server {

// Failed password checks counted twice: per client address (against one client guessing at many
// accounts) and per credential holder, an account or the administrator (against many clients
// guessing at one). Both count in fixed windows that start with the first failure. Safe to call
// from several threads; time is given by the caller.
class CheckLimits
{
public:
    using Clock = AddressCounter::Clock;

    CheckLimits(std::uint64_t perAddress, std::uint64_t perHolder, Clock::duration window);

    // Zero when the address may try another check now; else how long until it may.
    Clock::duration addressWait(const std::string& address, Clock::time_point now) const;
    // False once the holder's failures fill its window: its checks are then refused, as for a
    // wrong password, without the password being looked at.
    bool holderMayTry(const std::string& holder, Clock::time_point now) const;
    // Zero while the holder may try; else how long until its window ends.
    Clock::duration holderWait(const std::string& holder, Clock::time_point now) const;
    void failed(const std::string& address, const std::string& holder, Clock::time_point now);

private:
    std::uint64_t m_perAddress;
    std::uint64_t m_perHolder;
    AddressCounter m_addresses;
    AddressCounter m_holders;
};

// What a check is counted under: an account by its number, so a change of address keeps its
// count; an address without an account by its key, so guessing there costs the same as at a real
// one; the administrator under a name no account key can take.
std::string accountHolder(long long accountId);
std::string unknownHolder(const std::string& accountKey);
inline const std::string administratorHolder = "administrator";

}  // namespace brellow::server
