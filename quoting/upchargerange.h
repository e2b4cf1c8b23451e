#pragma once

namespace brellow {

// One quantity up-charge table (flat sheets or booklets): four ranges of press-sheet counts,
// each with its two ends, the charge at either end and a set-up amount. Index 0 is range 1; the
// lower end of range 1 is not kept because range 1 always starts at one sheet.
struct UpChargeTable
{
    double minRange[4];     // [0] unused
    double maxRange[4];
    double maxUpCharge[4];  // charge at the range's lower end
    double minUpCharge[4];  // charge at the range's upper end
    double setup[4];
};

struct UpCharge
{
    double amount;  // NaN when no range matches or the matching range has equal ends
    double setup;   // the set-up of the range used; NaN when none matches
};

// The up-charge for a whole run of `sheets` press sheets: the first matching range in the order 1
// to 4, then the open range above range 4, priced on the straight line from the charge at its
// lower end to the charge at its upper end, never below the line's value at the upper end, plus
// the range's set-up.
UpCharge upCharge(const UpChargeTable& table, double sheets);

}  // namespace brellow
