#include "quoting/memorystoreview.h"

#include "quoting/pricingtables.h"

#include <initializer_list>
#include <utility>

namespace brellow {

void MemoryStoreView::set(const QString& store, const QString& key, StoredValue value)
{
    m_stores[store].insert(key, std::move(value));
}

QStringList MemoryStoreView::keys(const QString& store) const
{
    QStringList list = m_stores.value(store).keys();
    list.sort();
    return list;
}

const StoredValue* MemoryStoreView::find(const QString& store, const QString& key) const
{
    const auto s = m_stores.constFind(store);
    if (s != m_stores.cend()) {
        const auto v = s->constFind(key);
        if (v != s->cend())
            return isAbsent(*v) ? nullptr : &*v;
    }
    return m_base ? m_base->find(store, key) : nullptr;
}

namespace {

using Pairs = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

void setAll(MemoryStoreView& view, const QString& store, Pairs pairs)
{
    for (const auto& [key, text] : pairs)
        view.set(store, QString::fromUtf16(key), QString::fromUtf16(text));
}

}  // namespace

void addDefaults(MemoryStoreView& view, const QString& store)
{
    if (store == generalSettingsStore) {
        setAll(view, store,
               {{u"trimming", u"Off"}, {u"MarkUp", u"0"}, {u"colorClick", u".045"}, {u"blackClick", u".01"},
                {u"minJobCharge", u"125"}, {u"bleedAmount", u".125"}, {u"sheetMargin", u".25"},
                {u"clickSize", u"No"}});
    } else if (store == advancedPricingStore) {
        for (const QString& prefix : {QStringLiteral("FS"), QStringLiteral("Book")}) {
            const char16_t* minRange[] = {u"1", u"250", u"1000", u"2000"};
            const char16_t* maxRange[] = {u"249", u"999", u"1999", u"6000"};
            const char16_t* maxUpCharge[] = {u".21", u".19", u".17", u".15"};
            const char16_t* minUpCharge[] = {u".19", u".17", u".15", u".13"};
            for (int i = 0; i < 4; ++i) {
                const QString n = QString::number(i + 1);
                view.set(store, prefix + QLatin1StringView("MinRange") + n, QString::fromUtf16(minRange[i]));
                view.set(store, prefix + QLatin1StringView("MaxRange") + n, QString::fromUtf16(maxRange[i]));
                view.set(store, prefix + QLatin1StringView("MaxUpCharge") + n, QString::fromUtf16(maxUpCharge[i]));
                view.set(store, prefix + QLatin1StringView("MinUpCharge") + n, QString::fromUtf16(minUpCharge[i]));
                view.set(store, prefix + QLatin1StringView("Setup") + n, QStringLiteral("45"));
            }
        }
    } else if (store == additionalOperationsStore) {
        setAll(view, store,
               {{u"AO1Name", u"Gloss Coating"}, {u"AO1Cost", u".08"}, {u"AO2Name", u"Lustrel"}, {u"AO2Cost", u".05"},
                {u"AO3Name", u"UV Coating"}, {u"AO3Cost", u".08"}, {u"AO4Name", u"Variable Data"}, {u"AO4Cost", u".06"},
                {u"AO5Name", u"Folding"}, {u"AO5Cost", u".05"}, {u"AO6Name", u"Lamination"}, {u"AO6Cost", u".04"},
                {u"AO1Setup", u"75"}, {u"AO2Setup", u"75"}, {u"AO3Setup", u"75"}, {u"AO4Setup", u"75"},
                {u"AO5Setup", u"75"}, {u"AO6Setup", u"75"}});
    } else if (store == bookletSettingsStore) {
        setAll(view, store,
               {{u"saddleChargePer", u"0.75"}, {u"perfectChargePer", u"1.00"}, {u"saddleSetup", u"50"},
                {u"perfectSetup", u"75"}});
    }
}

MemoryStoreView pricingDefaults()
{
    MemoryStoreView view;
    for (const QString& store : {generalSettingsStore, advancedPricingStore, additionalOperationsStore, bookletSettingsStore})
        addDefaults(view, store);
    return view;
}

}  // namespace brellow
