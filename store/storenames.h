#pragma once
#include <QString>
#include <QStringList>

namespace brellow {

// The names of the settings stores and of the keys that more than one part of the app reads or
// writes. They are the names on disk and in the settings file: renaming one loses what an
// installation has stored under it. Keys that only one file uses stay beside their use.

// The broker's own settings: mark-up, allowances, click charges, unit preference, the quote
// screens' remembered choices.
inline const QString generalSettingsStore = QStringLiteral("generalsettings");
// The shop's quantity up-charge ranges.
inline const QString advancedPricingStore = QStringLiteral("advancedPricing");
// The simple price breaks' options (the advanced-pricing switch).
inline const QString priceBreaksStore = QStringLiteral("pricebreaks");
// The shop's six extra operations.
inline const QString additionalOperationsStore = QStringLiteral("myadditionaloperations");
// The shop's booklet binding charges.
inline const QString bookletSettingsStore = QStringLiteral("bookletsettings");
// The paper stock catalogue: the list of names and a record per stock.
inline const QString paperCatalogueStore = QStringLiteral("paperpage1");
// The broker's e-mail details, logo, identity and administrator mode.
inline const QString emailSettingsStore = QStringLiteral("EmailSettings");
// First-run markers of the start screen and the update notices.
inline const QString firstRunStore = QStringLiteral("FRSettings");
// The install log's marker.
inline const QString installLogStore = QStringLiteral("dfn");

// The five stores the settings file carries, in the order an install clears them.
inline const QStringList settingsFileStores{additionalOperationsStore, paperCatalogueStore, priceBreaksStore,
                                            advancedPricingStore, bookletSettingsStore};

// generalsettings
inline const QString markUpKey = QStringLiteral("MarkUp");
inline const QString unitPreferenceKey = QStringLiteral("firstRunUnitPref");
// Its two values, as the first-run dialog and the general settings store them; a missing key
// (not asked yet) prices as standard. Metric reads the catalogue's sheet sizes as millimetres.
inline const QString metricUnits = QStringLiteral("metric");
inline const QString standardUnits = QStringLiteral("standard");
// The quantity the last flat-sheet quote screen remembered; absent for a new job.
inline const QString rememberedFlatQuantityKey = QStringLiteral("FSqty");
// The quantity the last booklet quote screen remembered; absent for a new booklet.
inline const QString rememberedBookletQuantityKey = QStringLiteral("Bookqty");

// paperpage1
inline const QString paperListKey = QStringLiteral("paperArray");
inline const QString paperFirstRunKey = QStringLiteral("firstRunNewPaper");

// EmailSettings
inline const QString customLogoSwitchKey = QStringLiteral("customLogoSwitch");  // "true" while on
inline const QString currentLogoIdKey = QStringLiteral("currentLogoID");
// The installation's identity: made once, at the first build of the e-mail and logo settings;
// the folder of its logos on the service.
inline const QString userIdKey = QStringLiteral("UserID");
inline const QString adminModeKey = QStringLiteral("admin");  // "true" in administrator mode
// The broker's account as the device knows it (the sign-in, the registration, the account
// details, the quote e-mails). Its password is never among them: it lives only in the credential
// storage, under accountPasswordKey (account/accountrecord.h).
inline const QString yourEmailKey = QStringLiteral("yourEmail");
inline const QString yourNameKey = QStringLiteral("yourName");
inline const QString yourCompanyKey = QStringLiteral("yourCompany");
inline const QString yourAddressKey = QStringLiteral("yourAddress");
inline const QString townKey = QStringLiteral("town");
inline const QString stateBoxKey = QStringLiteral("stateBox");
inline const QString zipKey = QStringLiteral("zip");
inline const QString yourPhoneKey = QStringLiteral("yourPhone");
inline const QString countryKey = QStringLiteral("country");
// The default message of a quote e-mail.
inline const QString yourMessageKey = QStringLiteral("yourMessage");

}  // namespace brellow
