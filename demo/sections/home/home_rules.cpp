/*
 * Computes the home control's rules over times in BIOS ticks within one day, keeping no state but
 * a sine and cosine table for the 60 minute marks that is built on first use. HandsAt and
 * PeriodText divide a time into units. MarkPoint and HandTriangle turn marks into screen points,
 * and TouchedMark and PickHand turn a finger into a mark and a hand. DragTo then moves the time by
 * the shortest whole-mark step. FollowSchedules and SwitchLight share each light's scheduled flag,
 * so a pass overrides a hand switch only when the condition changes.
 */
#include "demo/sections/home/home_rules.h"

#include <cmath>
#include <cstdlib>

namespace vt::vtshow::home {

namespace {

// Minute mark k's angle: 6 degrees a mark, mark 0 up.
constexpr double kMarkRadians = 0.1047196;
// Radians to minute marks.
constexpr double kMarksPerRadian = 9.5493;

struct Trig {
    std::array<double, 60> sin{}, cos{};
    Trig() {
        for (int k = 0; k < 60; ++k) {
            sin[size_t(k)] = std::sin(k * kMarkRadians);
            cos[size_t(k)] = std::cos(k * kMarkRadians);
        }
    }
};
// Built on the first call and shared after it; C++ makes that first initialisation thread-safe.
const Trig& trig() {
    static const Trig t;
    return t;
}

// Always 0..n-1 for positive n, even for negative v: mod(-1, 60) is 59, and mod(99, 60) is 39
// (base mark 59 + 40).
int mod(int v, int n) { return ((v % n) + n) % n; }

// A step brought into -limit .. limit by whole turns; a step of exactly
// half a minute turn (30 marks) goes forwards.
int shortest(int step, int limit, int turn) {
    while (step > limit) step -= turn;
    while (step < -limit) step += turn;
    // A step of -30 also ends as 30: the first loop leaves it and the second adds a turn. For
    // hours (limit 6) both 6 and -6 stay as they are.
    return step;
}

struct HandShape {
    double length;
    int a, b;  // the base points' marks, relative to the tip's
};
// The base marks lie symmetric about the mark opposite the tip (mark + 30), so a wider gap makes a
// wider hand: the hour hand's base spans 20 marks, the minute's 10, the second's 4.
HandShape shapeOf(Hand hand) {
    switch (hand) {
    case Hand::Hour: return {kFaceRadius / 2.0, 20, 40};
    case Hand::Minute: return {kFaceRadius / 1.2, 25, 35};
    default: return {kFaceRadius / 1.2, 28, 32};
    }
}
constexpr double kHubRadius = 11;

}  // namespace

// The double remainder lifts negatives into the day: -100 gives kDay - 100.
int32_t IntoDay(int64_t t) { return int32_t(((t % kDay) + kDay) % kDay); }

HandPositions HandsAt(int32_t t) {
    // The second divides by 18.2 in floating point, so 182 ticks is second 10. The hour position
    // counts 12-minute steps over 24 hours, 0-119, so it also tells AM (below 60) from PM.
    return {int(std::trunc(t / kSecondTicks)) % 60, t / kMinute % 60, t / kHourStep % 120};
}

// For t within the day the result stays within it: 13:30 gives 1:30, not 25:30.
int32_t OtherHalf(int32_t t) { return t + kHalfDay >= kDay ? t - kHalfDay : t + kHalfDay; }

std::string PeriodText(int32_t on, int32_t off) {
    // Off before on wraps by a day: 11:00 to 9:00 is -2 hours + 24 = 22:00; part minutes are
    // dropped by the integer division.
    int32_t length = off - on;
    if (length < 0) length += kDay;
    const int hours = length / kHour % 24, minutes = length / kMinute % 60;
    return (hours < 10 ? "0" : "") + std::to_string(hours) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
}

Point16 MarkPoint(Place centre, double r, int mark) {
    const size_t k = size_t(mod(mark, 60));
    // Screen y grows downwards, so the cosine is subtracted to put mark 0 above the centre; both
    // products are truncated towards zero.
    return {centre.x + int(std::trunc(r * trig().sin[k])), centre.y - int(std::trunc(r * trig().cos[k]))};
}

std::array<Point16, 3> HandTriangle(Place centre, Hand hand, int mark) {
    const HandShape s = shapeOf(hand);
    return {MarkPoint(centre, s.length, mark), MarkPoint(centre, kHubRadius, mark + s.a),
            MarkPoint(centre, kHubRadius, mark + s.b)};
}

int TouchedMark(int dx, int dy) {
    // The scaled, truncated arctangent gives the offset e from the horizontal; a vertical finger
    // counts as 14. Example (50, -50): atan(-1) x 9.5493 = -7.5, e = 7, and the upper right
    // quadrant gives 14 - 7 = 7.
    const int e = dx == 0 ? 14 : std::abs(int(std::trunc(std::atan(double(dy) / dx) * kMarksPerRadian)));
    if (dy < 0) return dx < 0 ? e + 45 : 14 - e;
    return dx < 0 ? 44 - e : e + 15;
}

Pick PickHand(int a, int dx, int dy, int32_t t) {
    const int m = t / kMinute % 60, h = t / kHour % 12;
    const int toHour = a / 5 - h, toMinute = a - m;
    // Near the hub means both offsets under 55 pixels. Grabs are raw differences, not brought into
    // a range; DragTo removes whole turns.
    if (std::abs(dx) < 55 && std::abs(dy) < 55) {
        // By the hub the hour hand comes first.
        if (std::abs(toHour) < 2 || std::abs(toHour) > 10) return {Hand::Hour, toHour};
        if (std::abs(toMinute) > 3 && std::abs(toMinute) < 57) return {};
        return {Hand::Minute, toMinute};
    }
    // Beyond the hour hand's reach the minute hand comes first.
    if (std::abs(toMinute) < 4 || std::abs(toMinute) > 56) return {Hand::Minute, toMinute};
    if (std::abs(toHour) > 1 && std::abs(toHour) < 11) return {};
    return {Hand::Hour, toHour};
}

int32_t DragTo(int32_t t, const Pick& pick, int a) {
    if (pick.hand == Hand::Minute) {
        const int m = t / kMinute % 60;
        // Only whole minutes are added, so the ticks past the minute are kept.
        t += kMinute * shortest(a - m - pick.grab, 29, 60);
    } else if (pick.hand == Hand::Hour) {
        const int h = t / kHour % 12;
        // The hour is taken from t itself, so crossing 12 moves into the other half: 11:00 dragged
        // to mark 5 is step 1 - 11 = -10, made +2, giving 13:00.
        t += kHour * shortest(a / 5 - h - pick.grab, 6, 12);
    }
    // A step is at most 30 minutes or 6 hours, so one correction brings t back into the day.
    if (t >= kDay) t -= kDay;
    if (t < 0) t += kDay;
    return t;
}

LightTimers FirstTimers() {
    LightTimers timers{};
    for (int n = 1; n <= kLights; ++n) {
        LightTimer& l = timers[size_t(n - 1)];
        // Light 1 runs 9 to 11, light 4 15 to 17.
        l.on = (2 * n + 7) * kHour;
        l.off = (2 * n + 9) * kHour;
        l.days = {false, true, true, true, true, true, false};
    }
    return timers;
}

bool ScheduleHolds(const LightTimer& timer, int32_t t, int today) {
    // The off time itself is excluded and there is no wrap, so an on time after the off time never
    // holds.
    return t >= timer.on && t < timer.off && timer.days[size_t(today - 1)];
}

bool FollowSchedules(LightTimers& timers, int32_t t, int today) {
    bool changed = false;
    for (LightTimer& l : timers) {
        const bool holds = ScheduleHolds(l, t, today);
        // Only a changed condition touches the light, so a hand switch survives passes while the
        // condition stays the same.
        if (holds == l.scheduled) continue;
        l.scheduled = l.lightOn = holds;
        changed = true;
    }
    return changed;
}

void SwitchLight(LightTimer& timer, int32_t t, int today) {
    timer.lightOn = !timer.lightOn;
    // Recording the condition as it stands keeps the next pass from undoing the switch.
    timer.scheduled = ScheduleHolds(timer, t, today);
}

}  // namespace vt::vtshow::home
