// The coordinate display (menu value 16): a text screen that shows the X, Y
// and Z values and the untouch flag the driver reports for every touch, with
// buttons that switch four of the driver's mode bits (translation, buffering,
// untouch reports, streaming). The text cursor follows the finger.
#pragma once

#include <cstdint>

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Turns an untranslated point into the text cell it falls in, from the
// calibration range of the text mode: each axis runs from its low end (cell
// 1) to its high end (cell 80 or 25) whichever way round they are, points
// beyond the ends count as the ends, and a point is rounded to the nearer
// cell by adding half a cell first. An axis whose ends are equal has no
// extent to divide, so every point on it lands on cell 1.
class TextCellConversion {
public:
    explicit TextCellConversion(const Range& calibration);

    struct Cell {
        int column, row;
        bool operator==(const Cell&) const = default;
    };
    // `swapped`: the driver exchanges X and Y before translating, so the
    // section does the same to the raw point.
    Cell toCell(int16_t x, int16_t y, bool swapped) const;

private:
    struct Axis {
        Axis(int16_t low, int16_t high, int32_t steps);
        int cell(int32_t value) const;

        int32_t low, span, steps, half, min, max;
    };
    Axis x_, y_;
};

// Runs the section until its Quit button or the idle timeout.
void OutputSection(Framework& fw);

}  // namespace vt::vtshow
