#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brellow::server {

// A one-time code that proves an account's address: the service mails the token and keeps only
// its hash, so a copy of the database cannot verify anyone.
struct VerificationToken
{
    std::string token;  // 64 lower-case hexadecimal digits from 32 random bytes
    std::string hash;   // tokenHash(token)
};

VerificationToken newVerificationToken();

// SHA-256 of the token as 64 lower-case hexadecimal digits.
std::string tokenHash(std::string_view token);

// True for what newVerificationToken makes; anything else is never looked up.
bool isTokenForm(std::string_view token);

// The pending verification of one account's address, as the database keeps it.
struct PendingVerification
{
    std::string tokenHash;
    std::int64_t expiresAt = 0;  // seconds since 1970-01-01 UTC
};

// How a presented token ended.
enum class VerifyOutcome { Verified, Expired, Unknown };

// The page address that verifies the token: the service's public address (ending in "/") and
// "verify?token=" + token.
std::string verificationLink(std::string_view publicUrl, std::string_view token);

// The HTML body of the message that carries the link.
std::string verificationDocument(std::string_view link);

inline constexpr const char* verificationSubject = "Confirm your e-mail address";

}  // namespace brellow::server
