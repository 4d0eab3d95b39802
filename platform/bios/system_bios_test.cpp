/*
 * Each test boots a SystemBios on a fresh Machine, moves emulated time forward with delay, idle or
 * waitForInput, and then checks the data area or the registers returned through m.intr. The tests
 * cover the tick count and its midnight rollover, the INT 1Ch user hook, the equality of batched
 * and tick-by-tick waiting, data-area fields taken from the profile, and the Micro Channel bit of
 * the configuration table.
 */
#include <gtest/gtest.h>

#include "platform/bios/system_bios.h"
#include "platform/devices/uart_settings.h"
#include "platform/devices/video_settings.h"
#include "platform/hw/bios_data.h"

namespace vt {
namespace {

struct SystemBiosTest : ::testing::Test {
    MachineProfile profile;
    // An empty string asks the constructor for the host's time of day.
    std::string startTime;  // the host's unless a test sets one
    Machine m;
    std::unique_ptr<SystemBios> bios;
    void boot() {
        bios = std::make_unique<SystemBios>(m, profile, startTime);
        bios->install();
    }
    Regs call(uint8_t n, uint16_t ax) {
        Regs r;
        r.ax = ax;
        m.intr(n, r);
        return r;
    }
};

// At about 18.2 ticks a second, 60 seconds give 1092 ticks, since 60 × 18.2 is 1092 and the
// fraction is dropped.
TEST_F(SystemBiosTest, TimerCounts1092TicksAMinuteAndRollsOverAtMidnight) {
    startTime = "00:00:00";
    boot();
    m.delay(60 * kSecond);
    EXPECT_EQ(m.mem().rd32(bda::at(bda::kTicks)), 1092u);

    // This sets the count one short of a full day. A 60 ms delay covers at least one tick of about
    // 55 ms, so the count wraps to zero and the midnight flag is set.
    m.mem().wr32(bda::at(bda::kTicks), bda::kTicksPerDay - 1);
    m.delay(60 * kMillisecond);
    Regs r = call(0x1A, 0x0000);
    // AH=00h returns the flag and clears it, so the second call below reads 0.
    EXPECT_EQ(r.al(), 1);  // midnight passed, reported once
    EXPECT_EQ((uint32_t(r.cx) << 16) | r.dx, 0u);
    EXPECT_EQ(call(0x1A, 0x0000).al(), 0);
}

TEST_F(SystemBiosTest, UserTimerHookRunsOnEveryTick) {
    boot();
    int hooks = 0;
    m.registerRoutine(FarPtr(0x2000, 0), [&](Regs&) { ++hooks; });
    m.setVector(0x1C, FarPtr(0x2000, 0));
    m.delay(kSecond);
    // One second holds 18 whole ticks, so the hook runs 18 times.
    EXPECT_EQ(hooks, 18);
}

// A machine waiting for input passes the ticks before its next event in
// one step; the BIOS's count, the midnight flag and the instant the input
// arrives are those of a machine that took every tick as an interrupt.
TEST(SystemBiosTicks, TicksTakenInOneStepWhileWaitingForInputCountAsEveryTick) {
    struct Run {
        uint32_t ticks;
        uint8_t midnight;
        Nanos arrived;
        bool operator==(const Run&) const = default;
    };
    auto run = [](bool waitForInput) {
        MachineProfile profile;
        Machine m;
        SystemBios bios(m, profile, "23:40:00");
        bios.install();
        bool input = false;
        // Starting at 23:40:00, 30 minutes and 123 ms later is 00:10:00.123. The odd milliseconds
        // place the input between two ticks, so both runs must stop at the same instant.
        m.clock().at(30 * 60 * kSecond + 123 * kMillisecond, [&] { input = true; });  // past midnight
        while (!input) waitForInput ? m.waitForInput() : m.idle();
        return Run{m.mem().rd32(bda::at(bda::kTicks)), m.mem().rd8(bda::at(bda::kMidnight)), m.now()};
    };
    Run batched = run(true), tickByTick = run(false);
    EXPECT_EQ(batched.ticks, tickByTick.ticks);
    EXPECT_EQ(batched.midnight, 1);
    EXPECT_EQ(tickByTick.midnight, 1);
    EXPECT_EQ(batched.arrived, tickByTick.arrived);
}

// A routine on the user tick sees every tick: nothing is taken in one step.
TEST_F(SystemBiosTest, UserTimerHookStillRunsOnEveryTickWhileWaitingForInput) {
    boot();
    int hooks = 0;
    m.registerRoutine(FarPtr(0x2000, 0), [&](Regs&) { ++hooks; });
    m.setVector(0x1C, FarPtr(0x2000, 0));
    bool input = false;
    m.clock().at(10 * kSecond, [&] { input = true; });
    while (!input) m.waitForInput();
    // Ten seconds at about 18.2 ticks a second give 182 hook calls.
    EXPECT_EQ(hooks, 182);
}

TEST_F(SystemBiosTest, DataAreaFollowsTheProfile) {
    // A detached port keeps its slot in the data-area table but leaves a zero word there. That is
    // why offset 2 reads 0 while the port at 0x3E8 appears at offset 4.
    profile.module<SerialSettings>().com[1].attach = "none";
    profile.module<SerialSettings>().com[2] = {"", 0x3E8, 4};
    profile.conventionalKiB = 512;
    profile.module<VideoSettings>().adapter = Adapter::MDA;
    boot();
    Memory& mem = m.mem();
    EXPECT_EQ(mem.rd16(bda::at(0)), 0x3F8);
    EXPECT_EQ(mem.rd16(bda::at(2)), 0);
    EXPECT_EQ(mem.rd16(bda::at(4)), 0x3E8);
    EXPECT_EQ(mem.rd16(bda::at(6)), 0);
    Regs eq = call(0x11, 0);
    EXPECT_EQ(eq.ax & 0x30, 0x30);            // monochrome 80x25
    EXPECT_EQ((eq.ax >> 9) & 7, 2);           // two serial ports
    // INT 12h returns the conventional memory size in KiB in AX.
    EXPECT_EQ(call(0x12, 0).ax, 512);
}

TEST_F(SystemBiosTest, ConfigurationTableReportsTheMicroChannelBit) {
    for (Bus bus : {Bus::ISA, Bus::MicroChannel}) {
        Machine machine;
        MachineProfile p;
        p.bus = bus;
        SystemBios b(machine, p, "");
        b.install();
        Regs r;
        r.ax = 0xC000;
        machine.intr(0x15, r);
        ASSERT_FALSE(r.cf());
        // ES:BX points at the configuration table. Byte 5 is feature byte 1, and bit 1 of it marks
        // Micro Channel.
        uint8_t feature1 = machine.mem().rd8(FarPtr(r.es, uint16_t(r.bx + 5)));
        EXPECT_EQ((feature1 & 0x02) != 0, bus == Bus::MicroChannel);
    }
    // The fixture's profile keeps its default bus, and on that bus C4h must fail with 86h.
    boot();
    Regs pos = call(0x15, 0xC400);
    EXPECT_TRUE(pos.cf());
    EXPECT_EQ(pos.ah(), 0x86);
}

}  // namespace
}  // namespace vt
