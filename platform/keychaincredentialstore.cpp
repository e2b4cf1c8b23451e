#include "platform/keychaincredentialstore.h"

#include <qt6keychain/keychain.h>

namespace brellow {

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

void KeychainCredentialStore::read(const QString& key, ReadDone done)
{
    if (auto it = m_runOnly.constFind(key); it != m_runOnly.constEnd()) {
        done(*it);
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* j) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
        done(read->error() == QKeychain::NoError ? std::optional<QString>(read->textData()) : std::nullopt);
    });
    job->start();
}

void KeychainCredentialStore::write(const QString& key, const QString& secret, WriteDone done)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, [this, key, secret, done = std::move(done)](QKeychain::Job* j) {
        const bool stored = j->error() == QKeychain::NoError;
        if (stored)
            m_runOnly.remove(key);
        else
            m_runOnly.insert(key, secret);
        if (done)
            done(stored);
    });
    job->start();
}

void KeychainCredentialStore::remove(const QString& key, WriteDone done)
{
    m_runOnly.remove(key);
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* j) {
        if (done)
            done(j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound);
    });
    job->start();
}

}  // namespace brellow
