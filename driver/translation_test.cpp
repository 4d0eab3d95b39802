/*
 * Checks the translator against hand-traced numbers. A fixture prepares a calibration with a
 * reversed Y onto 640x480 pixels. Parameterized cases push single axis values through
 * translatePoint and compare three things: the output, the stored controller-terms bits and the
 * caller-terms flags. Further tests build their own Translator or AxisRecord to cover zero spans,
 * truncating division, spans wider than 32767 units, recompute replacing earlier ranges, and the
 * write/read round trip of RangeWords.
 */
#include "driver/translation.h"

#include <gtest/gtest.h>

namespace vt::vtdrvr {
namespace {

// A calibration of a 12-bit controller whose Y runs backwards, onto 640x480
// pixels, with pressure 1..15 passed through unchanged.
constexpr RangeWords kCalibration{705, 3641, 3412, 841, 1, 15};
// Pressure runs 1..15 on both sides, which gives Z a span of 14 and a bias of 14 / 28 = 0, so raw
// pressures inside the range come out unchanged.
constexpr RangeWords kPixels{0, 639, 0, 479, 1, 15};

struct Point {
    int16_t x, y, z;
};

// Translates a copy of the point in place and returns it, so each case sees only the coordinates
// it passed; the defaults translate Z with a high of 15, matching kPixels.
Point translate(Translator& t, Point p, bool translateZ = true, int16_t zHigh = 15) {
    t.translatePoint(p.x, p.y, p.z, translateZ, zHigh);
    return p;
}

class TranslatorTest : public ::testing::Test {
protected:
    // Every fixture test starts from the same ranges and from a freshly constructed Translator,
    // whose out-of-range bits are 0.
    void SetUp() override { tr.recompute(kCalibration, kPixels); }
    Translator tr;
};

TEST_F(TranslatorTest, AxisRecordsFollowTheRanges) {
    const AxisRecord& x = tr.axis(Axis::X);
    EXPECT_EQ(x.min, 705);
    EXPECT_EQ(x.max, 3641);
    EXPECT_EQ(x.calLow, 705);
    EXPECT_EQ(x.calSpan, 2936);
    EXPECT_EQ(x.trSpan, 639);
    // 2936 / (2 * 639) = 2936 / 1278 = 2.29, truncated to 2 controller units of rounding offset.
    EXPECT_EQ(x.bias, 2);

    // Reversed: min and max swap, calLow stays as supplied, the span and the
    // bias go negative (-2571 / 958 truncated toward zero is -2, not -3).
    const AxisRecord& y = tr.axis(Axis::Y);
    EXPECT_EQ(y.min, 841);
    EXPECT_EQ(y.max, 3412);
    EXPECT_EQ(y.calLow, 3412);
    EXPECT_EQ(y.calSpan, -2571);
    EXPECT_EQ(y.bias, -2);
    EXPECT_TRUE(y.reversed());

    // 14 / (2 * 14) truncates to 0, so pressure gets no rounding offset.
    EXPECT_EQ(tr.axis(Axis::Z).bias, 0);
}

struct AxisCase {
    const char* what;
    int16_t in;
    int16_t out;
    uint8_t storedBits;  // controller terms
    uint8_t callerBits;  // what GetRangeFlags reports
};

class TranslateXTest : public TranslatorTest, public ::testing::WithParamInterface<AxisCase> {};

// Y and Z stay inside their ranges (2000 and 8), so any bit that shows up comes from X alone.
TEST_P(TranslateXTest, MapsRoundsAndClamps) {
    const AxisCase& c = GetParam();
    SCOPED_TRACE(c.what);
    Point p = translate(tr, {c.in, 2000, 8});
    EXPECT_EQ(p.x, c.out);
    EXPECT_EQ(tr.outOfRangeBits(), c.storedBits);
    EXPECT_EQ(tr.rangeFlagsForCaller(), c.callerBits);
}

// Traced for inside: 2000 + 2 = 2002, and (2002 - 705) * 639 / 2936 = 828783 / 2936 = 282. 703
// shifts to 705 and stays inside. 702 shifts to 704 and is clamped; because 702 itself is below
// 705, it also gets kXBelow. 3640 shifts past 3641 and is clamped without a bit, while 3642 gets
// kXAbove. 32767 + 2 is formed in 32 bits, so it clamps instead of wrapping negative.
INSTANTIATE_TEST_SUITE_P(
    Calibration705To3641, TranslateXTest,
    ::testing::Values(AxisCase{"inside", 2000, 282, 0, 0},
                      AxisCase{"low edge", 705, 0, 0, 0},
                      AxisCase{"rounded onto the low edge", 703, 0, 0, 0},
                      AxisCase{"below", 702, 0, kXBelow, kXBelow},
                      AxisCase{"rounded onto the high edge", 3640, 639, 0, 0},
                      AxisCase{"high edge", 3641, 639, 0, 0},
                      AxisCase{"above", 3642, 639, kXAbove, kXAbove},
                      AxisCase{"far below", -32768, 0, kXBelow, kXBelow},
                      AxisCase{"far above, no wrap past the limit", 32767, 639, kXAbove, kXAbove}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class TranslateReversedYTest : public TranslatorTest,
                               public ::testing::WithParamInterface<AxisCase> {};

TEST_P(TranslateReversedYTest, MapsBackwardsAndReportsBitsInOutputTerms) {
    const AxisCase& c = GetParam();
    SCOPED_TRACE(c.what);
    Point p = translate(tr, {2000, c.in, 8});
    EXPECT_EQ(p.y, c.out);
    EXPECT_EQ(tr.outOfRangeBits(), c.storedBits);
    EXPECT_EQ(tr.rangeFlagsForCaller(), c.callerBits);
    // rangeFlagsForCaller flips a local copy, so the stored bits must still read in controller
    // terms afterwards.
    EXPECT_EQ(tr.outOfRangeBits(), c.storedBits) << "reporting must not change the stored bits";
}

// Traced: 2000 - 2 = 1998, and (1998 - 3412) * 479 / -2571 = 263. 3413 becomes 3411, which is
// inside, and gives 0. 3500 shifts to 3498, above max 3412, so the stored bit is kYAbove; for the
// caller, the reversed pair is flipped to kYBelow, matching its output of 0. 800 is below min 841
// and lands on 479.
INSTANTIATE_TEST_SUITE_P(
    Calibration3412To841, TranslateReversedYTest,
    ::testing::Values(AxisCase{"inside", 2000, 263, 0, 0},
                      AxisCase{"calibration low is output low", 3412, 0, 0, 0},
                      AxisCase{"rounded onto the edge", 3413, 0, 0, 0},
                      AxisCase{"above in controller terms", 3500, 0, kYAbove, kYBelow},
                      AxisCase{"calibration high is output high", 841, 479, 0, 0},
                      AxisCase{"below in controller terms", 800, 479, kYBelow, kYAbove}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class TranslatePressureTest : public TranslatorTest,
                              public ::testing::WithParamInterface<AxisCase> {};

TEST_P(TranslatePressureTest, PassesThroughInsideAndClampsOutside) {
    const AxisCase& c = GetParam();
    SCOPED_TRACE(c.what);
    Point p = translate(tr, {2000, 2000, c.in});
    EXPECT_EQ(p.z, c.out);
    EXPECT_EQ(tr.outOfRangeBits(), c.storedBits);
}

// Z takes the same path with bias 0: raw 0 is below 1 and clamps to 1 with kZBelow, while 16
// clamps to 15 with kZAbove.
INSTANTIATE_TEST_SUITE_P(Pressure1To15, TranslatePressureTest,
                         ::testing::Values(AxisCase{"lowest", 1, 1, 0, 0},
                                           AxisCase{"middle", 8, 8, 0, 0},
                                           AxisCase{"highest", 15, 15, 0, 0},
                                           AxisCase{"zero", 0, 1, kZBelow, kZBelow},
                                           AxisCase{"above", 16, 15, kZAbove, kZAbove}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// With translateZ false, Z never reaches translateAxis, so even raw 200 sets no Z bit and simply
// becomes zHigh.
TEST_F(TranslatorTest, UntranslatedPressureIsTheTranslationHighWithoutBits) {
    for (int16_t raw : {int16_t(0), int16_t(8), int16_t(200)}) {
        Point p = translate(tr, {2000, 2000, raw}, /*translateZ=*/false, /*zHigh=*/15);
        EXPECT_EQ(p.z, 15) << raw;
        EXPECT_EQ(tr.outOfRangeBits(), 0) << raw;
    }
}

TEST_F(TranslatorTest, EveryTranslationStartsWithClearBits) {
    translate(tr, {702, 3500, 16});
    // X below, Y above in controller terms, and Z above; only Y's pair is reversed, so only Y
    // flips in the caller flags.
    EXPECT_EQ(tr.outOfRangeBits(), kXBelow | kYAbove | kZAbove);
    EXPECT_EQ(tr.rangeFlagsForCaller(), kXBelow | kYBelow | kZAbove);
    // translatePoint clears the bits itself, so an in-range point leaves nothing behind from the
    // previous one.
    translate(tr, {2000, 2000, 8});
    EXPECT_EQ(tr.outOfRangeBits(), 0);

    translate(tr, {3642, 800, 0});
    EXPECT_EQ(tr.outOfRangeBits(), kXAbove | kYBelow | kZBelow);
    // After clearOutOfRange the caller flags are empty too, since they are derived from the stored
    // bits.
    tr.clearOutOfRange();
    EXPECT_EQ(tr.outOfRangeBits(), 0);
    EXPECT_EQ(tr.rangeFlagsForCaller(), 0);
}

TEST(Translator, ZeroCalibrationSpanGivesTranslationLowWithoutBits) {
    Translator tr;
    // X calibration low equals high, so translate returns trLow (10) before any clamping, whatever
    // the raw value, and never sets a bit.
    tr.recompute({500, 500, 100, 900, 1, 15}, {10, 639, 20, 479, 1, 15});
    for (int16_t raw : {int16_t(-32768), int16_t(0), int16_t(500), int16_t(32767)}) {
        int16_t x = raw, y = 500, z = 8;
        tr.translatePoint(x, y, z, true, 15);
        EXPECT_EQ(x, 10) << raw;
        EXPECT_EQ(tr.outOfRangeBits(), 0) << raw;
    }
}

TEST(Translator, ZeroTranslationSpanKeepsThePreviousBiasAndGivesTranslationLow) {
    Translator tr;
    EXPECT_EQ(tr.axis(Axis::X).bias, 0);
    // A default AxisRecord has bias 0, and recompute skips the bias when the translation span is
    // 0, so it stays 0.
    tr.recompute(kCalibration, {100, 100, 0, 479, 1, 15});
    EXPECT_EQ(tr.axis(Axis::X).bias, 0) << "no previous bias: stays 0";

    tr.recompute(kCalibration, kPixels);
    // The bias of 2 from the kPixels recompute survives, while trSpan becomes 0.
    tr.recompute(kCalibration, {100, 100, 0, 479, 1, 15});
    EXPECT_EQ(tr.axis(Axis::X).bias, 2);
    EXPECT_EQ(tr.axis(Axis::X).trSpan, 0);
    // With the old bias still shifting, 703 is not out of range but 702 is.
    for (auto [raw, bits] : {std::pair<int16_t, uint8_t>{703, 0}, {2000, 0}, {702, kXBelow}}) {
        int16_t x = raw, y = 2000, z = 8;
        tr.translatePoint(x, y, z, true, 15);
        EXPECT_EQ(x, 100) << raw;
        EXPECT_EQ(tr.outOfRangeBits(), bits) << raw;
    }
}

TEST(Translator, QuotientsTruncateTowardZero) {
    // 0..100 onto 0..-10: bias = 100 / -20 = -5; 57 shifts to 52, and
    // 52 * -10 / 100 = -5.2 truncates to -5 (not -6).
    Translator tr;
    tr.recompute({0, 100, 0, 100, 0, 100}, {0, -10, 0, 10, 0, 10});
    EXPECT_EQ(tr.axis(Axis::X).bias, -5);
    int16_t x = 57, y = 0, z = 0;
    tr.translatePoint(x, y, z, true, 10);
    EXPECT_EQ(x, -5);
}

struct WideCase {
    int16_t calLow, calHigh, trLow, trHigh;
    int16_t in, out;
};

class WideRangeTest : public ::testing::TestWithParam<WideCase> {};

// Spans beyond 32767 units: the distance from calLow and the product are
// kept exact instead of wrapping at 16 or 32 bits.
TEST_P(WideRangeTest, TranslatesExactly) {
    const WideCase& c = GetParam();
    AxisRecord axis;
    axis.recompute(c.calLow, c.calHigh, c.trLow, c.trHigh);
    AxisValue r = axis.translate(c.in);
    EXPECT_EQ(r.value, c.out);
    EXPECT_EQ(r.outside, 0);
}

// Here bias = 60000 / 1200 = 50. 30000 + 50 exceeds max but 30000 does not, so it clamps without a
// bit. 59050 and 30050 give 590.5 and 300.5, both truncated. The full 16-bit case multiplies 45113
// by 65535, which is beyond 32 bits; its bias is 65535 / 131070 = 0.
INSTANTIATE_TEST_SUITE_P(
    SpansAbove32767, WideRangeTest,
    ::testing::Values(WideCase{-30000, 30000, 0, 600, 30000, 600},   // bias 50, clamped
                      WideCase{-30000, 30000, 0, 600, 29000, 590},   // 59050 * 600 / 60000
                      WideCase{-30000, 30000, 0, 600, 0, 300},
                      WideCase{30000, -30000, 0, 600, -29000, 590},  // reversed
                      WideCase{-32768, 32767, -32768, 32767, 12345, 12345},
                      WideCase{-32768, 32767, -32768, 32767, 32767, 32767}));

TEST(Translator, RecomputeReplacesEveryAxis) {
    Translator tr;
    tr.recompute(kCalibration, kPixels);
    // The new Y calibration 0..4095 runs forward, so reversed must clear. For Z, 255 + 8 (255 /
    // 30) is clamped to 255 without a bit and maps to 15.
    tr.recompute({0, 4095, 0, 4095, 0, 255}, {0, 79, 0, 24, 0, 15});
    int16_t x = 4095, y = 0, z = 255;
    tr.translatePoint(x, y, z, true, 15);
    EXPECT_EQ(x, 79);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 15);
    EXPECT_FALSE(tr.axis(Axis::Y).reversed());
}

TEST(RangeWords, SixLittleEndianWordsInFieldOrder) {
    Memory mem;
    const FarPtr at(0x1234, 0x0010);
    const RangeWords r{705, 3641, 3412, 841, -1, 15};
    // ZLow is -1, so the record also exercises a negative word; reading back must reproduce the
    // same record.
    r.write(mem, at);
    EXPECT_EQ(mem.read(at, RangeWords::kSize),
              (std::vector<uint8_t>{0xC1, 0x02, 0x39, 0x0E, 0x54, 0x0D, 0x49, 0x03, 0xFF, 0xFF,
                                    0x0F, 0x00}));
    EXPECT_EQ(mem.rd8(at + RangeWords::kSize), 0) << "nothing written past the record";
    EXPECT_EQ(RangeWords::read(mem, at), r);
}

}  // namespace
}  // namespace vt::vtdrvr
