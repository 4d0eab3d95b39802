/*
 * Tests the scheduler through timers and one-shot events: each test arms, advances the clock and
 * checks which callbacks ran at which instants, pinning down moving, cancelling, tie order,
 * clamping of past instants, re-arming or destroying from a callback, and observers.
 */
#include "platform/machine/clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vt {
namespace {

TEST(Timer, ArmingAgainMovesItAndItRunsOnce) {
    Scheduler clock;
    std::vector<Nanos> ran;
    Timer t(clock, [&] { ran.push_back(clock.now()); });
    t.arm(100);
    t.arm(50);  // earlier
    EXPECT_TRUE(t.armed());
    EXPECT_EQ(t.when(), 50u);
    clock.advanceTo(1000);
    EXPECT_EQ(ran, std::vector<Nanos>{50});
    EXPECT_FALSE(t.armed());

    t.arm(1500);
    // The clock stands at 1000 after the first advance, so this replaces the arming at 1500.
    t.armAfter(900);  // later: 1900
    clock.advanceTo(1600);
    EXPECT_EQ(ran.size(), 1u) << "the earlier arming is gone";
    clock.advanceTo(5000);
    EXPECT_EQ(ran, (std::vector<Nanos>{50, 1900}));
}

TEST(Timer, CancelledOrDestroyedItNeverRuns) {
    Scheduler clock;
    int ran = 0;
    Timer kept(clock, [&] { ++ran; });
    kept.arm(10);
    kept.cancel();
    EXPECT_FALSE(kept.armed());
    {
        Timer gone(clock, [&] { ran += 100; });
        gone.arm(20);
        EXPECT_EQ(clock.nextEventTime(), 20u);
    }
    EXPECT_EQ(clock.nextEventTime(), UINT64_MAX) << "nothing is left behind on the clock";
    clock.advanceTo(1000);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(clock.now(), 1000u);
}

TEST(Timer, EventsAtTheSameInstantRunInArmingOrder) {
    Scheduler clock;
    std::string order;
    Timer a(clock, [&] { order += 'a'; });
    Timer b(clock, [&] { order += 'b'; });
    Timer c(clock, [&] { order += 'c'; });
    // Order numbers: b 0, a 1, the one-shot 2, c 3, and b re-armed 4, so instant 10 runs a, 1, c,
    // b.
    b.arm(10);
    a.arm(10);
    clock.at(10, [&] { order += '1'; });
    c.arm(10);
    b.arm(10);  // armed again: now the last
    clock.advanceTo(10);
    EXPECT_EQ(order, "a1cb");
}

TEST(Timer, ACallbackSeesItselfDisarmedAndMayArmAgain) {
    Scheduler clock;
    std::vector<Nanos> ticks;
    std::unique_ptr<Timer> t;
    t = std::make_unique<Timer>(clock, [&] {
        EXPECT_FALSE(t->armed());
        ticks.push_back(clock.now());
        if (ticks.size() < 3) t->armAfter(7);
    });
    t->arm(5);
    clock.advanceTo(100);
    // Ticks at 5, then 5 + 7 = 12 and 12 + 7 = 19; after three ticks the callback stops re-arming.
    EXPECT_EQ(ticks, (std::vector<Nanos>{5, 12, 19}));
    EXPECT_EQ(clock.now(), 100u);
}

TEST(Timer, ACallbackMayDestroyItsOwnTimer) {
    Scheduler clock;
    int ran = 0;
    std::unique_ptr<Timer> t;
    t = std::make_unique<Timer>(clock, [&] {
        ++ran;
        // Destroys the timer while its callback runs; advanceTo calls a copy of the callback.
        t.reset();
    });
    t->arm(5);
    clock.advanceTo(10);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(t, nullptr);
}

TEST(Timer, AnInstantAlreadyPastRunsOnTheNextDispatchWithoutTurningTheClockBack) {
    Scheduler clock;
    clock.advanceTo(500);
    Nanos ranAt = 0;
    Timer t(clock, [&] { ranAt = clock.now(); });
    t.arm(100);
    // 100 is already past at 500, so the instant is raised to 500.
    EXPECT_EQ(t.when(), 500u);
    clock.advanceTo(500);
    EXPECT_EQ(ranAt, 500u);
}

// Observers run in time order among the device events, but the guest's
// "next event" and the count of device events leave them out.
TEST(Timer, ObserversRunInOrderButAreNoDeviceEvents) {
    Scheduler clock;
    std::vector<std::string> ran;
    Timer device(clock, [&] { ran.push_back("device"); });
    Timer observer(clock, [&] { ran.push_back("observer"); }, EventKind::Observer);
    Timer sameInstant(clock, [&] { ran.push_back("device at 20"); });
    observer.arm(10);
    device.arm(30);
    sameInstant.arm(20);
    EXPECT_EQ(clock.nextEventTime(), 20u);
    EXPECT_EQ(clock.nextObserverTime(), 10u);
    clock.advanceTo(15);
    EXPECT_EQ(ran, std::vector<std::string>{"observer"});
    // The observer at 10 ran but does not count as a device event.
    EXPECT_EQ(clock.deviceEventsRun(), 0u);
    // Order numbers: observer 0, device 1, sameInstant 2, this arming 3, so the device event wins
    // the tie at 20.
    observer.arm(20);  // armed after "device at 20": runs after it
    clock.advanceTo(100);
    EXPECT_EQ(ran, (std::vector<std::string>{"observer", "device at 20", "observer", "device"}));
    EXPECT_EQ(clock.deviceEventsRun(), 2u);
    observer.arm(200);
    observer.cancel();
    EXPECT_EQ(clock.nextObserverTime(), UINT64_MAX);
    // Both device timers have run, leaving the device queue empty.
    EXPECT_EQ(clock.nextEventTime(), UINT64_MAX);
}

}  // namespace
}  // namespace vt
