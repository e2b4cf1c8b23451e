#pragma once
#include <optional>

namespace brellow::listscroll {

// How the quote list follows the finger and glides after a flick. Positions are the list's
// vertical position on the screen (its top edge), in stage units.

// The list rests here at its start; a list pulled further down is past its top.
inline constexpr double topLimit = 242.55;
// Finger travel one move counts at most.
inline constexpr int maxStep = 25;
// Every glide of the list, with the quintic ease-out.
inline constexpr long long glideMs = 700;
// The limit test after a release.
inline constexpr long long limitTestMs = 100;
// A release closer than this to the touch-down position (in either direction) is a tap.
inline constexpr double tapReach = 2;
// The height of one entry; the entries stand this far apart.
inline constexpr double entryHeight = 100;

// The end limit of a list of that height placed at that position: the last entry at the top.
double endLimit(double placedY, double listHeight);

// A touch position truncated to a whole unit (0 for NaN, the int range's ends beyond it).
int wholeUnit(double y);

// The list's move for one finger move: the new position truncated to a whole unit, less the one
// remembered, capped at maxStep either way.
int followStep(int remembered, double now);

// Speed in units per second between a sample and now; NaN or infinite when no time passed.
double speed(double fromY, long long fromMs, double nowY, long long nowMs);

// The glide a flick of that speed starts (positive: down), none between -20 and 20 (or for NaN).
std::optional<double> flickDistance(double unitsPerSecond);

// Where a list at that position belongs: the limit it is past, or none while within them.
std::optional<double> limitTarget(double y, double endLimit);

// Whether a release ends a tap rather than a drag (the two positions closer than tapReach).
bool isTap(double intYMove, double newYMove);

}  // namespace brellow::listscroll
