#pragma once
#include <QString>
#include <optional>

namespace brellow {

class CredentialStore;
class Stores;

// The name under which the broker's password lives in the credential storage. A broker is signed
// in exactly when a password is held there; the password is never kept anywhere else.
inline const QString accountPasswordKey = QStringLiteral("yourPass");

// What the device keeps of the broker's account. A value the service did not send stays without
// value (the key is not stored).
struct AccountDetails
{
    QString email;
    QString password;
    std::optional<QString> name;
    std::optional<QString> company;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> zip;
    std::optional<QString> phone;
    std::optional<QString> country;
};

// The account record of a sign-in reply, read by recordFields (escaped characters as they stand
// for): fields by "---", 1 company, 2 street address, 3 city, 4 state, 5 country, 6 postal code,
// 7 telephone, 9 name (0 and 8 unused), with the typed address and password. Only a record signs
// in: a reply without a single "---" ("Error", the empty text, an error page of a failing
// service) is a refusal, and gives no value. A short record signs in, its missing positions
// without value.
std::optional<AccountDetails> signInRecord(const QString& reply, const QString& typedEmail,
                                           const QString& typedPassword);

// Stores the account: the details in EmailSettings (a value-less one removes its key, so an
// earlier account's value does not linger), the password in the credential storage only.
void keepAccount(Stores& stores, CredentialStore& credentials, const AccountDetails& account);

}  // namespace brellow
