// The calibration of one video mode: the mode screen, the three targets and
// the range derived from the raw touches, and how the driver is left when
// the run ends (FinishRun) or is abandoned (AbortRun).
#pragma once

#include <cstdint>
#include <optional>

#include "calib/mode_catalogue.h"
#include "calib/run_context.h"

namespace vt::vtalign {

// ZHigh for a controller model: 255 for those that report pressure in a
// byte, 15 for the others.
int16_t ZMaxFor(uint16_t modelCode);

// A mode's coordinate frame and its three target positions: pixels from 0
// in a pixel mode, cells from 1 in a character mode.
struct TargetFrame {
    bool pixels = false;
    int X0 = 0, Y0 = 0, Xmax = 0, Ymax = 0;
    int TL = 0, TR = 0, TT = 0, TB = 0;
};
TargetFrame FrameFor(const ModeRecord& entry);

struct RawPoint {
    int16_t x = 0, y = 0;
};

struct CalibrationResult {
    Range range;
    bool swap = false;
};

// The range from the raw touches on target 1 (TL, TT), target 2 (TR, TB)
// and target 3 (TR, TT); nullopt when the frame's targets coincide (the
// division by zero of a mode of fewer than 8 columns or rows).
std::optional<CalibrationResult> ComputeRange(const TargetFrame& frame, RawPoint p1, RawPoint p2, RawPoint p3,
                                              int16_t zMax);

// Run-time error of a calibration that divides by zero.
constexpr int kRunDivisionByZero = 200;

// Shows the current entry's mode and calibrates it on request.
void ModeScreen(RunContext& run);
// The three-target procedure in the mode on the screen.
void CalibrateMode(RunContext& run);
// Programs the driver with the last range, runs the saving dialogues and
// gives the driver back its mode word and translation range.
void FinishRun(RunContext& run);
// "Screen NOT calibrated." and exit code 1, the driver restored unchanged.
[[noreturn]] void AbortRun(RunContext& run);
void RestoreDriver(RunContext& run);
// Back to the text mode found at start, attribute 07h.
void ReturnToTextMode(RunContext& run);
// The refusal beep: 900 Hz for 20 ms.
void Beep(RunContext& run);

}  // namespace vt::vtalign
