/*
 * Keeps store values in a hash of hashes, one inner hash per store, and falls back to the base
 * view for keys not set here. The default tables are loaded through the same set() as other
 * values.
 */
#include "quoting/memorystoreview.h"

#include "quoting/pricingtables.h"
#include "settings/settingsdefaults.h"

#include <utility>

namespace brellow {

void MemoryStoreView::set(const QString& store, const QString& key, StoredValue value)
{
    m_stores[store].insert(key, std::move(value));
}

QStringList MemoryStoreView::keys(const QString& store) const
{
    // value() gives an empty hash for an unknown store and, unlike operator[], does not add it.
    QStringList list = m_stores.value(store).keys();
    // A QHash has no fixed order, so sorting makes the list repeatable.
    list.sort();
    return list;
}

const StoredValue* MemoryStoreView::find(const QString& store, const QString& key) const
{
    const auto s = m_stores.constFind(store);
    if (s != m_stores.cend()) {
        const auto v = s->constFind(key);
        // The pointer leads into the hash, so use it before the next set().
        if (v != s->cend())
            return isAbsent(*v) ? nullptr : &*v;
    }
    return m_base ? m_base->find(store, key) : nullptr;
}

void addDefaults(MemoryStoreView& view, const QString& store)
{
    const QList<DefaultText>* list = nullptr;
    if (store == generalSettingsStore)
        list = &generalSettingsDefaults();
    else if (store == advancedPricingStore)
        list = &advancedPricingDefaults();
    else if (store == additionalOperationsStore)
        list = &additionalOperationsDefaults();
    else if (store == bookletSettingsStore)
        list = &bookletSettingsDefaults();
    // An unknown store leaves the view as it was; for a known one, defaults replace values already
    // set under the same keys.
    if (!list)
        return;
    for (const DefaultText& d : *list)
        view.set(store, d.key, d.text);
}

MemoryStoreView pricingDefaults()
{
    MemoryStoreView view;
    for (const QString& store : {generalSettingsStore, advancedPricingStore, additionalOperationsStore, bookletSettingsStore})
        addDefaults(view, store);
    return view;
}

}  // namespace brellow
