/*
 * Holds the price steps that turn a coating into its operation and a cost into whole dollars,
 * where an empty result means there is no operation or no valid price.
 */
#include "quoting/pricingsteps.h"

#include "core/dollars.h"

#include <cmath>

namespace brellow {

std::optional<Operation> coatingOperation(Coating coating)
{
    switch (coating) {
    case Coating::None:
        return std::nullopt;
    case Coating::Gloss:
        return Operation::Gloss;
    case Coating::UltraGloss:
        return Operation::UltraGloss;
    case Coating::UV:
        return Operation::UV;
    }
    // Reached only by a value outside the enumerators.
    return std::nullopt;
}

namespace pricing {

std::optional<std::int32_t> shopPrice(double cost)
{
    // wholeDollars takes NaN and the infinities to 0; a price must not.
    if (!std::isfinite(cost))
        return std::nullopt;
    return wholeDollars(cost);
}

std::optional<std::int32_t> markedUp(std::int32_t shopPrice, double markUpPercent)
{
    // A shop price of 150 with a mark-up of 45 gives 217.5, quoted as 217. A mark-up of NaN is
    // caught below instead of becoming a price of 0.
    const double quoted = shopPrice * (markUpPercent * 0.01 + 1);
    if (!std::isfinite(quoted))
        return std::nullopt;
    return wholeDollars(quoted);
}

}  // namespace pricing

}  // namespace brellow
