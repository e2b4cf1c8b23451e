#include "platform/adminpassword.h"

#include <sodium.h>

namespace brellow {

namespace {

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

QByteArray hashAdminPassword(const QString& password)
{
    if (password.isEmpty() || !sodiumReady())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive cost: a login on a tablet answers within a fraction of a second, and it is
    // above the usual argon2id minimum (19 MiB, two passes).
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    return QByteArray(out);
}

bool adminPasswordMatches(const QByteArray& encodedHash, const QString& typed)
{
    if (encodedHash.isEmpty() || typed.isEmpty() || !sodiumReady())
        return false;
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(encodedHash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

}  // namespace brellow
