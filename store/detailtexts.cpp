/*
 * Reads a stored broker detail for display or sending, and turns placeholder texts that were
 * stored as values into the empty text by checking them against a table of presets per key.
 */
#include "store/detailtexts.h"

#include "store/storenames.h"

#include <QHash>
#include <QStringList>

namespace brellow {

bool isDetailPreset(const QString& key, const QString& text)
{
    // The sign-in dialog's and the account details' presets, then the e-mail and logo settings'.
    static const QHash<QString, QStringList> presets = {
        {yourEmailKey, {QStringLiteral("email address")}},
        {yourNameKey, {QStringLiteral("name")}},
        {yourCompanyKey, {QStringLiteral("company"), QStringLiteral("Your Company Name")}},
        {yourAddressKey, {QStringLiteral("street address"), QStringLiteral("Street Address")}},
        {townKey, {QStringLiteral("city"), QStringLiteral("City")}},
        {stateBoxKey, {QStringLiteral("state"), QStringLiteral("State")}},
        {zipKey, {QStringLiteral("postal code"), QStringLiteral("Zip Code")}},
        {yourPhoneKey, {QStringLiteral("phone"), QStringLiteral("Phone Number")}},
        {countryKey, {QStringLiteral("country"), QStringLiteral("Country")}},
    };
    // A key outside the table gives an empty list, so its text is never a preset. The comparison
    // is exact and per key: "City" is a preset for the town but an ordinary name for the company.
    return presets.value(key).contains(text);
}

QString detailText(const Store& store, const QString& key)
{
    const StoredValue value = store.get(key);
    if (isAbsent(value))
        return QString();
    const QString text = toText(value);
    return isDetailPreset(key, text) ? QString() : text;
}

}  // namespace brellow
