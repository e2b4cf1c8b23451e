/*
 * Carries a broker's account from the service's reply to the device: signInRecord turns the reply
 * into AccountDetails, and keepAccount splits those between the settings store and the credential
 * storage.
 */
#include "account/accountrecord.h"

#include "platform/credentialstore.h"
#include "service/replycleaning.h"
#include "store/storenames.h"
#include "store/stores.h"

namespace brellow {

namespace {

// Keeps "not sent" apart from an empty text: no value becomes an absent StoredValue, an empty one
// is stored as it is.
StoredValue valueOf(const std::optional<QString>& text)
{
    return text ? StoredValue(*text) : StoredValue();
}

}  // namespace

std::optional<AccountDetails> signInRecord(const QString& reply, const QString& typedEmail,
                                           const QString& typedPassword)
{
    const QStringList fields = recordFields(reply);
    // "Error" has no separator and gives one field, so it is refused; "x---Acme" gives two and
    // signs in with company "Acme" alone.
    if (fields.size() < 2)
        return std::nullopt;
    AccountDetails account;
    // Address and password are what the broker typed; they are not read from the reply.
    account.email = typedEmail;
    account.password = typedPassword;
    account.company = fieldAt(fields, 1);
    account.address = fieldAt(fields, 2);
    account.city = fieldAt(fields, 3);
    account.state = fieldAt(fields, 4);
    account.country = fieldAt(fields, 5);
    account.zip = fieldAt(fields, 6);
    account.phone = fieldAt(fields, 7);
    account.name = fieldAt(fields, 9);
    return account;
}

void keepAccount(Stores& stores, CredentialStore& credentials, const AccountDetails& account)
{
    Store store = stores.open(emailSettingsStore);
    store.set(yourEmailKey, account.email);
    store.set(yourNameKey, valueOf(account.name));
    store.set(yourCompanyKey, valueOf(account.company));
    store.set(yourAddressKey, valueOf(account.address));
    store.set(townKey, valueOf(account.city));
    store.set(stateBoxKey, valueOf(account.state));
    store.set(zipKey, valueOf(account.zip));
    store.set(yourPhoneKey, valueOf(account.phone));
    store.set(countryKey, valueOf(account.country));
    store.commit();
    // The password goes to the credential storage and is not among the values set in the store
    // above.
    credentials.write(accountPasswordKey, account.password);
}

}  // namespace brellow
