#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace brellow::server {

// An argon2id hash of the password in libsodium's self-describing text form (interactive limits);
// no value when the hash cannot be made (libsodium unusable or out of memory).
std::optional<std::string> hashPassword(std::string_view password);

// True when the password matches a hash made by hashPassword.
bool passwordMatches(std::string_view password, const std::string& hash);

// The hash of random bytes nobody knows, made like any other. Checking a password against it
// costs what a real check costs, so a refusal takes as long for an unknown name as for a known
// one. No value when the hash cannot be made.
std::optional<std::string> unmatchableHash();

}  // namespace brellow::server
