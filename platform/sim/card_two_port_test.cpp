// The 616 and 731 cards as the driver reads them under interrupt and as the
// installer checks and programs them.
#include <gtest/gtest.h>

#include "platform/sim/card_616.h"
#include "platform/sim/card_731.h"
#include "platform/sim/card_test_support.h"

namespace vt {
namespace {

using cardtest::DriverBusReading;
using cardtest::RawPoint;

// One card at this base and line in most tests; its status sits at kBase + 2.
constexpr uint16_t kBase = 0x2A0;
constexpr int kIrq = 5;

// A glass touch with its expected decodings; the 8-bit one keeps only the top eight bits of each
// value, so 705 (2C1h) reads back as 704 (2C0h) and Z is 0.
struct GlassPoint {
    double x, y;
    int pressure;
    RawPoint twelveBit;  // what the driver decodes (Z of the 731)
    RawPoint eightBit;
};

// Default sensor: X 705 (left) to 3641 (right), Y 3412 (top) to 841 (bottom).
const GlassPoint kPoints[] = {
    {0.0, 0.0, -1, {705, 3412, 8}, {704, 3408, 0}},
    {1.0, 1.0, -1, {3641, 841, 8}, {3632, 832, 0}},
    {0.5, 0.5, 255, {2173, 2127, 15}, {2160, 2112, 0}},
    {0.25, 0.75, 10, {1439, 1484, 1}, {1424, 1472, 0}},
};

// Shared state for tests that use one machine; looping tests build a Machine per case instead.
struct TwoPortCardTest : ::testing::Test {
    Machine m;
    Glass glass;
    SimOptions options;

};

TEST_F(TwoPortCardTest, DriverDecodesTheGlassPointFromEachKindOfReading) {
    enum Kind { Eight616, Twelve616, Z731 };
    for (Kind kind : {Eight616, Twelve616, Z731}) {
        for (const GlassPoint& p : kPoints) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << p.x << "," << p.y);
            // A new machine and glass per case, so one case's card, hook and queued reports cannot
            // reach the next.
            Machine machine;
            Glass g;
            std::unique_ptr<TwoPortCard> card;
            if (kind == Z731)
                card = std::make_unique<Card731>(machine, g, options, kBase, kIrq, Card731::kModeTouchZ, false);
            else
                card = std::make_unique<Card616>(machine, g, options, kBase, kIrq, kind == Eight616, false);
            DriverBusReading driver(machine, kBase, kIrq, DriverBusReading::Kind::TwoPort);
            g.touch(p.x, p.y, p.pressure);
            cardtest::run(machine, 90 * kMillisecond);

            // 50 reports a second while the finger is down: at 0, 20, ... 80 ms.
            ASSERT_EQ(driver.packets.size(), 5u);
            RawPoint expected = kind == Eight616 ? p.eightBit : p.twelveBit;
            // decode616 always yields Z 0, so the 12-bit 616 expects the 731's point without its
            // Z.
            if (kind == Twelve616) expected.z = 0;
            for (const auto& image : driver.packets)
                EXPECT_EQ(kind == Z731 ? cardtest::decode731(image) : cardtest::decode616(image), expected);
            // A 12-bit report takes two interrupts, an 8-bit one.
            EXPECT_EQ(driver.interrupts, int(driver.packets.size()) * (kind == Eight616 ? 1 : 2));
        }
    }
}

// Both cards sit on one glass at different bases and lines; the 731's closing report repeats the
// last point, (0.25, 0.75), with Z 0.
TEST_F(TwoPortCardTest, TouchEndsInSilenceOn616AndWithZeroZOn731) {
    Card616 c616(m, glass, options, 0x2A0, 5, false, false);
    Card731 c731(m, glass, options, 0x300, 10, Card731::kModeTouchZ, false);
    DriverBusReading d616(m, 0x2A0, 5, DriverBusReading::Kind::TwoPort);
    DriverBusReading d731(m, 0x300, 10, DriverBusReading::Kind::TwoPort);
    glass.touch(0.5, 0.5);
    cardtest::run(m, 50 * kMillisecond);
    glass.touch(0.25, 0.75);
    cardtest::run(m, 45 * kMillisecond);  // lifts between two reports
    // Counts before the lift: the 616 must add none afterwards and the 731 exactly one.
    size_t touched616 = d616.packets.size(), touched731 = d731.packets.size();
    glass.lift();
    cardtest::run(m, 500 * kMillisecond);

    EXPECT_EQ(d616.packets.size(), touched616);
    ASSERT_EQ(d731.packets.size(), touched731 + 1);
    EXPECT_EQ(cardtest::decode731(d731.packets.back()), (RawPoint{1439, 1484, 0}));
}

TEST_F(TwoPortCardTest, StatusBitsShowTheSwitchesAsTheInstallerChecksThem) {
    struct Case {
        const char* name;
        bool is731;
        int mode;
        bool eightBit, switchFault;
        bool installerAccepts;
    };
    const Case cases[] = {
        {"616 12-bit", false, 0, false, false, true},
        {"616 8-bit", false, 0, true, false, true},
        {"616 wrong switches", false, 0, false, true, false},
        {"731 12-bit/Z", true, Card731::kModeTouchZ, false, false, true},
        {"731 8-bit mode", true, Card731::kModeEightBit, false, false, false},
        {"731 identification mode", true, Card731::kModeIdentify, false, false, false},
        {"731 wrong switches", true, Card731::kModeTouchZ, false, true, false},
    };
    // Each case builds its own machine, so the final read of m sees no card at kBase.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine;
        std::unique_ptr<BusCard> card;
        if (c.is731)
            card = std::make_unique<Card731>(machine, glass, options, kBase, kIrq, c.mode, c.switchFault);
        else
            card = std::make_unique<Card616>(machine, glass, options, kBase, kIrq, c.eightBit, c.switchFault);
        uint8_t status = machine.in8(kBase + 2);
        // The installer's masks: 02h (kSwitchFault) for a 616, 3Bh for a 731, which also takes in
        // kEightBit; any masked bit set rejects the card.
        uint8_t checked = c.is731 ? 0x3B : 0x02;
        EXPECT_EQ((status & checked) == 0, c.installerAccepts) << std::hex << int(status);
        EXPECT_EQ(status & 0x80, 0);  // nothing to read while nobody touches
    }
    // No card at all: the status port floats high and fails both checks.
    EXPECT_EQ(m.in8(kBase + 2), 0xFF);
}

// The installer's 731 programming: drain, step to mode 1, read revision and
// self-test, settle, step back to the mode to restore.
TEST_F(TwoPortCardTest, Programming731StepsModesAndReportsRevisionAndSelfTest) {
    options.faults.selfTest[1] = 0x07;
    Card731 card(m, glass, options, kBase, 0, Card731::kModeTouchZ, false);
    // Nothing queued, so the poll gives up after the two-tick limit of 110 ms.
    EXPECT_FALSE(cardtest::readTwoPortReport(m, kBase));  // quiet card: nothing to drain

    // Reads port +3 and waits for the report that follows; its second value is the mode stepped
    // to, and the search gives up after kModeCount announcements.
    auto stepTo = [&](int wanted) {
        for (int steps = 0; steps < Card731::kModeCount; ++steps) {
            m.in8(kBase + 3);
            auto announced = cardtest::readTwoPortReport(m, kBase);
            if (!announced) return false;
            if (announced->second == wanted) return true;
        }
        return false;
    };
    ASSERT_TRUE(stepTo(1));
    EXPECT_EQ(card.mode(), Card731::kModeIdentify);
    auto revision = cardtest::readTwoPortReport(m, kBase);
    // Mode 1 then sends two reports: the revision as major and minor, then the self-test value
    // with the mode to restore.
    auto selfTest = cardtest::readTwoPortReport(m, kBase);
    ASSERT_TRUE(revision && selfTest);
    EXPECT_EQ(revision->first, Card731::kRevisionMajor);
    EXPECT_EQ(revision->second, Card731::kRevisionMinor);
    EXPECT_EQ(selfTest->first, 0x07);
    EXPECT_EQ(selfTest->second, Card731::kModeTouchZ);  // the mode to restore
    EXPECT_FALSE(cardtest::readTwoPortReport(m, kBase));  // settled

    ASSERT_TRUE(stepTo(selfTest->second));
    EXPECT_EQ(card.mode(), Card731::kModeTouchZ);
    // Back in touch-and-Z mode the 3Bh check passes again.
    EXPECT_EQ(m.in8(kBase + 2) & 0x3B, 0);
    glass.touch(0.5, 0.5);
    auto touch = cardtest::readTwoPortReport(m, kBase);
    ASSERT_TRUE(touch);
    // A touch without a pressure gives Z 8, as the -1 rows of kPoints expect.
    EXPECT_EQ(touch->first, 2173);
    EXPECT_EQ(touch->z, 8);
}

TEST_F(TwoPortCardTest, CardThatKeepsReportingOutrunsTheInstallersDrain) {
    // The card then keeps reporting with no finger down, so each drain read finds a report; 100 in
    // a row bounds the loop.
    options.faults.continuous = true;
    Card731 card(m, glass, options, kBase, 0, Card731::kModeTouchZ, false);
    int inARow = 0;
    while (inARow < 100 && cardtest::readTwoPortReport(m, kBase)) ++inARow;
    EXPECT_EQ(inARow, 100);
}

TEST_F(TwoPortCardTest, SilentCardNeitherReportsNorAnnouncesModes) {
    // A silent card queues nothing: no touch reports, no answer to the mode step, and no
    // interrupt.
    options.faults.silent = true;
    Card731 card(m, glass, options, kBase, kIrq, Card731::kModeTouchZ, false);
    DriverBusReading driver(m, kBase, kIrq, DriverBusReading::Kind::TwoPort);
    glass.touch(0.5, 0.5);
    cardtest::run(m, 100 * kMillisecond);
    m.in8(kBase + 3);
    EXPECT_FALSE(cardtest::readTwoPortReport(m, kBase));
    EXPECT_EQ(driver.interrupts, 0);
}

}  // namespace
}  // namespace vt
