// A whole PC whose COM2 hangs on a pty through the host serial bridge, with
// a guest program that drives the real UART by its registers. The test
// plays the serial device on the pty's master side.
#include <gtest/gtest.h>
#include <termios.h>

#include <deque>
#include <optional>

#include "platform/devices/uart_settings.h"
#include "platform/host/serial_bridge_test_support.h"
#include "platform/hw/uart.h"
#include "platform/pc/pc.h"

namespace vt {
namespace {

using namespace uart;
using test::PtyPair;

// What a terminal program does on COM2: sets the line up, sends what it is
// given, collects what comes in with the virtual time it read it.
struct Com2Program {
    static constexpr uint16_t kBase = 0x2F8;
    struct Setup {
        uint16_t divisor;
        uint8_t lcr;
    };
    struct Arrival {
        uint8_t byte;
        Nanos at;
    };

    std::optional<Setup> setup;
    std::deque<uint8_t> toSend;
    std::vector<Arrival> received;

    void run(Machine& m) {
        for (;;) {
            if (std::optional<Setup> s = std::exchange(setup, std::nullopt)) program(m, *s);
            uint8_t lsr = m.in8(kBase + kLsr);
            if (lsr & kLsrDataReady) {
                uint8_t byte = m.in8(kBase + kRbrThr);
                received.push_back({byte, m.now()});
            } else if (!toSend.empty() && (lsr & kLsrThre)) {
                m.out8(kBase + kRbrThr, toSend.front());
                toSend.pop_front();
            } else {
                m.idle();
            }
        }
    }

    static void program(Machine& m, Setup s) {
        m.out8(kBase + kLcr, kLcrDlab);
        m.out8(kBase + kRbrThr, uint8_t(s.divisor));
        m.out8(kBase + kIer, uint8_t(s.divisor >> 8));
        m.out8(kBase + kLcr, s.lcr);
        m.out8(kBase + kMcr, kMcrDtr | kMcrRts | kMcrOut2);
    }
};

constexpr uint8_t k8N1 = 0x03;
constexpr uint8_t k7E1 = 0x02 | kLcrParityEnable | kLcrEvenParity;
constexpr uint8_t k7O2 = 0x02 | kLcrParityEnable | kLcrTwoStopBits;

std::vector<uint8_t> bytesFrom(uint8_t seed, size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(seed + i * 11);
    return bytes;
}

struct PcWithHostCom2 : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_EQ(tcgetattr(pty.slave(), &original), 0);
        MachineProfile profile;
        profile.module<SerialSettings>().com[0].attach = "";
        profile.module<SerialSettings>().com[1].attach = "host:" + pty.slavePath();
        pc = std::make_unique<Pc>(profile);
        ASSERT_EQ(pc->error(), "");
        pc->machine().setClockMode(ClockMode::Realtime);
        pc->machine().startGuest([this] { program.run(pc->machine()); });
    }

    // Runs the PC in short slices until `done` holds or `limit` of virtual
    // time (wall time, in realtime mode) passed.
    bool runUntil(const std::function<bool()>& done, Nanos limit = 3 * kSecond) {
        Machine& m = pc->machine();
        Nanos end = m.now() + limit;
        while (!done()) {
            if (m.now() >= end) return false;
            m.runFor(2 * kMillisecond);
        }
        return true;
    }
    void programLine(uint16_t divisor, uint8_t lcr) {
        program.setup = Com2Program::Setup{divisor, lcr};
        ASSERT_TRUE(runUntil([&] { return !program.setup; }));
    }

    PtyPair pty;
    termios original{};
    Com2Program program;
    std::unique_ptr<Pc> pc;
};

TEST_F(PcWithHostCom2, BytesCrossBothWaysAtTheProgrammedRate) {
    programLine(12, k8N1);  // 9600 baud
    EXPECT_EQ(pc->com(1)->modemStatus(), (ModemStatus{.cts = true, .dsr = true, .ri = false, .dcd = true}));

    std::vector<uint8_t> fromGuest = bytesFrom(0x41, 32);
    program.toSend.assign(fromGuest.begin(), fromGuest.end());
    std::vector<uint8_t> fromDevice = bytesFrom(0x07, 96);
    ASSERT_TRUE(pty.writeMaster(fromDevice));
    ASSERT_TRUE(runUntil([&] { return program.received.size() >= fromDevice.size() && program.toSend.empty(); }))
        << program.received.size() << " of " << fromDevice.size() << " bytes reached the guest";

    std::vector<uint8_t> got;
    for (auto& a : program.received) got.push_back(a.byte);
    EXPECT_EQ(got, fromDevice);
    // 96 ten-bit frames at 9600 baud are 100 ms on the line, however fast
    // the pty handed them over.
    EXPECT_GE(program.received.back().at - program.received.front().at, 90 * kMillisecond);
    EXPECT_EQ(pty.readMaster(fromGuest.size()), fromGuest);
}

TEST_F(PcWithHostCom2, TheLineTheGuestProgramsReachesTheDevice) {
    // A pty keeps rate, stop bits and parity sense; it forces 8 data bits
    // and no parity enable, so those are not visible here.
    programLine(48, k7O2);  // 2400 baud
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B2400);
    EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB), tcflag_t(PARODD | CSTOPB));

    programLine(12, k7E1);
    ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB), 0u);
}

TEST_F(PcWithHostCom2, PowerOffMidTransferIsCleanAndGivesTheDeviceBack) {
    programLine(12, k8N1);
    std::vector<uint8_t> fromGuest = bytesFrom(0x10, 200);
    program.toSend.assign(fromGuest.begin(), fromGuest.end());
    ASSERT_TRUE(pty.writeMaster(bytesFrom(0x20, 200)));
    ASSERT_TRUE(runUntil([&] { return program.received.size() >= 10; }));

    pc.reset();
    termios back{};
    ASSERT_EQ(tcgetattr(pty.slave(), &back), 0);
    EXPECT_EQ(back.c_lflag, original.c_lflag);
    EXPECT_EQ(back.c_oflag, original.c_oflag);
    // What got out before the power went is the start of what was sent.
    std::vector<uint8_t> out = pty.readMaster(fromGuest.size(), std::chrono::milliseconds(100));
    ASSERT_LE(out.size(), fromGuest.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), fromGuest.begin()));
}

}  // namespace
}  // namespace vt
