// Serial bytes through the UART into packets: the four packet kinds with
// their sync errors (the byte examples of the controller documentation),
// line errors in Status, the ring buffer's overwrite rule, the user routine
// and the end of interrupt on one or both interrupt controllers.
#include <gtest/gtest.h>

#include <vector>

#include "driver/driver_test_support.h"
#include "platform/devices/uart_settings.h"

namespace vt::vtdrvr {
namespace {

using testing::ByteSender;

// One delivered touch: X and Y from GetPoint's BX and CX, Z from GetPressure's BX. The defaulted
// equality lets EXPECT_EQ compare whole vectors of points.
struct Point {
    uint16_t x, y, z;
    bool operator==(const Point&) const = default;
};

// Prints in hex, so a failed comparison reads like the hex values of the case table.
std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << std::hex << "(" << p.x << "," << p.y << "," << p.z << ")";
}

class PacketCollection : public testing::DriverTest {
protected:
    // A started driver for `controller` on COM1 with bytes from the test.
    ByteSender& start(uint16_t controller, uint16_t bufferSize = 5, MachineProfile profile = {}, uint16_t com = 1) {
        DriverConfig config;
        config.controller = controller;
        config.bufferSize = bufferSize;
        config.mode = MODE_BUFFERED | MODE_STREAM;  // every point, no untouch reports
        // A wait time of 0 keeps GetPoint from polling for the touch's end. With nothing buffered
        // it returns 0 at once, which is what lets points() stop.
        config.waitTime = 0;
        config.comPort = com;
        // Base port and IRQ come from the profile's settings for the same COM port, so the driver
        // reads the UART the test feeds.
        config.basePort = profile.module<SerialSettings>().com[com - 1].base;
        config.irq = uint8_t(profile.module<SerialSettings>().com[com - 1].irq);
        install(config, profile);
        ByteSender& line = senderOn(com);
        call(EnableDriver);
        call(StartTouch);
        return line;
    }

    // Every touch point waiting, in order.
    std::vector<Point> points() {
        std::vector<Point> got;
        for (;;) {
            // Pressure is read right after each GetPoint, while that point is still the current
            // one.
            Regs r = call(GetPoint);
            if (r.ax == 0) return got;
            Point p{r.bx, r.cx, call(GetPressure).bx};
            got.push_back(p);
        }
    }
    uint16_t status() { return driverInfo().u16(info::kStatus); }
};

// 55h 54h 01h 10h 02h 20h 03h 05h 00h with its checksum 8Eh.
const std::vector<uint8_t> kVireoTouch = {0x55, 0x54, 0x01, 0x10, 0x02, 0x20, 0x03, 0x05, 0x00, 0x8E};

// One packet kind: the controller model, the bytes sent one at a time, the points expected in
// order and the Status word expected afterwards.
struct KindCase {
    const char* name;
    uint16_t controller;
    std::vector<uint8_t> bytes;
    std::vector<Point> points;
    uint16_t status;
};

// Concatenates byte sequences for the table. The left operand is taken by value and extended.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Vireo trace: lead-in 55h sets the checksum to FFh, and the data bytes bring it to 8Eh with 54h
// at position 8, giving X 0210h, Y 0320h, pressure 05h. A good checksum on a non-touch packet
// drops it without SYNC. FourByte615 puts C5h..21h at positions 3 to 0: X = 5*64+0Ah = 14Ah, Y =
// 3*64+21h = E1h.
const KindCase kKindCases[] = {
    {"VireoTouch", 7210, kVireoTouch, {{0x0210, 0x0320, 0x05}}, 0},
    {"VireoUntouchStatusGivesZeroPressure", 7210,
     {0x55, 0x54, 0x04, 0x10, 0x02, 0x20, 0x03, 0x05, 0x00, 0x91}, {{0x0210, 0x0320, 0}}, 0},
    {"VireoBadChecksum", 7210, kVireoTouch + std::vector<uint8_t>{0x55, 0x54, 0x01, 0x10, 0x02, 0x20, 0x03, 0x05, 0x00, 0x8F},
     {{0x0210, 0x0320, 0x05}}, STATUS_SYNC},
    {"VireoBadChecksum55StartsTheNextPacket", 7210,
     kVireoTouch + std::vector<uint8_t>{0x55, 0x54, 0x01, 0x10, 0x02, 0x20, 0x03, 0x05, 0x00, 0x55} +
         std::vector<uint8_t>{0x54, 0x01, 0x10, 0x02, 0x20, 0x03, 0x05, 0x00, 0x8E},
     {{0x0210, 0x0320, 0x05}, {0x0210, 0x0320, 0x05}}, STATUS_SYNC},
    {"VireoNonTouchPacketIsDropped", 7210, {0x55, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}, {}, 0},
    {"VireoBytesBeforeTheLeadInAreDropped", 7210, std::vector<uint8_t>{0x12, 0x34} + kVireoTouch,
     {{0x0210, 0x0320, 0x05}}, 0},
    {"StartByte630", 630, {0x81, 0x50, 0x30}, {{0x500, 0x300, 0}}, 0},
    {"StartByte630BadFirstByte", 630, {0x81, 0x50, 0x30, 0x02, 0x81, 0x10, 0x20}, {{0x500, 0x300, 0}, {0x100, 0x200, 0}},
     STATUS_SYNC},
    {"FourByte615", 615, {0xC5, 0x8A, 0x43, 0x21}, {{0x14A, 0x0E1, 0}}, 0},
    {"FourByte615RestartOnTheThirdByte", 615, {0xC5, 0x8A, 0x43, 0x21, 0xC5, 0x8A, 0xC1, 0x82, 0x43, 0x21},
     {{0x14A, 0x0E1, 0}, {0x042, 0x0E1, 0}}, STATUS_SYNC},
    {"SixByte730", 730, {0xC1, 0x02, 0x03, 0x04, 0x05, 0x06}, {{0x042, 0x0C4, 0x06}}, 0},
    {"SixByte730Restart", 730, {0xC1, 0x02, 0x03, 0x04, 0x05, 0x06, 0xC1, 0x02, 0xC2, 0x03, 0x03, 0x04, 0x05, 0x07},
     {{0x042, 0x0C4, 0x06}, {0x083, 0x0C4, 0x07}}, STATUS_SYNC},
};

class PacketKinds : public PacketCollection, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PacketKinds, BytesBecomePointsAndSyncErrorsSetStatus) {
    const KindCase& c = GetParam();
    ByteSender& line = start(c.controller, 10);
    for (uint8_t b : c.bytes) line.send({b});
    wait(50 * kMillisecond);
    // SYNC stays set even when good packets follow the error, since storePacket clears it only
    // while no packet has been stored since collection started.
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(points(), c.points);
}

INSTANTIATE_TEST_SUITE_P(Driver, PacketKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 02h is no start byte, so SYNC is set. The next good packet is the first stored since StartTouch
// and clears it.
TEST_F(PacketCollection, SyncBitClearsWithTheFirstPacketAfterStartTouch) {
    ByteSender& line = start(630);
    line.send({0x02});
    wait(10 * kMillisecond);
    EXPECT_EQ(status(), STATUS_SYNC);
    line.send({0x81, 0x50, 0x30});
    wait(10 * kMillisecond);
    EXPECT_EQ(status(), 0);
}

TEST_F(PacketCollection, LineErrorsAccumulateInStatus) {
    struct Case {
        uint8_t forced;
        uint16_t bits;
    } cases[] = {{line_error::kParity, STATUS_PARITY}, {line_error::kFraming, STATUS_FRAMING}};
    // The interrupt routine ORs the line status error bits into Status before reading each byte.
    for (auto& c : cases) {
        ByteSender& line = start(7210);
        line.send({0x55, 0x54}, c.forced);
        wait(10 * kMillisecond);
        EXPECT_EQ(status() & STATUS_LINE_ERRORS, c.bits) << int(c.forced);
    }
    ByteSender& line = start(7210);
    line.sendBreak();
    wait(20 * kMillisecond);
    EXPECT_TRUE(status() & STATUS_BREAK);
}

// storePacket treats a write index one behind the read index as full, so five slots hold four
// entries. Packets 1 to 4 fill the ring, and packet 5 sets OVERFLOW and overwrites packet 4's
// slot. Bytes C0h 80h 40h n decode to X 0, Y n.
TEST_F(PacketCollection, AFullBufferReplacesTheNewestWaitingEntry) {
    ByteSender& line = start(615, 5);
    for (uint8_t n = 1; n <= 5; ++n) line.send({0xC0, 0x80, 0x40, n});
    wait(50 * kMillisecond);
    EXPECT_EQ(status(), STATUS_OVERFLOW);
    std::vector<Point> expected = {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 5, 0}};
    EXPECT_EQ(points(), expected) << "the fourth packet is lost";
}

// With a user routine set, takeEntry takes the newest entry, so each call sees its own packet.
// Bytes C0h 80h 41h 02h decode to Y = 1*64+2 = 42h.
TEST_F(PacketCollection, UserRoutineIsCalledPerPacketAndMayAskForThePoint) {
    ByteSender& line = start(615);
    FarPtr routine = clientAt(0x300);
    std::vector<Regs> seen;
    std::vector<uint16_t> ys;
    m().registerRoutine(routine, [&](Regs& r) {
        seen.push_back(r);
        EXPECT_TRUE(m().interruptsEnabled());
        Regs p;
        p.ax = GetPoint;
        m().intr(uint8_t(r.dx), p);
        ys.push_back(p.cx);
    });
    call(SetUserRoutine, routine.off, routine.seg);
    line.send({0xC0, 0x80, 0x41, 0x02, 0xC0, 0x80, 0x41, 0x03});
    wait(20 * kMillisecond);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].dx, kDefaultInterrupt);
    EXPECT_EQ(seen[0].ds, driver->dataSegment());
    EXPECT_EQ(ys, (std::vector<uint16_t>{0x42, 0x43}));
}

TEST_F(PacketCollection, UserRoutineIsNotCalledWhileAServiceRuns) {
    ByteSender& line = start(615);
    FarPtr routine = clientAt(0x300);
    int calls = 0;
    m().registerRoutine(routine, [&](Regs&) { ++calls; });
    call(SetUserRoutine, routine.off, routine.seg);
    // The packet arrives 5 ms into the 50 ms Delay service, so callUserRoutine finds busy_ set and
    // skips the routine. The later packet arrives with no service running.
    m().clock().after(5 * kMillisecond, [&line] { line.send({0xC0, 0x80, 0x41, 0x02}); });
    call(Delay, 50);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ax(PointReady), 1) << "the packet was stored all the same";
    line.send({0xC0, 0x80, 0x41, 0x03});
    wait(10 * kMillisecond);
    EXPECT_EQ(calls, 1);
}

TEST_F(PacketCollection, EndOfInterruptGoesToTheControllersTheLineNeeds) {
    struct Case {
        uint16_t com;
        int irq;
    } cases[] = {{1, 4}, {2, 11}};
    // IRQ 11 is on the slave controller, which cascades into the master, so both in-service
    // registers must end clear.
    for (auto& c : cases) {
        MachineProfile profile;
        profile.module<SerialSettings>().com[c.com - 1].attach = "";
        profile.module<SerialSettings>().com[c.com - 1].irq = c.irq;
        ByteSender& line = start(615, 5, profile, c.com);
        line.send({0xC0, 0x80, 0x41, 0x02});
        wait(20 * kMillisecond);
        EXPECT_EQ(points().size(), 1u) << "IRQ " << c.irq;
        EXPECT_EQ(m().pic().master.isr() & ~0x01, 0) << "IRQ " << c.irq;
        EXPECT_EQ(m().pic().slave.isr(), 0) << "IRQ " << c.irq;
    }
}

// Bytes come in through the module's byte call entry instead of a UART. The hooks record gets a
// do-nothing routine for enable, disable, start and stop. After SetPortHooks the test calls the
// entry found in the record, with one byte in AL. byteCallEntry restores the saved registers, and
// the bytes decode as in FourByte615.
TEST_F(PacketCollection, ByteEntriesOfAnOutsideModuleFeedCollection) {
    DriverConfig config;
    config.controller = 615;
    config.comPort = info::kComPortModule;
    config.baudRate = 0;
    config.mode = MODE_BUFFERED | MODE_STREAM;
    install(config);
    mem().fill(clientAt(0), port_hooks::kSize, 0);
    m().registerRoutine(clientAt(0x80), [](Regs&) {});
    for (uint16_t hook : {port_hooks::kEnable, port_hooks::kDisable, port_hooks::kStart, port_hooks::kStop})
        mem().wrFar(clientAt(hook), clientAt(0x80));
    mem().wr8(clientAt(port_hooks::kIrq), 10);
    call(SetPortHooks, 0, client);
    call(EnableDriver);
    call(StartTouch);
    RecordView hooks(mem(), clientAt(0));
    uint8_t bytes[] = {0xC5, 0x8A, 0x43, 0x21};
    for (uint8_t b : bytes) {
        Regs r;
        r.ax = b;
        r.si = 0x1234;
        m().farCall(hooks.far(port_hooks::kByteCallEntry), r);
        EXPECT_EQ(r.ax, b) << "registers preserved";
        EXPECT_EQ(r.si, 0x1234);
    }
    Regs p = call(GetPoint);
    EXPECT_EQ(p.ax, 1);
    EXPECT_EQ(p.bx, 0x14A);
    EXPECT_EQ(p.cx, 0x0E1);
}

}  // namespace
}  // namespace vt::vtdrvr
