#include "quoting/pricingtables.h"

#include <array>

namespace brellow {

namespace {

double number(const StoreView& stores, const QString& store, const QString& key)
{
    const StoredValue* v = stores.find(store, key);
    return v ? toNumber(*v) : toNumber(StoredValue{});
}

// Key names built once: the readers run on every calculation.
struct Keys
{
    std::array<QString, 4> minRange, maxRange, maxUpCharge, minUpCharge, setup;
};

Keys rangeKeys(const QString& prefix)
{
    Keys k;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        k.minRange[i] = prefix + QLatin1StringView("MinRange") + n;
        k.maxRange[i] = prefix + QLatin1StringView("MaxRange") + n;
        k.maxUpCharge[i] = prefix + QLatin1StringView("MaxUpCharge") + n;
        k.minUpCharge[i] = prefix + QLatin1StringView("MinUpCharge") + n;
        k.setup[i] = prefix + QLatin1StringView("Setup") + n;
    }
    return k;
}

UpChargeTable readRanges(const StoreView& stores, const Keys& k)
{
    UpChargeTable t;
    t.minRange[0] = toNumber(StoredValue{});  // not consulted: range 1 starts at one sheet
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            t.minRange[i] = number(stores, advancedPricingStore, k.minRange[i]);
        t.maxRange[i] = number(stores, advancedPricingStore, k.maxRange[i]);
        t.maxUpCharge[i] = number(stores, advancedPricingStore, k.maxUpCharge[i]);
        t.minUpCharge[i] = number(stores, advancedPricingStore, k.minUpCharge[i]);
        t.setup[i] = number(stores, advancedPricingStore, k.setup[i]);
    }
    return t;
}

}  // namespace

GeneralPricing readGeneralPricing(const StoreView& stores)
{
    static const QString markUp = QStringLiteral("MarkUp");
    static const QString bleed = QStringLiteral("bleedAmount");
    static const QString margin = QStringLiteral("sheetMargin");
    static const QString unit = QStringLiteral("firstRunUnitPref");
    const StoredValue* unitPref = stores.find(generalSettingsStore, unit);
    return {number(stores, generalSettingsStore, markUp), number(stores, generalSettingsStore, bleed),
            number(stores, generalSettingsStore, margin), unitPref && isText(*unitPref, u"metric")};
}

PricingTables readPricingTables(const StoreView& stores)
{
    static const Keys flatKeys = rangeKeys(QStringLiteral("FS"));
    static const Keys bookKeys = rangeKeys(QStringLiteral("Book"));
    static const auto operationKeys = [](QLatin1StringView suffix) {
        std::array<QString, operationCount> a;
        for (int i = 0; i < operationCount; ++i)
            a[i] = QStringLiteral("AO") + QString::number(OperationCharges::number(Operation(i))) + suffix;
        return a;
    };
    static const std::array<QString, operationCount> costKeys = operationKeys(QLatin1StringView("Cost"));
    static const std::array<QString, operationCount> setupKeys = operationKeys(QLatin1StringView("Setup"));
    static const QString saddleCharge = QStringLiteral("saddleChargePer");
    static const QString saddleSetup = QStringLiteral("saddleSetup");
    static const QString perfectCharge = QStringLiteral("perfectChargePer");
    static const QString perfectSetup = QStringLiteral("perfectSetup");

    PricingTables t;
    t.general = readGeneralPricing(stores);
    t.flatRanges = readRanges(stores, flatKeys);
    t.bookletRanges = readRanges(stores, bookKeys);
    for (int i = 0; i < operationCount; ++i) {
        t.operations[Operation(i)] = {number(stores, additionalOperationsStore, costKeys[i]),
                                      number(stores, additionalOperationsStore, setupKeys[i])};
    }
    t.saddleStitch = {number(stores, bookletSettingsStore, saddleCharge), number(stores, bookletSettingsStore, saddleSetup)};
    t.perfectBind = {number(stores, bookletSettingsStore, perfectCharge), number(stores, bookletSettingsStore, perfectSetup)};
    return t;
}

}  // namespace brellow
