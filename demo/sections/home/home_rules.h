// The home control's rules, pure: time in BIOS ticks (the wall clock from
// the tick count and an offset, the hands' positions, AM and PM, whole
// minutes, the period between two times), the hands' triangles, which hand
// a finger picks and where dragging it takes the time, and the lights'
// timers (their first settings, when a schedule holds, what a pass does
// when it changes).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "demo/sections/home/home_layout.h"

namespace vt::vtshow::home {

// ---- Time ---------------------------------------------------------------------

inline constexpr int32_t kMinute = 1092, kHour = 65520, kHalfDay = 786240, kDay = 1572480;
inline constexpr int32_t kHourStep = 13104;  // the hour hand moves a mark every 12 minutes
inline constexpr double kSecondTicks = 18.2;

// A time brought into one day, 0 up to kDay.
int32_t IntoDay(int64_t t);
// The wall clock: the tick count plus the clock offset, within one day.
inline int32_t ClockTime(uint32_t ticks, int32_t offset) { return IntoDay(int64_t(ticks) + offset); }

// What the hands of a clock show at time t.
struct HandPositions {
    int second = 0, minute = 0;
    int hourPosition = 0;  // 0-119: twelve-minute steps over the day
    int half() const { return hourPosition / 60; }       // 0 AM, 1 PM
    int hourMark() const { return hourPosition % 60; }  // the hour hand's minute mark
    bool operator==(const HandPositions&) const = default;
};
HandPositions HandsAt(int32_t t);
// What a clock remembers on every visit, so that its first drawing is
// complete: an hour position no time has, the half a third one.
inline constexpr HandPositions kNothingDrawn{0, 0, 180};

// The half (0 AM, 1 PM) of time t.
inline int HalfOf(int32_t t) { return t / kHalfDay; }
// The time twelve hours on, within the day.
int32_t OtherHalf(int32_t t);
// The time with its seconds dropped.
inline int32_t WholeMinutes(int32_t t) { return t / kMinute * kMinute; }
// The period from `on` to `off` as the timer screen shows it, "HH:MM" (a
// day's wrap added when `off` comes first).
std::string PeriodText(int32_t on, int32_t off);

// ---- Hands ------------------------------------------------------------------------

enum class Hand { None, Hour, Minute, Second };

struct Point16 {
    int x, y;
    bool operator==(const Point16&) const = default;
};
// The point at radius r towards minute mark k (0 up) from the centre.
Point16 MarkPoint(Place centre, double r, int mark);
// A hand at mark p: its tip, then its two base points by the hub.
std::array<Point16, 3> HandTriangle(Place centre, Hand hand, int mark);

// The minute mark a finger at (dx, dy) from the centre points to; not for
// a point within 3 pixels of the centre (see NearCentre).
int TouchedMark(int dx, int dy);
inline bool NearCentre(int dx, int dy) { return dx >= -3 && dx <= 3 && dy >= -3 && dy <= 3; }

// The hand a first touch at mark a, (dx, dy) from the centre, picks on a
// clock showing t, and how far the finger is from it (in minute marks for
// the minute hand, hours for the hour hand); Hand::None when it is near
// neither.
struct Pick {
    Hand hand = Hand::None;
    int grab = 0;
};
Pick PickHand(int a, int dx, int dy, int32_t t);
// The time once the picked hand follows the finger to mark a.
int32_t DragTo(int32_t t, const Pick& pick, int a);

// ---- The lights' timers --------------------------------------------------------------

struct LightTimer {
    int32_t on = 0, off = 0;
    bool lightOn = false;
    bool scheduled = false;  // the schedule's condition as last evaluated
    std::array<bool, kDays> days{};  // day 1 (Sunday) at index 0
};
using LightTimers = std::array<LightTimer, kLights>;

// Light n on from 2n + 7 to 2n + 9 o'clock, Monday to Friday, all off.
LightTimers FirstTimers();
// Today (1-7) from the DOS weekday (0 Sunday).
inline int TodayOf(int dosWeekday) { return dosWeekday + 1; }
// Whether the timer holds the light on at time t on day `today`.
bool ScheduleHolds(const LightTimer& timer, int32_t t, int today);
// A pass at time t: each light whose schedule's condition changed follows
// it; true when any did (the lights are drawn again).
bool FollowSchedules(LightTimers& timers, int32_t t, int today);
// A light switched by hand: its state flips, and the schedule's condition
// is taken as it stands, so the switch holds until the condition changes.
void SwitchLight(LightTimer& timer, int32_t t, int today);

}  // namespace vt::vtshow::home
