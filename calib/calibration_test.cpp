/*
 * Checks the calibration arithmetic against hand-worked numbers: target frames taken from the mode
 * catalogue, ranges that ComputeRange extrapolates from three raw touches, and the pressure
 * maximum by controller model. A simulated linear sensor, optionally turned by 90 degrees,
 * produces the raw touches. A local linear mapping plays the driver, so a computed range can be
 * checked by mapping sensor readings back onto the screen.
 */
#include "calib/calibration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vt::vtalign {
namespace {

TEST(TargetFrameTest, TargetsOfTheCatalogueModes) {
    struct Case {
        uint16_t mode;
        bool pixels;
        int X0, Xmax, Ymax, TL, TR, TT, TB;
    };
    const ModeCatalogue catalogue;
    // Text modes count cells from 1, with Xmax and Ymax as column and row counts; pixel modes
    // count from 0, with Xmax and Ymax as the last index, so mode 12h spans 640 by 480.
    for (const Case& c : {Case{0x03, false, 1, 80, 25, 10, 70, 4, 21}, Case{0x01, false, 1, 40, 25, 5, 35, 4, 21},
                          Case{0x108, false, 1, 80, 60, 10, 70, 8, 49}, Case{0x12, true, 0, 639, 479, 79, 553, 59, 413},
                          Case{0x10, true, 0, 639, 349, 79, 553, 43, 301}, Case{0x13, true, 0, 319, 199, 39, 273, 34, 168},
                          Case{0x06, true, 0, 639, 199, 79, 553, 34, 168}}) {
        const TargetFrame f = FrameFor(catalogue.entry(catalogue.findMode(c.mode)));
        SCOPED_TRACE(modeHex(c.mode));
        EXPECT_EQ(f.pixels, c.pixels);
        EXPECT_EQ(f.X0, c.X0);
        // One origin serves both axes, so Y0 is checked against the same X0 column.
        EXPECT_EQ(f.Y0, c.X0);
        EXPECT_EQ(f.Xmax, c.Xmax);
        EXPECT_EQ(f.Ymax, c.Ymax);
        EXPECT_EQ(f.TL, c.TL);
        EXPECT_EQ(f.TR, c.TR);
        EXPECT_EQ(f.TT, c.TT);
        EXPECT_EQ(f.TB, c.TB);
    }
}

TEST(ComputeRangeTest, WorkedExampleInMode03) {
    const ModeCatalogue catalogue;
    const TargetFrame f = FrameFor(catalogue.entry(2));
    // X rises 300 over the 60 columns from target 10 to 70, 5 a column, so column 1 extrapolates
    // to 70 - 45 = 25 and column 80 to 370 + 50 = 420; Y falls 255 over rows 4 to 21, 15 a row,
    // giving 385 at row 1 and 25 at row 25.
    auto r = ComputeRange(f, {70, 340}, {370, 85}, {371, 339}, 15);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->swap);
    EXPECT_EQ(r->range, (Range{25, 420, 385, 25, 1, 15}));
}

TEST(ComputeRangeTest, EdgesBelowOneBecomeOneAndEqualTouchesGiveAFlatAxis) {
    const ModeCatalogue catalogue;
    const TargetFrame f = FrameFor(catalogue.entry(2));
    // kx = 600 / 60 = 10: XLow = 50 - 90 = -40, stored as 1.
    auto r = ComputeRange(f, {50, 3000}, {650, 500}, {650, 3001}, 255);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->range.XLow, 1);
    // The rising axis goes on at 10 units a column past column 70 to column 80: 650 + 100 = 750.
    EXPECT_EQ(r->range.XHigh, 750);
    EXPECT_EQ(r->range.ZHigh, 255);
    // A falling axis that runs below zero at its far edge.
    r = ComputeRange(f, {650, 3000}, {50, 500}, {50, 3001}, 15);
    ASSERT_TRUE(r);
    // Falling by 10 a column, column 1 reads 650 + 90 = 740 and column 80 reads 50 - 100 = -50,
    // stored as 1.
    EXPECT_EQ(r->range.XLow, 740);
    EXPECT_EQ(r->range.XHigh, 1);
    // Two targets at the same raw X: the range is that X at both ends.
    r = ComputeRange(f, {300, 3000}, {300, 500}, {310, 3000}, 15);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->range.XLow, 300);
    EXPECT_EQ(r->range.XHigh, 300);
}

TEST(ComputeRangeTest, TargetsThatCoincideCannotBeDividedBy) {
    ModeCatalogue catalogue;
    catalogue.setProprietary(0x54, 7, 25);  // fewer than 8 columns: TL = TR = 0
    // Both X targets at column 0 leave no distance to divide by, so no range comes back.
    EXPECT_FALSE(ComputeRange(FrameFor(catalogue.entry(kProprietaryEntry)), {1, 2}, {3, 4}, {5, 6}, 15));
}

// Raw readings of a linear sensor at the centre of pixel or cell (x, y):
// left, right, top and bottom edge units, optionally turned by 90 degrees.
struct Sensor {
    double left, right, top, bottom;
    bool rotated;
    RawPoint at(const TargetFrame& f, int x, int y) const {
        const double w = f.pixels ? f.Xmax + 1 : f.Xmax, h = f.pixels ? f.Ymax + 1 : f.Ymax;
        // A pixel axis is Xmax + 1 wide and a text axis Xmax wide; cell centres sit half a unit
        // before a 1-based text index and half a unit after a 0-based pixel index.
        const double fx = (f.pixels ? x + 0.5 : x - 0.5) / w, fy = (f.pixels ? y + 0.5 : y - 0.5) / h;
        const double gx = rotated ? fy : fx, gy = rotated ? 1.0 - fx : fy;
        return {int16_t(std::lround(left + (right - left) * gx)), int16_t(std::lround(top + (bottom - top) * gy))};
    }
};

// The driver's view: exchange when swapped, then map the range linearly
// onto the frame.
double screenX(const Range& r, bool swap, RawPoint p, const TargetFrame& f) {
    const double raw = swap ? p.y : p.x;
    // Linear: raw XLow lands on X0 and raw XHigh on Xmax.
    return f.X0 + (raw - r.XLow) * (f.Xmax - f.X0) / double(r.XHigh - r.XLow);
}
double screenY(const Range& r, bool swap, RawPoint p, const TargetFrame& f) {
    const double raw = swap ? p.x : p.y;
    return f.Y0 + (raw - r.YLow) * (f.Ymax - f.Y0) / double(r.YHigh - r.YLow);
}

TEST(ComputeRangeTest, TheRangeMapsTheSensorBackOntoTheScreen) {
    const ModeCatalogue catalogue;
    for (uint16_t mode : {0x03, 0x12, 0x13, 0x108}) {
        for (bool rotated : {false, true}) {
            SCOPED_TRACE(modeHex(mode) + (rotated ? " rotated" : ""));
            const TargetFrame f = FrameFor(catalogue.entry(catalogue.findMode(mode)));
            const Sensor s{400, 3700, 3500, 600, rotated};
            // Targets go in the order top-left, bottom-right, top-right; swap must follow the
            // sensor's turn.
            auto r = ComputeRange(f, s.at(f, f.TL, f.TT), s.at(f, f.TR, f.TB), s.at(f, f.TR, f.TT), 15);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->swap, rotated);
            // The origin, the far corner and an interior point must each come back within one
            // unit.
            for (auto [x, y] : {std::pair{f.X0, f.Y0}, {f.Xmax, f.Ymax}, {f.Xmax / 2, f.Ymax / 3}}) {
                RawPoint p = s.at(f, x, y);
                EXPECT_NEAR(screenX(r->range, r->swap, p, f), x, 1.0) << x << "," << y;
                EXPECT_NEAR(screenY(r->range, r->swap, p, f), y, 1.0) << x << "," << y;
            }
        }
    }
}

TEST(ComputeRangeTest, ARotatedSensorExchangesTheRanges) {
    const ModeCatalogue catalogue;
    const TargetFrame f = FrameFor(catalogue.entry(2));
    const Sensor upright{400, 3700, 3500, 600, false}, turned{400, 3700, 3500, 600, true};
    auto a = ComputeRange(f, upright.at(f, 10, 4), upright.at(f, 70, 21), upright.at(f, 70, 4), 15);
    auto b = ComputeRange(f, turned.at(f, 10, 4), turned.at(f, 70, 21), turned.at(f, 70, 4), 15);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->swap);
    EXPECT_TRUE(b->swap);
    // Turned, the raw Y runs along the columns (from the sensor's bottom
    // edge up), the raw X along the rows.
    EXPECT_LT(std::abs(b->range.XLow - 600 - 2900 / 160), 3);
    EXPECT_LT(std::abs(b->range.YLow - 400 - 3300 / 50), 3);
    EXPECT_LT(std::abs(a->range.XLow - 400 - 3300 / 160), 3);
}

TEST(ZMaxTest, ByteRangeForPressureControllers) {
    // The listed models expect the byte range; the second list, including model 0, expects 15.
    for (uint16_t model : {7400, 7601, 7702, 7410, 7200, 7201, 7202, 7210, 7100, 7300}) EXPECT_EQ(ZMaxFor(model), 255);
    for (uint16_t model : {615, 616, 630, 730, 731, 7302, 0}) EXPECT_EQ(ZMaxFor(model), 15);
}

}  // namespace
}  // namespace vt::vtalign
