// The process-control section's plant as numbers: the simulation of a
// pasteurization and bottling line (burner, temperature, pressure, relief
// valve, product tank, filling speed, conveyor interval), the alarm line's
// choice among the standing alarms, the START/STOP countdown, the gauge's
// needle and the flame's image. Nothing here draws or reads the driver; the
// section (process_section.cpp) turns these rules into pictures and sounds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vt::vtshow::process {

// The plant's limits.
inline constexpr int kBurnerMax = 6;
inline constexpr int kTemperatureMin = 1, kTemperatureMax = 37;
inline constexpr int kPressureMin = 10, kPressureMax = 90;
inline constexpr int kValveStep = 4, kValveOpenLimit = 70;
inline constexpr int kSpeedMax = 10;
inline constexpr double kTankFull = 98.0, kTankFillStop = 97.0;
// The conveyor's interval is kept as a whole number of 0.2-tick steps
// (1 to 14: 0.2 to 2.8 ticks), so that stepping it by 0.2 never drifts.
inline constexpr int kIntervalStepsMin = 1, kIntervalStepsMax = 14;

struct Plant {
    int burner = 3;
    int temperature = 16;        // height of the thermometer's column, pixels
    int temperatureTarget = 16;  // 6 x burner once the burner has been changed
    int pressure = 45;
    int pressureBase = 45;       // 13 x burner once the burner has been changed
    int valve = 35;              // relief valve opening, -1 to 71 in steps of 4
    double tank = 10.0;          // product level, 0 to 98
    int speed = 4;               // filling amount per bottle, 0 to 10
    int intervalSteps = 7;       // ticks between conveyor steps, in 0.2-tick steps
    bool running = true;         // the bottling machine runs

    bool operator==(const Plant&) const = default;
};

// Clock ticks between conveyor steps.
inline double interval(const Plant& p) { return p.intervalSteps * 0.2; }
// True when `elapsedTicks` since the last conveyor step is more than the
// interval.
inline bool conveyorDue(const Plant& p, uint32_t elapsedTicks) { return elapsedTicks * 5 > uint32_t(p.intervalSteps); }
// The machine's hum: 22 - trunc(5 x interval).
inline int humNote(const Plant& p) { return 22 - p.intervalSteps; }

// One step of a setting (a button's press or one of its repeats).
enum class StepResult {
    Changed,  // the value moved by one step
    AtLimit,  // the value was at its limit: nothing moved, the button goes disabled
};
StepResult burnerUp(Plant& p);
StepResult burnerDown(Plant& p);
StepResult valveClose(Plant& p);  // valve - 4: the pressure rises
StepResult valveOpen(Plant& p);   // valve + 4
StepResult speedUp(Plant& p);
StepResult speedDown(Plant& p);
StepResult faster(Plant& p);      // interval - 0.2
StepResult slower(Plant& p);      // interval + 0.2

// The pressure the plant drifts to: base + trunc((tank - 49) / 6.125) +
// (35 - valve).
int pressureTarget(const Plant& p);

// The simulation step (every few ticks): temperature and pressure one unit
// towards their targets within their limits. Which displays changed.
struct SimulationChanges {
    bool thermometer = false, gauge = false;
};
SimulationChanges simulationStep(Plant& p);

// Product drawn off by one filled bottle: 0.1 / (10 / (speed + 0.1)); true
// when the tank ran empty (it is then exactly 0).
bool drain(Plant& p);

// Product added by one report on the held fill button: z / 3 when the
// controller measures pressure, else 2.0; at most 98.
void fill(Plant& p, bool pressureMeasured, int z);

// ---- The alarm line ---------------------------------------------------------
enum Alarm : int {
    kNoAlarm = 0,
    kTemperatureLow,
    kTemperatureHigh,
    kPressureLow,
    kPressureHigh,
    kTankEmpty,
    kTankLow,
    kBottlesLow,
    kBottleOverflow,
};
inline constexpr std::array<std::string_view, 9> kAlarmTexts{
    "- NONE -",     "Temperature low", "Temperature high", "Pressure low",   "Pressure high",
    "Tank empty",   "Tank low",        "Bottles low",      "Bottle overflow",
};

// The four checks (1 temperature, 2 pressure, 3 tank, 4 bottles) and what
// one finds: kNoAlarm when its quantity is in range.
int alarmCheck(const Plant& p, int check);
// One scan: the checks in rotation starting after `lastCheck` until one
// raises an alarm (`lastCheck` := that check) or all four have run
// (`lastCheck` unchanged, kNoAlarm). Standing alarms are so shown in turn,
// one per scan.
int alarmScan(const Plant& p, int& lastCheck);

// ---- START and STOP ----------------------------------------------------------
// A hold completes after more than this many ticks.
inline constexpr uint32_t kHoldTicks = 91;
inline bool holdComplete(uint32_t elapsedTicks) { return elapsedTicks > kHoldTicks; }
// The digit counting down a hold: 5 at its start, 0 at its end.
inline int countdownDigit(uint32_t elapsedTicks) { return int((kHoldTicks - elapsedTicks + 16) / 18); }

// ---- Displays -----------------------------------------------------------------
// The gauge's needle for a pressure: from the tip to the tail around the
// centre; 50 points straight up, low pressures to the lower left.
struct Needle {
    int x1, y1, x2, y2;
    bool operator==(const Needle&) const = default;
};
Needle needleFor(int pressure, int centreX, int centreY);

// The flame's image for a burner setting and a flicker variant (0-2): 45
// without flame, else burner + 26 + 6 x variant.
inline int flameImage(int burner, int variant) { return burner == 0 ? 45 : burner + 26 + 6 * variant; }

}  // namespace vt::vtshow::process
