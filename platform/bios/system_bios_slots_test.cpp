// INT 15h C4h, the Micro Channel slot set-up, seen from the ports it drives.
#include <gtest/gtest.h>

#include <vector>

#include "platform/bios/system_bios.h"

namespace vt {
namespace {

// Records what the BIOS writes to the adapter set-up port.
struct SetupPortProbe : IoDevice {
    // The values the BIOS writes, in the order it writes them.
    std::vector<uint8_t> writes;
    // A read returns the last value written, or 0 before any write, so a read-modify-write of the
    // port sees its own earlier write.
    uint8_t in8(uint16_t) override { return writes.empty() ? 0 : writes.back(); }
    void out8(uint16_t, uint8_t v) override { writes.push_back(v); }
};

struct SlotServicesTest : ::testing::Test {
    MachineProfile profile;
    Machine m;
    SetupPortProbe probe;
    std::unique_ptr<SystemBios> bios;

    void boot(Bus bus) {
        profile.bus = bus;
        bios = std::make_unique<SystemBios>(m, profile, "");
        bios->install();
        // The probe is attached after install, so any writes made during install are not recorded.
        m.ports().claim(SystemBios::kAdapterSetupPort, 1, &probe);
    }
    Regs call(uint16_t ax, uint16_t bx = 0) {
        Regs r;
        r.ax = ax;
        r.bx = bx;
        // CF is set before the call, so a passing check on a clear CF shows that the service
        // cleared it.
        r.setCf(true);
        m.intr(0x15, r);
        return r;
    }
};

TEST_F(SlotServicesTest, MicroChannelMachineOpensAndClosesEachSlot) {
    boot(Bus::MicroChannel);
    Regs base = call(0xC400);
    EXPECT_FALSE(base.cf());
    EXPECT_EQ(base.ah(), 0);
    EXPECT_EQ(base.dx, 0x0100);

    for (int slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE(slot);
        probe.writes.clear();
        Regs open = call(0xC401, uint16_t(slot));
        EXPECT_FALSE(open.cf());
        EXPECT_EQ(open.ah(), 0);
        Regs close = call(0xC402);
        EXPECT_FALSE(close.cf());
        EXPECT_EQ(close.ah(), 0);
        // Slot n is opened with the enable bit plus n−1 and closed with 0. For slot 3 that is
        // 0x08|2 = 0x0A, then 0x00.
        EXPECT_EQ(probe.writes, (std::vector<uint8_t>{uint8_t(0x08 | (slot - 1)), 0x00}));
    }
}

TEST_F(SlotServicesTest, BadSlotsAndUnknownSubfunctionsFailWithoutTouchingThePorts) {
    boot(Bus::MicroChannel);
    // Slots 0 and 9 lie just outside the valid range 1..8.
    for (uint16_t slot : {0, 9, 0xFF}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(call(0xC401, slot).cf());
    }
    Regs unknown = call(0xC403);
    EXPECT_TRUE(unknown.cf());
    EXPECT_EQ(unknown.ah(), 0x86);
    EXPECT_TRUE(probe.writes.empty());
}

// On an ISA machine all three subfunctions fail with the same 86h status as an unknown
// subfunction.
TEST_F(SlotServicesTest, IsaMachineHasNoSlotServices) {
    boot(Bus::ISA);
    for (uint16_t ax : {0xC400, 0xC401, 0xC402}) {
        SCOPED_TRACE(ax);
        Regs r = call(ax, 1);
        EXPECT_TRUE(r.cf());
        EXPECT_EQ(r.ah(), 0x86);
    }
    EXPECT_TRUE(probe.writes.empty());
}

}  // namespace
}  // namespace vt
