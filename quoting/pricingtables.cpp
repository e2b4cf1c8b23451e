#include "quoting/pricingtables.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <vector>

namespace brellow {

namespace {

double number(const StoredValue* v) { return v ? toNumber(*v) : toNumber(StoredValue{}); }

// One key that a price reads, and how its value (nullptr: the key is missing) enters the tables.
// Every field of the tables comes from exactly one key, so a key's value can be set on tables
// read before without reading the others again.
struct PricingKey
{
    const QString* store;
    QString name;
    std::function<void(PricingTables&, const StoredValue*)> set;
};

// The number of the value into the field the accessor returns.
template<typename Field>
std::function<void(PricingTables&, const StoredValue*)> numberInto(Field field)
{
    return [field](PricingTables& t, const StoredValue* v) { field(t) = number(v); };
}

void addRangeKeys(std::vector<PricingKey>& keys, const QString& prefix, UpChargeTable PricingTables::*table)
{
    using Column = double (UpChargeTable::*)[4];
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const auto add = [&](QLatin1StringView name, Column column) {
            keys.push_back({&advancedPricingStore, prefix + name + n,
                            numberInto([table, column, i](PricingTables& t) -> double& { return ((t.*table).*column)[i]; })});
        };
        if (i > 0)  // range 1 starts at one sheet: its lower end is not read
            add(QLatin1StringView("MinRange"), &UpChargeTable::minRange);
        add(QLatin1StringView("MaxRange"), &UpChargeTable::maxRange);
        add(QLatin1StringView("MaxUpCharge"), &UpChargeTable::maxUpCharge);
        add(QLatin1StringView("MinUpCharge"), &UpChargeTable::minUpCharge);
        add(QLatin1StringView("Setup"), &UpChargeTable::setup);
    }
}

// Every pricing key: the one list the reader and the overrides go by.
std::vector<PricingKey> buildPricingKeys()
{
    std::vector<PricingKey> keys;
    const auto general = [&](const QString& name, double GeneralPricing::*field) {
        keys.push_back({&generalSettingsStore, name, numberInto([field](PricingTables& t) -> double& { return t.general.*field; })});
    };
    general(markUpKey, &GeneralPricing::markUp);
    general(QStringLiteral("bleedAmount"), &GeneralPricing::bleedAmount);
    general(QStringLiteral("sheetMargin"), &GeneralPricing::sheetMargin);
    keys.push_back({&generalSettingsStore, unitPreferenceKey,
                    [](PricingTables& t, const StoredValue* v) { t.general.metric = v && isText(*v, u"metric"); }});

    addRangeKeys(keys, QStringLiteral("FS"), &PricingTables::flatRanges);
    addRangeKeys(keys, QStringLiteral("Book"), &PricingTables::bookletRanges);

    for (int i = 0; i < operationCount; ++i) {
        const Operation op = Operation(i);
        const QString name = QStringLiteral("AO") + QString::number(OperationCharges::number(op));
        for (const auto& entry : {std::pair{QLatin1StringView("Cost"), &UnitCharge::cost},
                                  std::pair{QLatin1StringView("Setup"), &UnitCharge::setup}}) {
            // A named copy, not a structured binding: not every compiler captures those yet.
            double UnitCharge::*const part = entry.second;
            keys.push_back({&additionalOperationsStore, name + entry.first,
                            numberInto([op, part](PricingTables& t) -> double& { return t.operations[op].*part; })});
        }
    }

    const auto binding = [&](const QString& name, UnitCharge PricingTables::*charge, double UnitCharge::*part) {
        keys.push_back({&bookletSettingsStore, name, numberInto([charge, part](PricingTables& t) -> double& { return (t.*charge).*part; })});
    };
    binding(QStringLiteral("saddleChargePer"), &PricingTables::saddleStitch, &UnitCharge::cost);
    binding(QStringLiteral("saddleSetup"), &PricingTables::saddleStitch, &UnitCharge::setup);
    binding(QStringLiteral("perfectChargePer"), &PricingTables::perfectBind, &UnitCharge::cost);
    binding(QStringLiteral("perfectSetup"), &PricingTables::perfectBind, &UnitCharge::setup);
    return keys;
}

struct KeyTable
{
    struct Store
    {
        const QString* name;
        QHash<QString, const PricingKey*> keys;
    };

    std::vector<PricingKey> keys = buildPricingKeys();
    // The keys by store and name, for the overrides; four stores, looked through in turn.
    std::vector<Store> stores = [this] {
        std::vector<Store> index;
        for (const PricingKey& k : keys) {
            auto s = std::find_if(index.begin(), index.end(), [&](const Store& i) { return i.name == k.store; });
            if (s == index.end())
                s = index.insert(index.end(), Store{k.store, {}});
            s->keys.insert(k.name, &k);
        }
        return index;
    }();
};

const KeyTable& keyTable()
{
    static const KeyTable table;
    return table;
}

PricingTables unreadTables()
{
    PricingTables t{};
    // Not consulted (range 1 starts at one sheet) and read from no key.
    t.flatRanges.minRange[0] = t.bookletRanges.minRange[0] = toNumber(StoredValue{});
    return t;
}

}  // namespace

GeneralPricing readGeneralPricing(const StoreView& stores)
{
    PricingTables t = unreadTables();
    for (const PricingKey& k : keyTable().keys) {
        if (k.store == &generalSettingsStore)
            k.set(t, stores.find(*k.store, k.name));
    }
    return t.general;
}

PricingTables readPricingTables(const StoreView& stores)
{
    PricingTables t = unreadTables();
    for (const PricingKey& k : keyTable().keys)
        k.set(t, stores.find(*k.store, k.name));
    return t;
}

bool applySetting(PricingTables& tables, const QString& store, const QString& key, const StoredValue& value)
{
    for (const KeyTable::Store& s : keyTable().stores) {
        if (*s.name != store)
            continue;
        const auto k = s.keys.constFind(key);
        if (k == s.keys.cend())
            return false;
        (*k)->set(tables, isAbsent(value) ? nullptr : &value);
        return true;
    }
    return false;
}

}  // namespace brellow
