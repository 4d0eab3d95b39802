/*
 * Checks the glass-to-sensor mapping, including rotation, clamping, the choice of pressure and
 * seeded noise, the glass's listener registration, and parseSimOptions. The parser is tried on a
 * full touch section, an empty one, and malformed keys and values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sim/glass.h"
#include "platform/sim/sim_options.h"

namespace vt {
namespace {

TEST(SensorMapping, GlassPointsMapLinearlyToControllerUnits) {
    struct Case {
        double gx, gy;
        bool rotated;
        int x, y;
    } cases[] = {
        {0, 0, false, 705, 3412},      {1, 1, false, 3641, 841},   {0.5, 0.5, false, 2173, 2127},
        {0.25, 0.75, false, 1439, 1484}, {-2, 7, false, 705, 841},  // clamped to the glass
        // Mounted at 90 degrees: moving right on the glass moves down the sensor's Y axis...
        {0, 0, true, 705, 841},        {1, 0, true, 705, 3412},    {0, 1, true, 3641, 841},
    };
    // With the defaults, 0.5 gives 705 + 2936 × 0.5 = 2173 for X and 3412 − 2571 × 0.5 = 2126.5
    // for Y, which lround takes to 2127.
    SensorMapping sensor;
    std::mt19937 rng(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gx << "," << c.gy << (c.rotated ? " rotated" : ""));
        sensor.rotated = c.rotated;
        // A fresh glass for each case, so no earlier finger carries over.
        Glass glass;
        glass.touch(c.gx, c.gy);
        SensorReading r = sensor.read(glass.finger(), rng);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
    }
}

TEST(SensorMapping, PressureIsTheFingersOrTheSensorDefault) {
    SensorMapping sensor;
    sensor.pressure = 90;
    std::mt19937 rng(1);
    // A pressure of −1 means the sensor's default of 90; an explicit 17 is kept.
    EXPECT_EQ(sensor.read(Finger{true, 0.5, 0.5, -1}, rng).z, 90);
    EXPECT_EQ(sensor.read(Finger{true, 0.5, 0.5, 17}, rng).z, 17);
}

TEST(SensorMapping, NoiseIsRepeatableForASeedAndScatteredAroundTheTruePoint) {
    SensorMapping sensor;
    sensor.noise = 3;
    // Two generators with the same seed must give identical readings, reading for reading.
    std::mt19937 a(7), b(7);
    Finger f{true, 0.5, 0.5, -1};
    double sumX = 0;
    bool scattered = false;
    for (int i = 0; i < 200; ++i) {
        SensorReading ra = sensor.read(f, a), rb = sensor.read(f, b);
        EXPECT_EQ(ra.x, rb.x);
        EXPECT_EQ(ra.y, rb.y);
        // With a noise of 3 units, each sample stays within 20 of the true X, and the mean of 200
        // stays within 1.5.
        EXPECT_LE(std::abs(ra.x - 2173), 20);
        scattered |= ra.x != 2173;
        sumX += ra.x;
    }
    EXPECT_TRUE(scattered);
    EXPECT_NEAR(sumX / 200, 2173, 1.5);
}

TEST(Glass, ListenersHearEveryChangeUntilTheyLeave) {
    Glass glass;
    int calls = 0;
    int id = glass.onChange([&] { ++calls; });
    glass.touch(0.2, 0.3);
    glass.touch(0.4, 0.3);
    glass.lift();
    // Two touches and a lift mean three notifications.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(glass.finger().down);
    EXPECT_DOUBLE_EQ(glass.finger().x, 0.4);  // a lifted finger keeps its last position
    glass.removeListener(id);
    glass.touch(0.5, 0.5);
    EXPECT_EQ(calls, 3);
}

TEST(SimOptions, TouchSectionSetsSensorAndFaults) {
    SimOptions o;
    // Spaces around list items and sensor values are accepted.
    std::string error = parseSimOptions({{"faults", "silent, dsr-low,wrong-replies,continuous,bad-checksums,"
                                                    "framing,parity,overrun,break"},
                                         {"self-test", "00,07"},
                                         {"sensor", "100, 4000,3900,200"},
                                         {"rotated", "yes"},
                                         {"noise", "2.5"},
                                         {"pressure", "200"},
                                         {"seed", "42"}},
                                        o);
    ASSERT_EQ(error, "");
    const ControllerFaults& f = o.faults;
    EXPECT_TRUE(f.silent && f.dsrLow && f.wrongReplies && f.continuous && f.badChecksums && f.framingErrors &&
                f.parityErrors && f.overrun && f.lineBreak);
    EXPECT_EQ(f.selfTest[0], 0x00);
    EXPECT_EQ(f.selfTest[1], 0x07);
    EXPECT_EQ(o.sensor.xLeft, 100);
    EXPECT_EQ(o.sensor.xRight, 4000);
    EXPECT_EQ(o.sensor.yTop, 3900);
    EXPECT_EQ(o.sensor.yBottom, 200);
    EXPECT_TRUE(o.sensor.rotated);
    EXPECT_DOUBLE_EQ(o.sensor.noise, 2.5);
    EXPECT_EQ(o.sensor.pressure, 200);
    EXPECT_EQ(o.noiseSeed, 42u);
}

TEST(SimOptions, EmptySectionKeepsTheDefaults) {
    SimOptions o;
    // "none" leaves every fault off and keeps the sensor defaults.
    ASSERT_EQ(parseSimOptions({{"faults", "none"}}, o), "");
    EXPECT_FALSE(o.faults.silent || o.faults.continuous || o.faults.dsrLow);
    EXPECT_EQ(o.sensor.xLeft, 705);
    EXPECT_EQ(o.sensor.yBottom, 841);
}

TEST(SimOptions, BadKeysAndValuesAreErrorsNamingTheKey) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"colour", "red"},      {"faults", "silent,sleepy"}, {"self-test", "07"},     {"self-test", "00,1FF"},
        {"sensor", "1,2,3"},    {"sensor", "1,2,3,99999"},   {"rotated", "maybe"},    {"noise", "-1"},
        {"pressure", "0"},      {"pressure", "256"},         {"seed", "x"},
    };
    for (const Case& c : cases) {
        SimOptions o;
        std::string error = parseSimOptions({{c.key, c.value}}, o);
        // The error message must name the offending key, for values that are too few, out of range
        // or unparsable.
        EXPECT_NE(error.find(c.key), std::string::npos) << c.key << " = " << c.value << ": " << error;
    }
}

}  // namespace
}  // namespace vt
