/*
 * Makes and recognises the tokens that confirm an e-mail address, and composes the link and
 * message that carry them. Nothing is stored here: newVerificationToken hands back both the token
 * and its hash, and because tokenHash is deterministic, a token that comes back can be matched
 * against a kept hash.
 */
#include "verification.h"

#include <sodium.h>

namespace brellow::server {

namespace {

std::string hexOf(const unsigned char* bytes, std::size_t size)
{
    // sodium_bin2hex also writes a closing NUL and needs room for it: 32 bytes take 65 characters,
    // and dropping the last leaves 64.
    std::string hex(2 * size + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

}  // namespace

VerificationToken newVerificationToken()
{
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    VerificationToken made;
    made.token = hexOf(random, sizeof random);
    // The hash covers the hexadecimal text, not the 32 raw bytes, so it can be computed again from
    // the token as the link carries it.
    made.hash = tokenHash(made.token);
    sodium_memzero(random, sizeof random);
    return made;
}

std::string tokenHash(std::string_view token)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return hexOf(digest, sizeof digest);
}

bool isTokenForm(std::string_view token)
{
    if (token.size() != 64)
        return false;
    // Upper-case digits are refused: they would hash to a different value from the token that was
    // made.
    for (const char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string verificationLink(std::string_view publicUrl, std::string_view token)
{
    std::string link(publicUrl);
    if (link.empty() || link.back() != '/')
        link += '/';
    return link + "verify?token=" + std::string(token);
}

std::string verificationDocument(std::string_view link)
{
    // The link holds only the address setting and hexadecimal digits; the setting is checked to
    // be a plain http(s) address when the service starts, so nothing here needs escaping.
    const std::string target(link);
    return "<body><div style=\"font-family: Arial, Helvetica, sans-serif; font-size: 16px\">"
           "<p>Please confirm that this address is yours: open this link.</p>"
           "<p><a href=\"" + target + "\">" + target + "</a></p>"
           "<p>Until then, quotes you e-mail through the shop come from the shop's address, with "
           "yours to reply to. If you did not register with the shop, ignore this message.</p>"
           "</div></body></html>";
}

}  // namespace brellow::server
