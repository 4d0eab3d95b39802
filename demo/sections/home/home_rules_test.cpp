// The home control's rules as case tables: the wall clock from the ticks
// and the offset, the hands' positions, AM/PM and the period's text; the
// mark a finger points to, which hand it picks and where a drag takes the
// time (across noon and midnight); the hands' triangles; the lights
// following their timers only when the condition changes.
#include <gtest/gtest.h>

#include "demo/sections/home/home_layout.h"
#include "demo/sections/home/home_rules.h"

namespace vt::vtshow::home {
namespace {

// A time from hours, minutes and extra ticks: at(0, 30, 182) is 30 x 1092 + 182 = 32942.
constexpr int32_t at(int hours, int minutes = 0, int32_t ticks = 0) { return hours * kHour + minutes * kMinute + ticks; }

// Each case gives the tick count, the offset and the expected wall clock time.
TEST(HomeTimeTest, TheWallClockIsTheTicksPlusTheOffsetWithinADay) {
    const struct {
        uint32_t ticks;
        int32_t offset, time;
    } cases[] = {
        {0, 0, 0},
        {1000, 500, 1500},
        {100, -200, kDay - 100},              // an offset behind midnight
        {kDay - 10, 20, 10},                  // past midnight
        {1573039, kDay - 1, 558},  // the BIOS day's last ticks and a large offset: two days' wrap
        {1573039, -kDay + 1, 1573039 - kDay + 1},
    };
    // Besides the value, every result must lie in 0..kDay-1, whatever the sign or size of the
    // offset.
    for (const auto& c : cases) {
        const int32_t t = ClockTime(c.ticks, c.offset);
        EXPECT_EQ(t, c.time) << c.ticks << " + " << c.offset;
        EXPECT_GE(t, 0);
        EXPECT_LT(t, kDay);
    }
}

// Each case gives a time and its second, minute and hour position, half, whole-minute time and the
// time twelve hours on.
TEST(HomeTimeTest, HandsHalvesAndWholeMinutes) {
    const struct {
        int32_t t;
        HandPositions hands;
        int half;
        int32_t wholeMinutes, otherHalf;
    } cases[] = {
        {0, {0, 0, 0}, 0, 0, kHalfDay},
        {182, {10, 0, 0}, 0, 0, kHalfDay + 182},
        {at(0, 30, 182), {10, 30, 2}, 0, at(0, 30), at(12, 30, 182)},
        {at(13, 30, 182), {10, 30, 67}, 1, at(13, 30), at(1, 30, 182)},
        {at(11, 59, 1091), {59, 59, 59}, 0, at(11, 59), at(23, 59, 1091)},
        {kHalfDay, {0, 0, 60}, 1, kHalfDay, 0},
        {kDay - 1, {59, 59, 119}, 1, at(23, 59), kHalfDay - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const HandPositions h = HandsAt(c.t);
        EXPECT_EQ(h.second, c.hands.second);
        EXPECT_EQ(h.minute, c.hands.minute);
        EXPECT_EQ(h.hourPosition, c.hands.hourPosition);
        EXPECT_EQ(h.half(), c.half);
        EXPECT_EQ(HalfOf(c.t), c.half);
        EXPECT_EQ(WholeMinutes(c.t), c.wholeMinutes);
        EXPECT_EQ(OtherHalf(c.t), c.otherHalf);
    }
    // The hour hand: one mark every twelve minutes, on the same mark twelve
    // hours apart.
    EXPECT_EQ(HandsAt(at(3, 24)).hourMark(), 17);
    // HandsAt takes the position modulo 120, so no time reaches kNothingDrawn's 180; the loop
    // below walks every hour step of the day to check it.
    EXPECT_EQ(HandsAt(at(15, 24)).hourMark(), 17);
    // What a clock remembers on a visit is no time's, so its first drawing
    // is complete and its buttons are drawn.
    for (int32_t t = 0; t < kDay; t += kHourStep) EXPECT_NE(HandsAt(t).hourPosition, kNothingDrawn.hourPosition);
}

// Each case gives the on and off times and the "HH:MM" the timer screen shows.
TEST(HomeTimeTest, ThePeriodRunsFromOnToOffAcrossMidnight) {
    const struct {
        int32_t on, off;
        const char* text;
    } cases[] = {
        {at(9), at(11), "02:00"},
        {at(11), at(9), "22:00"},            // off before on: the day's wrap
        {at(9), at(9), "00:00"},
        {0, at(0, 5), "00:05"},
        {0, at(10, 10), "10:10"},
        {at(23, 59), 0, "00:01"},
        {at(8, 15), at(20, 45), "12:30"},
        {at(0, 0, 1000), at(0, 1), "00:00"},  // 92 ticks: no whole minute
    };
    for (const auto& c : cases) EXPECT_EQ(PeriodText(c.on, c.off), c.text) << c.on << " to " << c.off;
}

// Each case gives a finger's offset from the centre and its mark. At (100, -10) the angle is
// atan(-0.1) x 9.5493 = -0.95, truncated to 0, so the upper right quadrant gives 14. At (0, 4) the
// vertical rule gives 14, and the lower half adds 15, making 29.
TEST(HomeHandsTest, TheMarkAFingerPointsTo) {
    const struct {
        int dx, dy, mark;
    } cases[] = {
        {0, -50, 0},   {50, -50, 7},  {100, -10, 14}, {50, 0, 15},   {50, 50, 22},  {0, 50, 29},
        {-50, 50, 37}, {-50, 0, 44},  {-50, -1, 45},  {-50, -50, 52}, {10, -100, 0}, {4, 0, 15},
        {0, 4, 29},
    };
    for (const auto& c : cases) EXPECT_EQ(TouchedMark(c.dx, c.dy), c.mark) << c.dx << "," << c.dy;
    // NearCentre is a square of 3 pixels each way; 4 on either axis is already outside it.
    const struct {
        int dx, dy;
        bool near;
    } centre[] = {{0, 0, true}, {3, -3, true}, {-3, 3, true}, {4, 0, false}, {0, -4, false}, {-4, 4, false}};
    for (const auto& c : centre) EXPECT_EQ(NearCentre(c.dx, c.dy), c.near) << c.dx << "," << c.dy;
}

// Each case gives the time, the finger's offset, and the hand and grab expected.
TEST(HomeHandsTest, AFirstTouchPicksTheHandItIsNear) {
    const struct {
        const char* what;
        int32_t t;
        int dx, dy;
        Hand hand;
        int grab;
    } cases[] = {
        // 3:00: the hour hand at 3, the minute hand at 12.
        {"by the hub on the hour hand", at(3), 30, 0, Hand::Hour, 0},
        {"by the hub, an hour past it", at(3), 30, 30, Hand::Hour, 1},
        {"by the hub on the minute hand", at(3), 0, -30, Hand::Minute, 0},
        {"by the hub on neither", at(3), 0, 30, Hand::None, 0},
        {"far out on the minute hand", at(3), 0, -80, Hand::Minute, 0},
        {"far out, two marks past the minute hand", at(3), 30, -100, Hand::Minute, 2},
        {"far out on the hour hand", at(3), 80, 0, Hand::Hour, 0},
        {"far out on neither", at(3), 0, 80, Hand::None, 0},
        {"far out two marks before the minute hand, across 12", at(3), -20, -100, Hand::Minute, 58},
        {"by the hub at 12 with the hour hand at 11", at(11, 30), 0, -30, Hand::Hour, -11},
        {"by the hub, dx 54 still near", at(3), 54, 54, Hand::Hour, 1},
        {"dy 55 is far: the minute hand first", at(4, 20), 55, 55, Hand::Minute, 2},
    };
    // Only a picked hand's grab is checked; for Hand::None the grab is not compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Pick p = PickHand(TouchedMark(c.dx, c.dy), c.dx, c.dy, c.t);
        EXPECT_EQ(p.hand, c.hand);
        if (c.hand != Hand::None) {
            EXPECT_EQ(p.grab, c.grab);
        }
    }
}

// Each case gives the start time, the pick, the finger's mark and the time expected.
TEST(HomeHandsTest, DraggingAHandMovesTheTimeTheShortWayRound) {
    const struct {
        const char* what;
        int32_t t;
        Pick pick;
        int mark;
        int32_t to;
    } cases[] = {
        {"minute hand forwards", at(3), {Hand::Minute, 0}, 10, at(3, 10)},
        {"minute hand backwards over 12", at(3), {Hand::Minute, 0}, 50, at(2, 50)},
        {"the finger's distance kept", at(3), {Hand::Minute, 2}, 12, at(3, 10)},
        {"grabbed a mark behind across 12", at(3), {Hand::Minute, 59}, 0, at(3, 1)},
        {"half a turn goes forwards", at(3), {Hand::Minute, 0}, 30, at(3, 30)},
        {"seconds kept", at(3, 0, 500), {Hand::Minute, 0}, 5, at(3, 5, 500)},
        {"minute hand back past midnight", at(0, 5), {Hand::Minute, 0}, 55, at(23, 55)},
        {"hour hand forwards", at(3, 20), {Hand::Hour, 0}, 25, at(5, 20)},
        {"hour hand over 12 into the afternoon", at(11), {Hand::Hour, 0}, 5, at(13)},
        {"hour hand back over 12 into the morning", at(12, 30), {Hand::Hour, 0}, 55, at(11, 30)},
        {"hour hand over 12 past midnight", at(23), {Hand::Hour, 0}, 5, at(1)},
        {"hour hand back past midnight", at(0, 45), {Hand::Hour, 0}, 50, at(22, 45)},
        {"six hours ahead stays ahead", at(0), {Hand::Hour, 0}, 30, at(6)},
        {"the hour grabbed an hour off", at(3), {Hand::Hour, -1}, 15, at(4)},
        {"no hand", at(3), {Hand::None, 0}, 40, at(3)},
    };
    // DragTo is checked with the pick as given, whatever PickHand would have returned for that
    // mark.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DragTo(c.t, c.pick, c.mark), c.to);
    }
}

// The corners are the tip, then the two base points, at the wall clock's centre.
TEST(HomeHandsTest, HandsAreTrianglesFromTheirMarkToTheHub) {
    const Place centre{478, 185};
    const struct {
        Hand hand;
        int mark;
        std::array<Point16, 3> corners;
    } cases[] = {
        {Hand::Hour, 0, {{{478, 130}, {487, 190}, {469, 190}}}},
        {Hand::Minute, 15, {{{569, 185}, {469, 190}, {469, 180}}}},
        {Hand::Second, 30, {{{478, 276}, {476, 175}, {480, 175}}}},
        {Hand::Minute, 45, {{{387, 185}, {487, 180}, {487, 190}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        EXPECT_EQ(HandTriangle(centre, c.hand, c.mark), c.corners);
    }
}

// Both the times and the flags are checked, for each of the four lights.
TEST(HomeLightsTest, TheTimersStartMondayToFridayFromNineToFiveAllOff) {
    const LightTimers timers = FirstTimers();
    for (int n = 1; n <= kLights; ++n) {
        const LightTimer& l = timers[size_t(n - 1)];
        EXPECT_EQ(l.on, at(2 * n + 7)) << n;
        EXPECT_EQ(l.off, at(2 * n + 9)) << n;
        EXPECT_FALSE(l.lightOn);
        EXPECT_FALSE(l.scheduled);
        EXPECT_EQ(l.days, (std::array<bool, 7>{false, true, true, true, true, true, false}));
    }
    // DOS counts Sunday as 0, the timers' days count it as 1.
    EXPECT_EQ(TodayOf(0), 1);
    EXPECT_EQ(TodayOf(6), 7);
}

// The steps run in order over one shared state, so each expectation depends on all the steps
// before it.
TEST(HomeLightsTest, ALightFollowsItsTimerOnlyWhenTheConditionChanges) {
    // Light 1, 9 to 11 on weekdays, through a day's events in order.
    enum Event { Pass, Switch };
    const struct {
        const char* what;
        Event event;
        int32_t t;
        int today;
        bool changed, lightOn;
    } steps[] = {
        {"before nine", Pass, at(8, 59), 2, false, false},
        {"nine: on", Pass, at(9), 2, true, true},
        {"still on", Pass, at(10), 2, false, true},
        {"switched off by hand", Switch, at(10), 2, false, false},
        {"stays off while the period lasts", Pass, at(10, 30), 2, false, false},
        {"Sunday chosen: the condition ends, off", Pass, at(10, 31), 1, true, false},
        {"switched on by hand on Sunday", Switch, at(10, 32), 1, false, true},
        {"Monday again: the condition comes back, on", Pass, at(10, 33), 2, true, true},
        {"switched off by hand", Switch, at(10, 34), 2, false, false},
        {"eleven: the period ends", Pass, at(11), 2, true, false},
        {"switched on after the period", Switch, at(11, 30), 2, false, true},
        {"stays on the rest of the day", Pass, at(18), 2, false, true},
    };
    LightTimers timers = FirstTimers();
    // Only light 1's timer counts here.
    for (int n = 2; n <= kLights; ++n) timers[size_t(n - 1)].days.fill(false);
    // After either event, light 1's scheduled flag must equal the condition at that step, which is
    // what keeps a hand switch in place.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.event == Switch) {
            SwitchLight(timers[0], s.t, s.today);
        } else {
            EXPECT_EQ(FollowSchedules(timers, s.t, s.today), s.changed);
        }
        EXPECT_EQ(timers[0].lightOn, s.lightOn);
        EXPECT_EQ(timers[0].scheduled, ScheduleHolds(timers[0], s.t, s.today));
    }
}

// The loop samples every half hour of a Monday.
TEST(HomeLightsTest, AnOnTimeAfterTheOffTimeNeverHolds) {
    LightTimer l = FirstTimers()[0];
    l.on = at(20);
    l.off = at(6);
    for (int32_t t = 0; t < kDay; t += kHour / 2) EXPECT_FALSE(ScheduleHolds(l, t, 2)) << t;
    // Four copies all stay unscheduled, so the pass at 22:00 reports no change.
    LightTimers timers{l, l, l, l};
    EXPECT_FALSE(FollowSchedules(timers, at(22), 2));
    // The edges: on at the on time, off at the off time; only on its days.
    const LightTimer first = FirstTimers()[0];
    // One tick before nine is outside; the on time itself is inside.
    EXPECT_FALSE(ScheduleHolds(first, at(9) - 1, 2));
    EXPECT_TRUE(ScheduleHolds(first, at(9), 2));
    // Day 6 is Friday, still on the timer; day 7 (Saturday) at 10:00 is not.
    EXPECT_TRUE(ScheduleHolds(first, at(11) - 1, 6));
    EXPECT_FALSE(ScheduleHolds(first, at(11), 2));
    EXPECT_FALSE(ScheduleHolds(first, at(10), 7));
}

}  // namespace
}  // namespace vt::vtshow::home
