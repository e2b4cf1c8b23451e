/*
 * Computes how a dragged list moves and where it settles: finger moves become capped whole-unit
 * steps, and release speed picks a glide distance. No state is kept here, so callers hold the
 * remembered positions and times.
 */
#include "history/listscrolling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brellow::listscroll {

double endLimit(double placedY, double listHeight)
{
    // A list 1000 high placed at 242.55 ends at -657.45, where its last entry stands at 242.55.
    return placedY - listHeight + entryHeight;
}

int wholeUnit(double y)
{
    if (std::isnan(y))
        return 0;
    return int(std::clamp(std::trunc(y), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int followStep(int remembered, double now)
{
    // Subtracted as doubles, since two extreme int positions could overflow before the cap
    // applies.
    const double d = double(wholeUnit(now)) - remembered;
    return int(std::clamp(d, double(-maxStep), double(maxStep)));
}

double speed(double fromY, long long fromMs, double nowY, long long nowMs)
{
    return (nowY - fromY) / (double(nowMs - fromMs) / 1000);
}

std::optional<double> flickDistance(double v)
{
    if (v >= 200)
        return 600;
    if (v <= -200)
        return -600;
    if (v >= 100)
        return 200;
    if (v <= -100)
        return -200;
    if (v > 20)
        return 60;
    if (v < -20)
        return -60;
    return std::nullopt;  // -20 to 20, and NaN
}

std::optional<double> limitTarget(double y, double end)
{
    if (y > topLimit)
        return topLimit;
    if (y < end)
        return end;
    return std::nullopt;
}

bool isTap(double intYMove, double newYMove)
{
    return std::abs(intYMove - newYMove) < tapReach;
}

}  // namespace brellow::listscroll
