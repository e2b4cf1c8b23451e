/*
 * Keeps secrets through asynchronous QtKeychain jobs, with two in-memory maps for what the
 * keychain has not answered yet or did not keep. A write or remove records its outcome as
 * unsettled before its job starts, and the job's answer settles it. A read looks at the unsettled
 * entries, then at the run-only secrets, and only then starts a job.
 */
#include "platform/keychaincredentialstore.h"

#include <qt6keychain/keychain.h>

namespace brellow {

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

void KeychainCredentialStore::read(const QString& key, ReadDone done)
{
    // Answers within the call, unlike the keychain path; a pending remove yields nullopt.
    if (auto it = m_unsettled.constFind(key); it != m_unsettled.constEnd()) {
        done(it->secret);
        return;
    }
    if (auto it = m_runOnly.constFind(key); it != m_runOnly.constEnd()) {
        done(*it);
        return;
    }
    // QtKeychain jobs delete themselves after finishing by default, so nothing here frees them.
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, &m_answers, [this, done = std::move(done)](QKeychain::Job* j) {
        heard(j->error());
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
        done(read->error() == QKeychain::NoError ? std::optional<QString>(read->textData()) : std::nullopt);
    });
    job->start();
}

void KeychainCredentialStore::write(const QString& key, const QString& secret, WriteDone done)
{
    const quint64 call = ++m_calls;
    m_unsettled.insert(key, {secret, call});
    // Drops a secret left by an earlier failed write; the new one takes its place only if this
    // write fails too.
    m_runOnly.remove(key);
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, &m_answers,
                     [this, key, secret, call, done = std::move(done)](QKeychain::Job* j) {
                         heard(j->error());
                         const bool stored = j->error() == QKeychain::NoError;
                         // settles comes first because it must clear the entry on success as well.
                         // With writes 1 and 2 of a key pending, answer 1 finds call 2 recorded,
                         // so its failure cannot bring the older secret back.
                         if (settles(key, call) && !stored)
                             m_runOnly.insert(key, secret);
                         if (done)
                             done(stored);
                     });
    job->start();
}

void KeychainCredentialStore::remove(const QString& key, WriteDone done)
{
    const quint64 call = ++m_calls;
    m_unsettled.insert(key, {std::nullopt, call});
    m_runOnly.remove(key);
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, &m_answers,
                     [this, key, call, done = std::move(done)](QKeychain::Job* j) {
                         heard(j->error());
                         settles(key, call);
                         // An entry that was not there counts as removed.
                         if (done)
                             done(j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound);
                     });
    job->start();
}

void KeychainCredentialStore::heard(int error)
{
    // Overwritten by each answer, so a later success turns the flag off again.
    m_noKeychain = error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError;
}

bool KeychainCredentialStore::settles(const QString& key, quint64 call)
{
    auto it = m_unsettled.find(key);
    if (it == m_unsettled.end() || it->call != call)
        return false;  // a later write or remove decides
    m_unsettled.erase(it);
    return true;
}

}  // namespace brellow
