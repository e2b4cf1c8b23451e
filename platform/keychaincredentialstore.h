#pragma once
#include "platform/credentialstore.h"

#include <QHash>
#include <QObject>

namespace brellow {

// The platform's protected storage through QtKeychain, never with a plain-text fallback. Where the
// device offers none (no secret service running), a written secret is kept in memory for this run
// only, so the broker stays signed in until the app ends but nothing lands on disk.
class KeychainCredentialStore final : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service);

    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, WriteDone done = {}) override;
    void remove(const QString& key, WriteDone done = {}) override;
    bool keepsSecretsBetweenStarts() const override { return !m_noKeychain; }

private:
    // Each answer says whether a keychain is there (a refusal or a missing entry is one).
    void heard(int error);
    // What the latest write or remove of a key leaves (the secret, or nothing), until the keychain
    // has answered it: a read in between answers that, never what was there before, and an older
    // call's late answer changes nothing.
    struct Unsettled
    {
        std::optional<QString> secret;
        quint64 call = 0;
    };
    bool settles(const QString& key, quint64 call);

    QString m_service;
    QHash<QString, QString> m_runOnly;  // secrets the keychain refused to keep
    QHash<QString, Unsettled> m_unsettled;
    quint64 m_calls = 0;
    bool m_noKeychain = false;
    // The keychain's answers reach this store only while it lives (a job may outlast it).
    QObject m_answers;
};

}  // namespace brellow
