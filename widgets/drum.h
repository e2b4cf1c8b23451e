#pragma once
#include <optional>
#include <span>
#include <vector>

namespace brellow::drum {

// How one row of the picker's drum is drawn: its position measured from the centre line
// downwards, its opacity, and the height it is scaled to.
struct Look
{
    double y = 0;
    double opacity = 0;
    double height = 0;
    friend bool operator==(const Look&, const Look&) = default;
};

// The slots a row rests in. The centre row is drawn at full height; the rest shrink and fade.
inline constexpr double centreHeight = 57.3;
inline constexpr double slotY[] = {0, 80, 137.5, 175, 210};
inline constexpr double slotOpacity[] = {1, 0.4, 0.2, 0.1, 0};
inline constexpr double slotHeight[] = {57.3, 45, 25, 10, 10};
// Beyond the fourth neighbour rows stack 15 apart, invisible.
inline constexpr double farSpacing = 15;
inline constexpr double farHeight = 10;
// Finger travel that carries a row across one band.
inline constexpr double bandTravel = 80;
// Most finger travel a single move counts.
inline constexpr int maxStep = 25;
// Rows this close to the centre line (inclusive) become the selection when the list aligns.
inline constexpr double selectReach = 40;

// The look of the slot `offset` rows from the centre: 0 the centre, -1 the first neighbour
// above, 4 the fourth below. |offset| must be at most 4.
Look slot(int offset);

// A fresh list of `count` rows: the first centred, the next four in the neighbour slots, the rest
// 15 apart below, invisible.
std::vector<Look> build(int count);

enum class Direction { Up, Down };

// One move of the finger, from the remembered vertical coordinate to the new one (both already
// whole units). Up is towards smaller coordinates.
struct FingerMove
{
    Direction direction = Direction::Up;
    int distance = 0;  // capped at maxStep; 0 when the finger did not move
};
FingerMove fingerMove(int remembered, int now);

// Moves the rows for finger travel `distance` in `direction`, each by the band it stands in
// before the step. Moving up stops while the last row rests on the centre; moving down while the
// first does, tested before each row moves, so the rows after a first row that has just reached
// the centre stay where they are. Returns how many rows moved (always a leading run of the list).
int drag(std::span<Look> rows, Direction direction, int distance);

// What a row is sent to by an alignment or an arrow step; rows without a target keep still.
struct Targets
{
    std::optional<int> selection;            // the row that becomes the selection, if any
    std::vector<std::optional<Look>> looks;  // per row
};

// Where each row glides when the finger lifts: the row within reach of the centre (the later of
// two) becomes the selection with its neighbours in their slots, and rows beyond the fourth
// neighbour snap to a multiple of 15; rows are examined in list order and a later target for a
// row replaces an earlier one. A list pulled past its start or pushed past its end brings its
// first or last row back to the centre, and when none of those applies (rows straddling the
// reach) the row nearest the centre becomes the selection: in both, every row takes its place
// around the selection as in a built list.
Targets align(std::span<const Look> rows);

// The next stock: every row resting exactly on a slot moves one slot up, far rows move up by 15;
// nothing moves while the last row is centred.
Targets next(std::span<const Look> rows);
// The previous stock: the mirror image; nothing moves while the first row is centred.
Targets previous(std::span<const Look> rows);

// y / 15 rounded to the nearest whole number, halves up, times 15.
double nearestFarPlace(double y);

}  // namespace brellow::drum
