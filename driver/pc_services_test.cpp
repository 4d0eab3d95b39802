// The services that reach the PC: the delay loop measured against the BIOS
// tick, the speaker through timer channel 2 and port 61h, and keys put into
// the BIOS keyboard buffer.
#include <gtest/gtest.h>

#include "driver/driver_test_support.h"
#include "platform/hw/bios_data.h"

namespace vt::vtdrvr {
namespace {

class PcServices : public testing::DriverTest {};

TEST_F(PcServices, DelayLastsTheRequestedMillisecondsOfVirtualTime) {
    install();
    // Each millisecond is loopsPerMs_ passes that each cost virtual time, and 0 ms runs no pass.
    // The tolerance is 5% plus 0.1 ms, which is 12.6 ms at 250.
    for (uint16_t ms : {0, 1, 20, 250}) {
        Nanos before = m().now();
        call(Delay, ms);
        double took = double(m().now() - before) / double(kMillisecond);
        EXPECT_NEAR(took, ms, 0.05 * ms + 0.1) << ms << " ms";
    }
}

TEST_F(PcServices, DelayFollowsTheMachinesSpeedAfterRecalibration) {
    install();
    // Calibration counts passes over one BIOS tick. At 3 µs a pass a 55 ms tick holds about
    // 18,300, which gives about 333 passes per millisecond.
    m().setYieldCost(3 * kMicrosecond);  // a slower machine: fewer passes per millisecond
    call(CalibrateDelay);
    Nanos before = m().now();
    call(Delay, 100);
    EXPECT_NEAR(double(m().now() - before) / double(kMillisecond), 100, 5);
}

TEST_F(PcServices, SoundOnSetsTheDivisorAndOpensTheGateOnlyOnce) {
    install();
    call(SoundOn, 1000);
    EXPECT_EQ(m().pit().reload(2), 1193u) << "1193280 / 1000";
    EXPECT_EQ(m().in8(0x61) & 0x03, 0x03);
    EXPECT_TRUE(m().speaker().sounding());
    // The gate bits are already set, so only the two divisor bytes are written.
    call(SoundOn, 440);
    EXPECT_EQ(m().pit().reload(2), 2712u) << "a sounding tone only changes pitch";
    call(SoundOff);
    EXPECT_EQ(m().in8(0x61) & 0x03, 0x00);
    EXPECT_FALSE(m().speaker().sounding());
    call(SoundOn, 0);
    EXPECT_EQ(m().in8(0x61) & 0x03, 0x00) << "no divisor for 0 Hz: refused";
}

TEST_F(PcServices, StuffKeyAppendsUntilTheBufferHoldsFifteenKeys) {
    install();
    Memory& bda = mem();
    uint16_t start = bda.rd16(bda::at(bda::kKbdStart)), end = bda.rd16(bda::at(bda::kKbdEnd));
    ASSERT_EQ(end - start, 32) << "the standard 16-word buffer";
    struct Case {
        uint16_t head, tail;
        uint16_t result;
        uint16_t tailAfter;
    } cases[] = {
        {start, start, 1, uint16_t(start + 2)},
        {uint16_t(start + 4), uint16_t(end - 2), 1, start},   // wraps to the start
        {start, uint16_t(end - 2), 0, uint16_t(end - 2)},     // 15 keys waiting: full
        {uint16_t(start + 6), uint16_t(start + 4), 0, uint16_t(start + 4)},
    };
    // The buffer is full when the word after the tail is the head, so 16 words hold 15 keys. A
    // tail at end-2 wraps to start. In the last case start+4 plus 2 meets the head at start+6, so
    // it is full.
    for (auto& c : cases) {
        bda.wr16(bda::at(bda::kKbdHead), c.head);
        bda.wr16(bda::at(bda::kKbdTail), c.tail);
        // Zeroing the tail word lets the last check tell whether the key was written there.
        bda.wr16(bda::at(c.tail), 0);
        EXPECT_EQ(ax(StuffKey, 0x1C0D), c.result) << std::hex << c.head << " " << c.tail;
        EXPECT_EQ(bda.rd16(bda::at(bda::kKbdTail)), c.tailAfter);
        EXPECT_EQ(bda.rd16(bda::at(c.tail)), c.result ? 0x1C0D : 0);
    }
}

TEST_F(PcServices, AStuffedKeyIsReadThroughTheKeyboardBios) {
    install();
    ASSERT_EQ(ax(StuffKey, 0x3B00), 1);
    Regs r;
    r.ax = 0x0000;
    // INT 16h function 0 takes the key from the BIOS buffer and returns it in AX.
    m().intr(0x16, r);
    EXPECT_EQ(r.ax, 0x3B00);
}

}  // namespace
}  // namespace vt::vtdrvr
