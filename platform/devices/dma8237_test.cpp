/*
 * Drives the controller through the bench's port bus as a guest would, programming channels with
 * the shared helper and pulling bytes with read(). The tests check page wrap, the empty bus,
 * auto-initialise, decrement and register read-back.
 */
#include "platform/devices/dma8237.h"

#include <gtest/gtest.h>

#include "platform/devices/dma_test_support.h"

namespace vt {
namespace {

struct DmaBench {
    DeviceBench b;
    Dma8237 dma{b.context};
    void program(int ch, uint32_t linear, uint16_t count, uint8_t mode) {
        dmatest::programChannel([this](uint16_t p, uint8_t v) { b.ports.out8(p, v); }, ch, linear, count, mode);
    }
};

TEST(Dma8237, AddressWrapsWithinItsPage) {
    DmaBench d;
    for (uint32_t i = 0; i < 0x20; ++i) {
        d.b.mem.wr8(0x2FFF0 + i, uint8_t(i));
        d.b.mem.wr8(0x20000 + i, uint8_t(0x80 + i));
    }
    // Linear 2FFF0h with count 1Fh gives 16 bytes up to FFFFh, then the address wraps to 20000h in
    // the same page for the other 16.
    d.program(1, 0x2FFF0, 0x1F, dma::kModeSingle | dma::kModeRead);
    uint8_t got[40] = {};
    EXPECT_EQ(d.dma.read(1, got, 40), 32u) << "32 bytes, then terminal count";
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], i);
    for (int i = 16; i < 32; ++i) EXPECT_EQ(got[i], 0x80 + i - 16) << "page 2 again, not page 3";
    EXPECT_TRUE(d.dma.masked(1));
    EXPECT_EQ(d.b.ports.in8(dma::kStatus) & dma::kStatusTerminalCounts, dma::statusTerminalCount(1));
}

TEST(Dma8237, BeyondMemoryReadsAnEmptyBus) {
    DmaBench d;
    // Page FFh with address FFFEh; all four bytes are expected to read FFh, including the two
    // after the address wraps to FF0000h.
    d.program(3, 0xFFFFFE, 3, dma::kModeSingle | dma::kModeRead);
    uint8_t got[4] = {};
    EXPECT_EQ(d.dma.read(3, got, 4), 4u);
    for (uint8_t v : got) EXPECT_EQ(v, 0xFF);
}

TEST(Dma8237, AutoInitialiseReloadsAndDecrementRunsDown) {
    DmaBench d;
    for (uint32_t i = 0; i < 8; ++i) d.b.mem.wr8(0x5000 + i, uint8_t(i));
    // Count 3 moves four bytes per cycle, so ten bytes repeat 0-3 twice and then give 0 and 1,
    // with the channel still unmasked.
    d.program(0, 0x5000, 3, dma::kModeSingle | dma::kModeRead | dma::kModeAutoInit);
    uint8_t got[10] = {};
    EXPECT_EQ(d.dma.read(0, got, 10), 10u);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 10), (std::vector<uint8_t>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_FALSE(d.dma.masked(0));

    // Without auto-initialise, the decrementing run from 5007h stops after four bytes.
    d.program(2, 0x5007, 3, dma::kModeSingle | dma::kModeRead | dma::kModeDecrement);
    EXPECT_EQ(d.dma.read(2, got, 10), 4u);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 4), (std::vector<uint8_t>{7, 6, 5, 4}));
}

TEST(Dma8237, RegistersReadBackThroughTheFlipFlop) {
    DmaBench d;
    d.program(1, 0x3ABCD, 0x1234, dma::kModeSingle | dma::kModeRead);
    uint8_t b[2];
    // Two bytes moved leave the current address at ABCFh and the count at 1232h, which the reads
    // below return low byte first.
    EXPECT_EQ(d.dma.read(1, b, 2), 2u);
    d.b.ports.out8(dma::kClearFlipFlop, 0);
    EXPECT_EQ(d.b.ports.in8(dma::addressPort(1)), 0xCF);
    EXPECT_EQ(d.b.ports.in8(dma::addressPort(1)), 0xAB);
    EXPECT_EQ(d.b.ports.in8(dma::countPort(1)), 0x32);
    EXPECT_EQ(d.b.ports.in8(dma::countPort(1)), 0x12);
    EXPECT_EQ(d.b.ports.in8(dma::kPage[1]), 0x03);
    d.b.ports.out8(dma::kSingleMask, dma::kMaskSet | 1);
    EXPECT_EQ(d.dma.read(1, b, 2), 0u) << "a masked channel moves nothing";
}

}  // namespace
}  // namespace vt
