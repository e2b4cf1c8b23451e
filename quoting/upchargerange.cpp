#include "quoting/upchargerange.h"

#include "quoting/pricingmath.h"

namespace brellow {

namespace {

// Upper end of the open range above range 4.
constexpr double openRangeTop = 1000000000000000000.0;

}  // namespace

UpCharge upCharge(const UpChargeTable& t, double n)
{
    double lo, hi, atLo, atHi, setup;
    if (n <= t.maxRange[0]) {
        lo = 1, hi = t.maxRange[0], atLo = t.maxUpCharge[0], atHi = t.minUpCharge[0], setup = t.setup[0];
    } else if (t.minRange[1] <= n && n <= t.maxRange[1]) {
        lo = t.minRange[1], hi = t.maxRange[1], atLo = t.maxUpCharge[1], atHi = t.minUpCharge[1], setup = t.setup[1];
    } else if (t.minRange[2] <= n && n <= t.maxRange[2]) {
        lo = t.minRange[2], hi = t.maxRange[2], atLo = t.maxUpCharge[2], atHi = t.minUpCharge[2], setup = t.setup[2];
    } else if (t.minRange[3] <= n && n <= t.maxRange[3]) {
        lo = t.minRange[3], hi = t.maxRange[3], atLo = t.maxUpCharge[3], atHi = t.minUpCharge[3], setup = t.setup[3];
    } else if (n > t.maxRange[3]) {
        // Above range 4 the charge stays at range 4's lower-end value.
        lo = t.maxRange[3], hi = openRangeTop, atLo = t.maxUpCharge[3], atHi = t.maxUpCharge[3], setup = t.setup[3];
    } else {
        // A gap between ranges, ranges out of order, or a bound that is no number.
        return {pricing::notANumber, pricing::notANumber};
    }
    if (hi == lo)
        return {pricing::notANumber, setup};

    const double m = (atHi - atLo) / (hi - lo);
    const double b = atHi - m * hi;
    return {pricing::largerOf(m * n + b, m * hi + b) + setup, setup};
}

}  // namespace brellow
