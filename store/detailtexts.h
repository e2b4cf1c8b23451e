#pragma once
#include "store/store.h"

#include <QString>

namespace brellow {

// The broker's details in EmailSettings (name, company, address, city, state, zip, phone,
// country, address) as the screens and the quote e-mails use them. The sign-in dialog, the account
// details and the e-mail and logo settings show a preset in an empty field ("postal code", "Zip
// Code", ...); earlier versions stored those presets as values, so a stored value equal to one of
// its key's presets counts as empty wherever a detail is shown or sent.
bool isDetailPreset(const QString& key, const QString& text);

// The text of a stored detail: the empty text for a key never written or a preset stored as a value.
QString detailText(const Store& store, const QString& key);

}  // namespace brellow
