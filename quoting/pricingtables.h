#pragma once
#include "quoting/pricingsteps.h"
#include "quoting/upchargerange.h"
#include "store/storenames.h"
#include "store/storeview.h"

namespace brellow {

// The broker's own values from the general settings, as numbers.
struct GeneralPricing
{
    double markUp;       // MarkUp, percent
    double bleedAmount;  // bleed on each edge of a piece or page
    double sheetMargin;  // margin on each edge of a press sheet
    bool metric;         // firstRunUnitPref is "metric": catalogue sheet sizes are millimetres
};

// Every setting that a flat-sheet or booklet price reads, converted to numbers by the stored-value
// rules (empty text 0; missing or not a number NaN). Reading them once and pricing from the
// copy gives the same result as reading each at its step, as long as the stores do not change in
// between, which on one thread they cannot.
struct PricingTables
{
    GeneralPricing general;
    UpChargeTable flatRanges;     // FSMinRange.. FSSetup..
    UpChargeTable bookletRanges;  // BookMinRange.. BookSetup..
    OperationCharges operations;  // AO1 (gloss) .. AO6 (lamination)
    UnitCharge saddleStitch;      // saddleChargePer, saddleSetup
    UnitCharge perfectBind;       // perfectChargePer, perfectSetup
};

// Both readers and applySetting go by one list of the pricing keys and the field each one gives.
GeneralPricing readGeneralPricing(const StoreView& stores);
PricingTables readPricingTables(const StoreView& stores);

// Sets in tables read before the one field that the key of the store gives, as reading stores
// that hold this value there would (an absent value: the key is missing), and leaves the rest.
// False, and nothing changed, for a key that no price reads.
bool applySetting(PricingTables& tables, const QString& store, const QString& key, const StoredValue& value);

}  // namespace brellow
