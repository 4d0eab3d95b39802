// The process plant's rules: which alarm a scan shows and how standing
// alarms take turns, the drift of temperature and pressure, the settings'
// limits, the interval kept in whole 0.2-tick steps, the START/STOP
// countdown, the gauge's needle and the product's fill and drain.
#include "demo/sections/process/process_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt::vtshow::process {
namespace {

// Builds a default plant (burner 3, temperature 16, pressure 45, valve 35, tank 10, speed 4,
// interval 7 steps, running) and applies one change to it, so each table row states only what
// differs; the rows pass captureless lambdas, which convert to this function pointer.
Plant with(void (*change)(Plant&)) {
    Plant p;
    change(p);
    return p;
}

// Each quantity is tried on both sides of each of its boundaries, so a shifted comparison (<
// against <=) fails exactly one row.
TEST(ProcessAlarms, EachCheckAtItsLimits) {
    struct Case {
        const char* what;
        Plant plant;
        int check, alarm;
    };
    // The bottle rows set the tank to 50 because check 4 raises nothing on an empty tank; at the
    // default speed 4 the bottles are low, 5 and 6 are in range, 7 overflows.
    const Case cases[] = {
        {"temperature 12 is low", with([](Plant& p) { p.temperature = 12; }), 1, kTemperatureLow},
        {"temperature 13 is fine", with([](Plant& p) { p.temperature = 13; }), 1, kNoAlarm},
        {"temperature 27 is fine", with([](Plant& p) { p.temperature = 27; }), 1, kNoAlarm},
        {"temperature 28 is high", with([](Plant& p) { p.temperature = 28; }), 1, kTemperatureHigh},
        {"pressure 42 is low", with([](Plant& p) { p.pressure = 42; }), 2, kPressureLow},
        {"pressure 43 is fine", with([](Plant& p) { p.pressure = 43; }), 2, kNoAlarm},
        {"pressure 68 is fine", with([](Plant& p) { p.pressure = 68; }), 2, kNoAlarm},
        {"pressure 69 is high", with([](Plant& p) { p.pressure = 69; }), 2, kPressureHigh},
        {"an empty tank", with([](Plant& p) { p.tank = 0; }), 3, kTankEmpty},
        {"a tank just above empty is low", with([](Plant& p) { p.tank = 0.01; }), 3, kTankLow},
        {"a tank under 19 is low", with([](Plant& p) { p.tank = 18.99; }), 3, kTankLow},
        {"a tank at 19 is fine", with([](Plant& p) { p.tank = 19; }), 3, kNoAlarm},
        {"speed 4 fills bottles low", with([](Plant& p) { p.tank = 50; }), 4, kBottlesLow},
        {"speed 5 is fine", with([](Plant& p) { p.tank = 50, p.speed = 5; }), 4, kNoAlarm},
        {"speed 6 is fine", with([](Plant& p) { p.tank = 50, p.speed = 6; }), 4, kNoAlarm},
        {"speed 7 overflows", with([](Plant& p) { p.tank = 50, p.speed = 7; }), 4, kBottleOverflow},
        {"speed 0 fills nothing: low", with([](Plant& p) { p.tank = 50, p.speed = 0; }), 4, kBottlesLow},
        {"no bottles while stopped", with([](Plant& p) { p.tank = 50, p.running = false; }), 4, kNoAlarm},
        {"no bottles without product", with([](Plant& p) { p.tank = 0; }), 4, kNoAlarm},
    };
    // The case's description is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases) EXPECT_EQ(alarmCheck(c.plant, c.check), c.alarm) << c.what;
}

// A scan runs checks 1 to 4 cyclically from the one after `lastCheck`, so the table gives the
// alarms shown by successive scans of an unchanged plant.
TEST(ProcessAlarms, ScansTakeTurnsAmongStandingAlarms) {
    struct Case {
        const char* what;
        Plant plant;
        int lastCheck;
        std::vector<int> shown;  // successive scans
    };
    // Default plant from lastCheck 4: check 1 (16) and check 2 (45) pass, check 3 finds tank 10
    // low and stops there; the next scan starts at 4 (speed 4, low), the one after wraps through 1
    // and 2 back to 3.
    const Case cases[] = {
        {"the start: the tank low, the bottles low", Plant{}, 4, {kTankLow, kBottlesLow, kTankLow}},
        {"nothing stands", with([](Plant& p) { p.tank = 50, p.speed = 5; }), 2, {kNoAlarm, kNoAlarm}},
        {"burner off, pressure low, tank low, bottles low: each in turn",
         with([](Plant& p) { p.temperature = 1, p.pressure = 10; }),
         4,
         {kTemperatureLow, kPressureLow, kTankLow, kBottlesLow, kTemperatureLow}},
        {"starting after the check shown last",
         with([](Plant& p) { p.temperature = 1, p.pressure = 10; }),
         2,
         {kTankLow, kBottlesLow, kTemperatureLow, kPressureLow}},
        {"an empty tank of a running machine raises no bottle alarm",
         with([](Plant& p) { p.tank = 0, p.pressure = 80; }),
         4,
         {kPressureHigh, kTankEmpty, kPressureHigh}},
    };
    for (const Case& c : cases) {
        // A copy, since the case is const; alarmScan moves it on, so each scan in the row starts
        // after the previous one's alarm.
        int last = c.lastCheck;
        std::vector<int> shown;
        for (size_t i = 0; i < c.shown.size(); ++i) shown.push_back(alarmScan(c.plant, last));
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

// Temperature 16 already equals its target 16, so only the gauge changes: six one-unit steps from
// 45 to 39, then none.
TEST(ProcessSimulation, TemperatureAndPressureDriftOneUnitAStep) {
    // The initial pressure 45 drifts to 45 + trunc((10 - 49) / 6.125) = 39.
    Plant p;
    EXPECT_EQ(pressureTarget(p), 39);
    std::vector<int> pressures;
    for (int i = 0; i < 8; ++i) {
        const SimulationChanges changed = simulationStep(p);
        EXPECT_FALSE(changed.thermometer);
        EXPECT_EQ(changed.gauge, i < 6) << "step " << i;
        pressures.push_back(p.pressure);
    }
    EXPECT_EQ(pressures, (std::vector<int>{44, 43, 42, 41, 40, 39, 39, 39}));

    // The burner at 0: the temperature falls to 1 and stays; the pressure
    // base 0 pulls the pressure to its floor of 10.
    Plant cold;
    // Three steps take the burner from 3 to 0; the fourth finds the limit and moves nothing.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(burnerDown(cold), StepResult::Changed);
    EXPECT_EQ(burnerDown(cold), StepResult::AtLimit);
    EXPECT_EQ(cold.temperatureTarget, 0);
    EXPECT_EQ(cold.pressureBase, 0);
    // The pressure target is 0 - 6 + 0 = -6 and the temperature target 0, both under their floors;
    // 60 steps cover the 35 units from 45 to 10 and the 15 from 16 to 1.
    for (int i = 0; i < 60; ++i) simulationStep(cold);
    EXPECT_EQ(cold.temperature, 1);
    EXPECT_EQ(cold.pressure, 10);

    // Burner 6, valve shut and a full tank: hot and at the ceiling of 90.
    Plant hot;
    hot.tank = 98;
    while (burnerUp(hot) == StepResult::Changed) {
    }
    while (valveClose(hot) == StepResult::Changed) {
    }
    EXPECT_EQ(hot.burner, 6);
    EXPECT_EQ(hot.valve, -1);
    // Base 13 x 6 = 78, tank term (98 - 49) / 6.125 = 8, valve term 35 - (-1) = 36: a target of
    // 122, which the pressure can only approach up to its ceiling of 90.
    EXPECT_EQ(pressureTarget(hot), 78 + 8 + 36);
    for (int i = 0; i < 100; ++i) simulationStep(hot);
    // The temperature target 6 x 6 = 36 lies under the maximum 37, so it is reached exactly.
    EXPECT_EQ(hot.temperature, 36);
    EXPECT_EQ(hot.pressure, 90);
}

TEST(ProcessSimulation, SettingsStopAtTheirLimits) {
    struct Case {
        const char* what;
        StepResult (*step)(Plant&);
        // A pointer to member lets one loop read whichever field the row's step moves.
        int Plant::*value;
        int first, last, steps;  // the value before, after the steps that move it, and their number
    };
    const Case cases[] = {
        {"burner up", burnerUp, &Plant::burner, 3, 6, 3},
        {"burner down", burnerDown, &Plant::burner, 3, 0, 3},
        {"valve closing in 4s to -1", valveClose, &Plant::valve, 35, -1, 9},
        {"valve opening in 4s to 71", valveOpen, &Plant::valve, 35, 71, 9},
        {"speed up", speedUp, &Plant::speed, 4, 10, 6},
        {"speed down", speedDown, &Plant::speed, 4, 0, 4},
        {"faster to 0.2 ticks", faster, &Plant::intervalSteps, 7, 1, 6},
        {"slower to 2.8 ticks", slower, &Plant::intervalSteps, 7, 14, 7},
    };
    for (const Case& c : cases) {
        Plant p;
        EXPECT_EQ(p.*c.value, c.first) << c.what;
        int moved = 0;
        while (c.step(p) == StepResult::Changed) ++moved;
        EXPECT_EQ(moved, c.steps) << c.what;
        EXPECT_EQ(p.*c.value, c.last) << c.what;
        // Once at its limit a step keeps reporting AtLimit, which is what leaves the section's
        // button disabled.
        EXPECT_EQ(c.step(p), StepResult::AtLimit) << c.what << ", again";
    }
}

// conveyorDue compares ticks x 5 against the step count in whole numbers: 5 steps after 1 tick
// gives 5 > 5, false; after 2 ticks 10 > 5, true; 14 steps need 3 ticks (15 > 14).
TEST(ProcessSimulation, IntervalInWholeStepsPacesTheConveyorAndTheHum) {
    struct Case {
        int steps;
        uint32_t ticks;
        bool due;
        int hum;
    };
    // More than the interval must have passed: 0.2 needs 1 tick, 1.0 needs
    // 2, 2.8 needs 3. The hum is 22 - trunc(5 x interval).
    const Case cases[] = {
        {1, 0, false, 21}, {1, 1, true, 21},   {4, 1, true, 18},   {5, 1, false, 17}, {5, 2, true, 17},
        {7, 1, false, 15}, {7, 2, true, 15},   {14, 2, false, 8},  {14, 3, true, 8},
    };
    for (const Case& c : cases) {
        Plant p;
        p.intervalSteps = c.steps;
        EXPECT_EQ(conveyorDue(p, c.ticks), c.due) << c.steps << " steps after " << c.ticks << " ticks";
        EXPECT_EQ(humNote(p), c.hum) << c.steps << " steps";
    }
    // Down to 0.2 and back up: the same 1.4 ticks, never a step past 0.2.
    Plant p;
    while (faster(p) == StepResult::Changed) {
    }
    EXPECT_DOUBLE_EQ(interval(p), 0.2);
    for (int i = 0; i < 6; ++i) slower(p);
    EXPECT_EQ(p.intervalSteps, 7);
    EXPECT_DOUBLE_EQ(interval(p), 1.4);
}

// Unmeasured reports add 2.0, measured ones z / 3 (15 gives 5, 1 gives a third); fill caps only at
// 98, so 96.5 and 97.9 both end at 98.
TEST(ProcessSimulation, FillAndDrain) {
    struct FillCase {
        double tank;
        bool measured;
        int z;
        double after;
    };
    const FillCase fills[] = {
        {10, false, 0, 12}, {10, true, 15, 15}, {10, true, 1, 10 + 1 / 3.0}, {96.5, false, 0, 98}, {97.9, true, 15, 98},
    };
    for (const FillCase& c : fills) {
        Plant p;
        p.tank = c.tank;
        fill(p, c.measured, c.z);
        EXPECT_DOUBLE_EQ(p.tank, c.after) << c.tank << " measured " << c.measured << " z " << c.z;
    }

    struct DrainCase {
        int speed;
        double tank, after;
        bool empty;
    };
    // A bottle draws 0.01 x (speed + 0.1): 0.041 at speed 4, 0.101 at 10. Speed 0 draws nothing
    // and reports no emptying even on an empty tank; 0.05 less 0.101 clamps to 0 and reports
    // empty, as does an already empty tank at speed 1.
    const DrainCase drains[] = {
        {4, 10, 10 - 0.041, false}, {10, 10, 10 - 0.101, false}, {0, 10, 10, false},
        {10, 0.05, 0, true},        {1, 0, 0, true},             {0, 0, 0, false},
    };
    for (const DrainCase& c : drains) {
        Plant p;
        p.speed = c.speed;
        p.tank = c.tank;
        EXPECT_EQ(drain(p), c.empty) << "speed " << c.speed << " tank " << c.tank;
        // The draw is floating point, so the level is compared within a tolerance.
        EXPECT_NEAR(p.tank, c.after, 1e-12) << "speed " << c.speed << " tank " << c.tank;
    }
}

TEST(ProcessDisplays, CountdownNeedleAndFlame) {
    struct Countdown {
        uint32_t ticks;
        int digit;
        bool complete;
    };
    // (91 - t + 16) / 18 in whole numbers: t 0 gives 107 / 18 = 5, t 17 gives 90 / 18 = 5, t 18
    // gives 4, t 90 and 91 give 0; only from 92 ticks, more than 91, is the hold complete.
    const Countdown countdowns[] = {{0, 5, false},  {17, 5, false}, {18, 4, false}, {35, 4, false}, {36, 3, false},
                                    {72, 1, false}, {89, 1, false}, {90, 0, false}, {91, 0, false}, {92, 0, true}};
    for (const Countdown& c : countdowns) {
        EXPECT_EQ(holdComplete(c.ticks), c.complete) << c.ticks;
        // The digit is read only while the hold is still incomplete, as the section does.
        if (!c.complete) {
            EXPECT_EQ(countdownDigit(c.ticks), c.digit) << c.ticks;
        }
    }

    struct NeedleCase {
        int pressure;
        Needle needle;
    };
    // With the centre at (81, 26), pressures 10 and 90 give needles mirrored about x = 81.
    const NeedleCase needles[] = {
        {50, {81, 12, 81, 29}},  // straight up (6.283 falls short of 2 pi: 14.99... truncates to 14)
        {45, {77, 12, 82, 29}},
        {39, {72, 15, 84, 29}},  // a little further to the left
        {10, {73, 38, 83, 23}},  // the lower left
        {90, {89, 38, 79, 23}},  // the lower right
    };
    for (const NeedleCase& c : needles) EXPECT_EQ(needleFor(c.pressure, 81, 26), c.needle) << c.pressure;

    // Burner 0 shows image 45; the flames take 27 to 44, six burner settings times three flicker
    // variants.
    EXPECT_EQ(flameImage(0, 2), 45);
    EXPECT_EQ(flameImage(1, 0), 27);
    EXPECT_EQ(flameImage(3, 1), 35);
    EXPECT_EQ(flameImage(6, 2), 44);
}

}  // namespace
}  // namespace vt::vtshow::process
