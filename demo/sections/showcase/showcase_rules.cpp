/*
 * Computes the showcase's controls from touch coordinates and counts, without drawing anything:
 * dial angles and needle ends, keypad numbers, the radio choice, slider level, positioner and drag
 * positions, drop targets, list scrolling and the countdown image. Each function depends only on
 * its arguments and the layout constants it names. The panel code passes touch positions in and
 * draws what comes back.
 */
#include "demo/sections/showcase/showcase_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vt::vtshow::showcase {

namespace {

// The section's quarter turns, as its angles are measured.
constexpr double kQuarter = 1.5708, kThreeQuarters = 4.7124, kFullTurn = 6.2832;

}  // namespace

double TouchAngle(int dx, int dy) {
    // theta is the angle from the horizontal, 0 to a quarter turn; dx = 0 is taken as a quarter,
    // so (0, -10) gives 0 and (0, 10) gives 3.1416. For (10, -10), theta is 0.7854 and the result
    // is 1.5708 - 0.7854.
    const double theta = dx == 0 ? kQuarter : std::fabs(std::atan(double(dy) / double(dx)));
    if (dx >= 0) return dy < 0 ? kQuarter - theta : kQuarter + theta;
    return dy >= 0 ? kThreeQuarters - theta : kThreeQuarters + theta;
}

bool InDeadCentre(int dx, int dy) { return std::abs(dx) <= kDeadCentre && std::abs(dy) <= kDeadCentre; }

double TurnDial(const Dial& dial, double angle, double from, double to) {
    // A finger going clockwise raises `to`, which lowers the angle; adding or taking one full turn
    // repairs a step that crossed 0.
    double v = angle - (to - from);
    if (v < 0) v += kFullTurn;
    if (v > kFullTurn) v -= kFullTurn;
    // Limits apply after wrapping.
    if (dial.limited) v = std::clamp(v, dial.low, dial.high);
    return v;
}

Line Needle(const Dial& dial, double angle) {
    const double s = std::sin(angle), c = std::cos(angle);
    const At o = dial.centre;
    // sin goes to x and cos to y, so angle 0 points down the screen; a and b place the start, c
    // and d the end, and each point is truncated only after the centre is added.
    return {int(o.x + dial.a * s), int(o.y + dial.b * c), int(o.x + dial.c * s), int(o.y + dial.d * c)};
}

uint32_t KeypadEntry(uint32_t number, int key, bool firstKey) {
    // Checked before the first-key rule, so backspace never replaces the number.
    if (key == kBackspaceKey) return number / 10;
    if (key < 0 || key > 9) return number;
    if (firstKey) return uint32_t(key);
    // Below 100000 means at most five digits, so a sixth is still appended; 123456 takes no more.
    return number < 100000 ? number * 10 + uint32_t(key) : number;
}

int RadioAfterTouch(int choice, int b) { return b == choice ? -1 : b; }

int KnobTopFor(int y) { return std::clamp(y, kKnobTop, kKnobBottom); }

int LevelTarget(int knobTop) { return kKnobBottom - knobTop; }

int LevelStep(int level, int target) { return level < target ? level + 1 : level > target ? level - 1 : level; }

At PadMarker(int x, int y) {
    // Centres the marker on the finger; near the pad's left or top edge it sticks at that edge,
    // and the min keeps it from passing the right or bottom.
    const int mx = x >= kPadLeft + kMarkerCentre ? x - kMarkerCentre : kPadLeft;
    const int my = y >= kPadTop + kMarkerCentre ? y - kMarkerCentre : kPadTop;
    return {std::min(mx, kPadRight), std::min(my, kPadBottom)};
}

At ArrowStep(At m, int arrow) {
    switch (arrow) {
    case kLeftArrow: return {m.x > kPadLeft ? m.x - 1 : m.x, m.y};
    case kRightArrow: return {m.x < kPadRight ? m.x + 1 : m.x, m.y};
    case kUpArrow: return {m.x, m.y > kPadTop ? m.y - 1 : m.y};
    case kDownArrow: return {m.x, m.y < kPadBottom ? m.y + 1 : m.y};
    default: return m;
    }
}

At DragPoint(int x, int y) { return {std::clamp(x, kDragLeft, kDragRight), std::clamp(y, kDragTop, kDragBottom)}; }

const Target* TargetOf(int value) {
    for (const Target& t : kTargets)
        if (t.value == value) return &t;
    return nullptr;
}

ListView ScrollBarView(int y) {
    // Two pixels per entry from y 75: y 79 gives (79 - 75) / 2 = 2. Past the last first entry, the
    // surplus moves the selection instead, capped at the page's rows; y 161 gives 43, which
    // selects row 2 when kListLastFirst is 41.
    ListView view{(y - 75) / 2, 1};
    if (view.first < 1) view.first = 1;
    if (view.first > kListLastFirst) {
        view.selected = std::min(view.first - kListLastFirst, kListRows);
        view.first = kListLastFirst;
    }
    return view;
}

EdgeScroll EdgeScrollFor(int y, bool pressureMeasured, int z) {
    EdgeScroll s;
    if (y < kListAboveY) {
        // Pressure z 64 gives 15 - 8 = 7 ticks; by distance above the list, y 59 gives 14.
        s = {-1, pressureMeasured ? 15 - z / 8 : y / 4};
    } else if (y > kListBelowY) {
        s = {+1, pressureMeasured ? 15 - z / 8 : 15 - (y - 195) / 4};
    }
    // A hard press or a finger far from the list gives a negative count, which is clamped to 0.
    s.ticks = std::max(s.ticks, 0);
    return s;
}

int ScrollFirst(int first, int direction) { return std::clamp(first + direction, 1, kListLastFirst); }

int CountdownImage(int count) { return count / 10 + kCountdownImage; }

}  // namespace vt::vtshow::showcase
