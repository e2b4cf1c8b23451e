#pragma once
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace brellow {

// The device's protected credential storage (the broker's password, the administrator's typed
// credentials). Answers may come later than the call, on the same thread.
class CredentialStore
{
public:
    using ReadDone = std::function<void(std::optional<QString>)>;
    using WriteDone = std::function<void(bool stored)>;

    virtual ~CredentialStore() = default;
    virtual void read(const QString& key, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& secret, WriteDone done = {}) = 0;
    virtual void remove(const QString& key, WriteDone done = {}) = 0;
    // False once the device showed it has no protected storage (nothing answered a call): a
    // secret written then lasts for this run only.
    virtual bool keepsSecretsBetweenStarts() const { return true; }
};

// For tests, and for nothing else: secrets held in memory, answers given at once.
class MemoryCredentialStore final : public CredentialStore
{
public:
    void read(const QString& key, ReadDone done) override;
    void write(const QString& key, const QString& secret, WriteDone done = {}) override;
    void remove(const QString& key, WriteDone done = {}) override;
    bool contains(const QString& key) const { return m_secrets.contains(key); }
    bool keepsSecretsBetweenStarts() const override { return keepsBetweenStarts; }
    // A device without a keychain, as far as what the app is told.
    bool keepsBetweenStarts = true;

private:
    QHash<QString, QString> m_secrets;
};

}  // namespace brellow
