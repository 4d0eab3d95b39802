// The coordinate display's own conversion of untranslated points into text
// cells: the calibration range's ends are the centres of the first and last
// cells, a point rounds to the nearer cell, points beyond an end count as
// that end, an axis may run either way, the X/Y exchange comes first, and an
// axis whose ends are equal puts every point on cell 1.
#include "demo/sections/output/output_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vt::vtshow {
namespace {

using Cell = TextCellConversion::Cell;

// The kit's default sensor: X grows to the right, Y grows upwards.
constexpr Range kSensor{705, 3641, 3412, 841, 1, 255};

std::string show(const Cell& c) { return std::to_string(c.column) + "," + std::to_string(c.row); }

// The raw value `fraction` of a cell away from the centre of `cell` (1-based)
// on an axis of `cells` cells from `low` to `high`.
int16_t rawAt(int16_t low, int16_t high, int cells, int cell, double fraction) {
    const double step = double(high - low) / (cells - 1);
    return int16_t(std::lround(low + (cell - 1 + fraction) * step));
}

TEST(TextCellConversion, EveryCellTakesThePointsWithinHalfACellOfItsCentre) {
    struct Case {
        const char* what;
        Range range;
        bool swapped;
    };
    const Case cases[] = {
        {"both axes growing", {705, 3641, 841, 3412, 1, 255}, false},
        {"Y inverted, as the default sensor", kSensor, false},
        {"both axes inverted", {3641, 705, 3412, 841, 1, 255}, false},
        {"X and Y exchanged by the driver", kSensor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextCellConversion conversion(c.range);
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                for (double fraction : {-0.4, 0.0, 0.4}) {
                    int16_t x = rawAt(c.range.XLow, c.range.XHigh, 80, column, fraction);
                    int16_t y = rawAt(c.range.YLow, c.range.YHigh, 25, row, fraction);
                    // An exchanging driver sees the sensor's Y where X belongs.
                    if (c.swapped) std::swap(x, y);
                    const Cell got = conversion.toCell(x, y, c.swapped);
                    ASSERT_EQ(got, (Cell{column, row}))
                        << "raw " << x << "," << y << " went to " << show(got) << ", fraction " << fraction;
                }
            }
        }
    }
}

TEST(TextCellConversion, EndsRoundingAndEqualEnds) {
    struct Case {
        const char* what;
        Range range;
        int16_t x, y;
        Cell expected;
    };
    const Case cases[] = {
        {"beyond both low ends", kSensor, 100, 4000, {1, 1}},
        {"beyond both high ends", kSensor, 4000, 100, {80, 25}},
        {"beyond the ends of inverted axes", {3641, 705, 841, 3412, 1, 255}, 4000, 100, {1, 1}},
        // Column 2 starts 37.2 units right of XLow; half a column (18) is
        // added first.
        {"just short of half a column before column 2", kSensor, 724, 3412, {1, 1}},
        {"half a column before column 2", kSensor, 725, 3412, {2, 1}},
        {"X ends equal", {2000, 2000, 3412, 841, 1, 255}, 3641, 841, {1, 25}},
        {"Y ends equal", {705, 3641, 1500, 1500, 1, 255}, 3641, 3412, {80, 1}},
        {"both ends equal", {2000, 2000, 1500, 1500, 1, 255}, -32768, 32767, {1, 1}},
        {"the widest range", {-32768, 32767, 32767, -32768, 1, 255}, 32767, 32767, {80, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(show(TextCellConversion(c.range).toCell(c.x, c.y, false)), show(c.expected));
    }
}

}  // namespace
}  // namespace vt::vtshow
