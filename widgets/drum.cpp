#include "widgets/drum.h"

#include <cmath>
#include <cstdlib>

namespace brellow::drum {

namespace {

constexpr int neighbours = 4;

// One row's step for finger travel d; s is +1 moving up, -1 moving down (every signed change
// reversed). Each band's rate carries a row from the slot at one end of the band to the slot at
// the other in 80 units of travel; the limits decide the rate for a row standing on a slot.
void stepRow(Look& r, double s, double d)
{
    auto rate = [d](double span) { return span * d / bandTravel; };
    const double y = r.y;
    if (y >= 0 && y < 80) {
        r.y -= s * d;
        r.opacity += s * rate(0.6);
        r.height += s * rate(12.3);
    } else if (y >= 80 && y < 137.5) {
        r.y -= s * rate(57.5);
        r.opacity += s * rate(0.2);
        r.height += s * rate(20);
    } else if (y >= 137.5 && y < 175) {
        r.y -= s * rate(37.5);
        r.opacity += s * rate(0.1);
        r.height += s * rate(15);
    } else if (y >= 175 && y < 210) {
        r.y -= s * rate(35);
        r.opacity += s * rate(0.1);
        r.height = farHeight;
    } else if (y >= 210) {
        r.y -= s * rate(15);
        r.opacity = 0;
        r.height = farHeight;
    } else if (y > -80) {
        r.y -= s * d;
        r.opacity -= s * rate(0.6);
        r.height -= s * rate(12.3);
    } else if (y > -137.5) {
        r.y -= s * rate(57.5);
        r.opacity -= s * rate(0.2);
        r.height -= s * rate(20);
    } else if (y > -175) {
        r.y -= s * rate(37.5);
        r.opacity -= s * rate(0.1);
        r.height -= s * rate(15);
    } else if (y > -210) {
        r.y -= s * rate(35);
        r.opacity -= s * rate(0.1);
        r.height = farHeight;
    } else {
        r.y -= s * rate(15);
        r.opacity = 0;
        r.height = farHeight;
    }
}

Look farLook(double y) { return Look{y, 0, farHeight}; }

// Puts the row `centre` in the centre slot and its neighbours, where they exist, in theirs.
void centreOn(Targets& t, int centre)
{
    const int n = int(t.looks.size());
    t.selection = centre;
    for (int k = -neighbours; k <= neighbours; ++k) {
        const int j = centre + k;
        if (j >= 0 && j < n)
            t.looks[j] = slot(k);
    }
}

// The selection `centre` with every row in its place around it as in a freshly built list: the
// neighbours in their slots, the rows beyond them 15 apart.
void layOutAround(Targets& t, int centre)
{
    centreOn(t, centre);
    for (int i = 0; i < int(t.looks.size()); ++i) {
        const int k = i - centre;
        if (std::abs(k) > neighbours) {
            const double y = slotY[neighbours] + farSpacing * (std::abs(k) - neighbours);
            t.looks[i] = farLook(k < 0 ? -y : y);
        }
    }
}

}  // namespace

Look slot(int offset)
{
    const int k = std::abs(offset);
    return Look{offset < 0 ? -slotY[k] : slotY[k], slotOpacity[k], slotHeight[k]};
}

std::vector<Look> build(int count)
{
    std::vector<Look> rows;
    if (count <= 0)
        return rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (i <= neighbours)
            rows.push_back(slot(i));
        else
            rows.push_back(farLook(rows.back().y + farSpacing));
    }
    return rows;
}

FingerMove fingerMove(int remembered, int now)
{
    const long long diff = static_cast<long long>(now) - remembered;
    if (diff < 0)
        return {Direction::Up, int(std::min<long long>(-diff, maxStep))};
    return {Direction::Down, int(std::min<long long>(diff, maxStep))};
}

int drag(std::span<Look> rows, Direction direction, int distance)
{
    if (rows.empty() || distance <= 0)
        return 0;
    const bool up = direction == Direction::Up;
    // The row whose resting on the centre ends the list in this direction.
    const Look& end = up ? rows.back() : rows.front();
    const double s = up ? 1 : -1;
    int moved = 0;
    for (Look& r : rows) {
        if (end.y == 0)
            break;
        stepRow(r, s, distance);
        ++moved;
    }
    return moved;
}

Targets align(std::span<const Look> rows)
{
    Targets t;
    const int n = int(rows.size());
    t.looks.resize(n);
    if (n == 0)
        return t;
    // Set when the list was pulled past its start or pushed past its end.
    bool pastAnEnd = false;
    for (int i = 0; i < n; ++i) {
        const double y = rows[i].y;
        if (y >= -selectReach && y <= selectReach) {
            centreOn(t, i);
            pastAnEnd = false;
        } else if (rows.front().y > 0) {
            centreOn(t, 0);  // pulled past its start
            pastAnEnd = true;
        } else if (rows.back().y < 0) {
            centreOn(t, n - 1);  // pushed past its end
            pastAnEnd = true;
        }
        if (y > slotY[neighbours] || y < -slotY[neighbours])
            t.looks[i] = farLook(nearestFarPlace(y));
    }
    // A list pulled or pushed far past an end has its end rows beyond the fourth slot, and the
    // far rule must not take the centre or a neighbour's slot from them (the end stock would rest
    // out of sight). Its far rows have bunched up in the drag, so they are laid out from the
    // selection as in a freshly built list: in list order, one place each, where the arrows find
    // them. Rows straddling the reach with neither end past the centre are laid out the same way
    // around the row nearest the centre (the later of two), so the list never rests between two
    // stocks.
    if (!t.selection) {
        int nearest = 0;
        for (int i = 1; i < n; ++i)
            if (std::abs(rows[i].y) <= std::abs(rows[nearest].y))
                nearest = i;
        layOutAround(t, nearest);
    } else if (pastAnEnd) {
        layOutAround(t, *t.selection);
    }
    return t;
}

Targets next(std::span<const Look> rows)
{
    Targets t;
    t.looks.resize(rows.size());
    if (rows.empty() || rows.back().y == 0)
        return t;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = rows[i].y;
        std::optional<int> from;  // the slot it rests on; -210 counts as far
        for (int k = -3; k <= neighbours; ++k)
            if (y == slot(k).y)
                from = k;
        if (from) {
            t.looks[i] = slot(*from - 1);
            if (*from == 1)
                t.selection = int(i);
        } else if (y > slotY[neighbours] || y <= -slotY[neighbours]) {
            t.looks[i] = farLook(y - farSpacing);
        }
    }
    return t;
}

Targets previous(std::span<const Look> rows)
{
    Targets t;
    t.looks.resize(rows.size());
    if (rows.empty() || rows.front().y == 0)
        return t;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double y = rows[i].y;
        std::optional<int> from;  // the slot it rests on; 210 counts as far
        for (int k = -neighbours; k <= 3; ++k)
            if (y == slot(k).y)
                from = k;
        if (from) {
            t.looks[i] = slot(*from + 1);
            if (*from == -1)
                t.selection = int(i);
        } else if (y >= slotY[neighbours] || y < -slotY[neighbours]) {
            t.looks[i] = farLook(y + farSpacing);
        }
    }
    return t;
}

double nearestFarPlace(double y) { return std::floor(y / farSpacing + 0.5) * farSpacing; }

}  // namespace brellow::drum
