#pragma once
#include "store/storeview.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace brellow {

// Stores held in memory, optionally laid over another view: a key set here answers from here
// (set to an absent value, it reads as missing whatever the base holds); any other key is looked
// up in the base. The command uses it for the default tables and for one job's own settings; the
// base must outlive the view.
class MemoryStoreView final : public StoreView
{
public:
    explicit MemoryStoreView(const StoreView* base = nullptr) : m_base(base) {}

    void set(const QString& store, const QString& key, StoredValue value);
    bool isEmpty() const { return m_stores.isEmpty(); }
    // The keys set here for the store (not those of the base), sorted.
    QStringList keys(const QString& store) const;

    const StoredValue* find(const QString& store, const QString& key) const override;

private:
    const StoreView* m_base;
    QHash<QString, QHash<QString, StoredValue>> m_stores;
};

// The pricing stores as a fresh installation holds them once its settings screens have written
// their defaults: generalsettings, advancedPricing, myadditionaloperations and bookletsettings,
// every value a text as the screens write it.
MemoryStoreView pricingDefaults();

// The defaults of one store only (empty for a store with none).
void addDefaults(MemoryStoreView& view, const QString& store);

}  // namespace brellow
