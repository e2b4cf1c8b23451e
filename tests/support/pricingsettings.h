#pragma once
// Settings for a pricing test row: the defaults of a fresh installation with a few values changed.
#include "quoting/memorystoreview.h"
#include "quoting/pricingtables.h"

#include <QList>
#include <QMetaType>

namespace brellow::test {

struct Setting
{
    QString store;
    QString key;
    StoredValue value;  // an absent value removes the key
};
using Settings = QList<Setting>;

inline Setting general(const QString& key, StoredValue value) { return {generalSettingsStore, key, std::move(value)}; }
inline Setting advanced(const QString& key, StoredValue value) { return {advancedPricingStore, key, std::move(value)}; }
inline Setting operation(const QString& key, StoredValue value) { return {additionalOperationsStore, key, std::move(value)}; }
inline Setting binding(const QString& key, StoredValue value) { return {bookletSettingsStore, key, std::move(value)}; }
inline Setting markUp(StoredValue value) { return general(QStringLiteral("MarkUp"), std::move(value)); }

inline MemoryStoreView storesWith(const Settings& settings)
{
    MemoryStoreView stores = pricingDefaults();
    for (const Setting& s : settings)
        stores.set(s.store, s.key, s.value);
    return stores;
}

inline constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

}  // namespace brellow::test

Q_DECLARE_METATYPE(brellow::test::Settings)
