/*
 * Keeps secrets in a hash and runs callbacks before the call returns.
 */
#include "platform/credentialstore.h"

namespace brellow {

void MemoryCredentialStore::read(const QString& key, ReadDone done)
{
    auto it = m_secrets.constFind(key);
    done(it == m_secrets.constEnd() ? std::nullopt : std::optional<QString>(*it));
}

void MemoryCredentialStore::write(const QString& key, const QString& secret, WriteDone done)
{
    m_secrets.insert(key, secret);
    // The callback defaults to an empty std::function, and calling an empty one would throw.
    if (done)
        done(true);
}

void MemoryCredentialStore::remove(const QString& key, WriteDone done)
{
    m_secrets.remove(key);
    if (done)
        done(true);
}

}  // namespace brellow
