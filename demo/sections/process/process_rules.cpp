/*
 * Applies the process-control plant's rules to a Plant. The button steps move the burner, valve,
 * speed and interval, and report AtLimit instead of moving past a limit. Each simulation step
 * moves temperature and pressure one unit toward their targets. The tank drains with the speed and
 * fills from the pressure. alarmScan rotates through four checks, and needleFor gives the gauge
 * needle's end points.
 */
#include "demo/sections/process/process_rules.h"

#include <algorithm>
#include <cmath>

namespace vt::vtshow::process {

namespace {

// One unit from `value` towards `target`, kept within low..high.
int towards(int value, int target, int low, int high) {
    if (value < target) ++value;
    else if (value > target) --value;
    // The clamp is applied after the step, so a target outside the range stops the value at the
    // range's edge.
    return std::clamp(value, low, high);
}

void burnerChanged(Plant& p) {
    // Burner 3 gives a temperature target of 18 and a pressure base of 39.
    p.temperatureTarget = 6 * p.burner;
    p.pressureBase = 13 * p.burner;
}

}  // namespace

StepResult burnerUp(Plant& p) {
    const bool moved = p.burner < kBurnerMax;
    if (moved) ++p.burner;
    // The targets are recomputed even at a limit, so they always match the burner.
    burnerChanged(p);
    return moved ? StepResult::Changed : StepResult::AtLimit;
}

StepResult burnerDown(Plant& p) {
    const bool moved = p.burner > 0;
    if (moved) --p.burner;
    burnerChanged(p);
    return moved ? StepResult::Changed : StepResult::AtLimit;
}

StepResult valveClose(Plant& p) {
    if (p.valve <= 0) return StepResult::AtLimit;
    p.valve -= kValveStep;
    return StepResult::Changed;
}

StepResult valveOpen(Plant& p) {
    if (p.valve >= kValveOpenLimit) return StepResult::AtLimit;
    p.valve += kValveStep;
    return StepResult::Changed;
}

StepResult speedUp(Plant& p) {
    if (p.speed >= kSpeedMax) return StepResult::AtLimit;
    ++p.speed;
    return StepResult::Changed;
}

StepResult speedDown(Plant& p) {
    if (p.speed <= 0) return StepResult::AtLimit;
    --p.speed;
    return StepResult::Changed;
}

StepResult faster(Plant& p) {
    if (p.intervalSteps <= kIntervalStepsMin) return StepResult::AtLimit;
    --p.intervalSteps;
    return StepResult::Changed;
}

StepResult slower(Plant& p) {
    if (p.intervalSteps >= kIntervalStepsMax) return StepResult::AtLimit;
    ++p.intervalSteps;
    return StepResult::Changed;
}

int pressureTarget(const Plant& p) {
    // The tank's term is truncated toward zero. With base 39, tank 98 and valve 35, the tank adds
    // 8 and the valve adds 0, giving 47.
    return p.pressureBase + int(std::trunc((p.tank - 49) / 6.125)) + (35 - p.valve);
}

SimulationChanges simulationStep(Plant& p) {
    SimulationChanges changes;
    if (p.temperature != p.temperatureTarget) {
        p.temperature = towards(p.temperature, p.temperatureTarget, kTemperatureMin, kTemperatureMax);
        changes.thermometer = true;
    }
    const int target = pressureTarget(p);
    if (p.pressure != target) {
        p.pressure = towards(p.pressure, target, kPressureMin, kPressureMax);
        changes.gauge = true;
    }
    return changes;
}

bool drain(Plant& p) {
    if (p.speed <= 0) return false;
    // The drain per call grows with the speed: speed 5 drains 0.051 and speed 10 drains 0.101.
    p.tank -= 0.1 / (10 / (p.speed + 0.1));
    if (p.tank > 0) return false;
    // The level is clamped at 0, and true is returned only on the call that empties the tank.
    p.tank = 0;
    return true;
}

void fill(Plant& p, bool pressureMeasured, int z) {
    // A measured pressure z adds z/3, otherwise 2 is added, and the level is capped at kTankFull.
    p.tank = std::min(p.tank + (pressureMeasured ? z / 3.0 : 2.0), kTankFull);
}

int alarmCheck(const Plant& p, int check) {
    switch (check) {
        case 1:
            if (p.temperature <= 12) return kTemperatureLow;
            if (p.temperature >= 28) return kTemperatureHigh;
            return kNoAlarm;
        case 2:
            if (p.pressure <= 42) return kPressureLow;
            if (p.pressure >= 69) return kPressureHigh;
            return kNoAlarm;
        case 3:
            // An empty tank is its own alarm; "Tank low" is for a level
            // above 0 and below 19.
            if (p.tank <= 0) return kTankEmpty;
            if (p.tank < 19) return kTankLow;
            return kNoAlarm;
        case 4:
            // The bottle alarms apply only while the conveyor runs with product in the tank.
            if (p.tank <= 0 || !p.running) return kNoAlarm;
            if (p.speed <= 4) return kBottlesLow;
            if (p.speed >= 7) return kBottleOverflow;
            return kNoAlarm;
        default: return kNoAlarm;
    }
}

int alarmScan(const Plant& p, int& lastCheck) {
    for (int i = 1; i <= 4; ++i) {
        // The scan starts with the check after lastCheck: with lastCheck 2 it tries 3, 4, 1 and
        // then 2; with 0 it tries 1 to 4.
        const int check = (lastCheck + i - 1) % 4 + 1;
        if (const int alarm = alarmCheck(p, check); alarm != kNoAlarm) {
            // Remembering the check that fired lets the next scan start past it, so one alarm that
            // stays on cannot hide the others.
            lastCheck = check;
            return alarm;
        }
    }
    return kNoAlarm;
}

Needle needleFor(int pressure, int centreX, int centreY) {
    // 6.283 is about a full turn, so pressure 100 gives angle 0 and pressure 75 gives about a
    // quarter turn. At 75 the tip lands 15 to the right of the centre.
    const double a = (100 - pressure) * 6.283 / 100;
    // The tip lies 15 pixels from the centre; the tail lies on the opposite side, 5 pixels across
    // and 4 down.
    return {centreX + int(std::trunc(15 * std::sin(a))), centreY + int(std::trunc(15 * std::cos(a))),
            centreX + int(std::trunc(-5 * std::sin(a))), centreY + int(std::trunc(-4 * std::cos(a)))};
}

}  // namespace vt::vtshow::process
