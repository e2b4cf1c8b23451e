#include "passwordhash.h"

#include <sodium.h>

namespace brellow::server {

std::optional<std::string> hashPassword(std::string_view password)
{
    if (sodium_init() < 0)
        return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return std::nullopt;
    return std::string(out);
}

bool passwordMatches(std::string_view password, const std::string& hash)
{
    if (sodium_init() < 0 || hash.empty())
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::optional<std::string> unmatchableHash()
{
    if (sodium_init() < 0)
        return std::nullopt;
    unsigned char secret[32];
    randombytes_buf(secret, sizeof secret);
    auto hash = hashPassword(std::string_view(reinterpret_cast<const char*>(secret), sizeof secret));
    sodium_memzero(secret, sizeof secret);
    return hash;
}

}  // namespace brellow::server
