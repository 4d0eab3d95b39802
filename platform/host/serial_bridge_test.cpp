// The bridge against a pty pair: the test plays the device on the master
// side, the bridge holds the slave, and a realtime machine runs the guest
// side. Waits are bounded: in virtual time on a realtime machine, or poll()
// timeouts on the pty.
#include "platform/host/serial_bridge.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>

#include "platform/host/serial_bridge_test_support.h"

namespace vt {
namespace {

using test::IdleGuest;
using test::LineDouble;
using test::PtyPair;

std::vector<uint8_t> countingBytes(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(i * 37 + 1);
    return bytes;
}

termios settingsOf(int fd) {
    termios t{};
    EXPECT_EQ(tcgetattr(fd, &t), 0);
    return t;
}

struct Bridged : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_EQ(tcgetattr(pty.slave(), &original), 0);
        std::string error;
        bridge = makeHostSerialBridge(pty.slavePath(), machine, error);
        ASSERT_TRUE(bridge) << error;
        line.plug(*bridge);
    }

    Machine machine;
    IdleGuest guest{machine};
    PtyPair pty;
    LineDouble line{machine};
    termios original{};
    std::unique_ptr<SerialDevice> bridge;
};

TEST(HostSerialBridge, RefusesWhatIsNotATerminalDevice) {
    Machine m;
    std::string error;
    EXPECT_EQ(makeHostSerialBridge("/dev/null", m, error), nullptr);
    EXPECT_NE(error.find("/dev/null is not a terminal device"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(makeHostSerialBridge("/nonexistent/ttyUSB9", m, error), nullptr);
    EXPECT_NE(error.find("cannot open /nonexistent/ttyUSB9: No such file"), std::string::npos) << error;
}

TEST(HostSerialBridge, HoldsTheDeviceRawAndGivesItsSettingsBack) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    termios cooked = settingsOf(pty.slave());
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(tcsetattr(pty.slave(), TCSANOW, &cooked), 0);

    Machine m;
    std::string error;
    auto bridge = makeHostSerialBridge(pty.slavePath(), m, error);
    ASSERT_TRUE(bridge) << error;
    termios raw = settingsOf(pty.slave());
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));

    bridge.reset();
    termios back = settingsOf(pty.slave());
    EXPECT_EQ(back.c_lflag, cooked.c_lflag);
    EXPECT_EQ(back.c_oflag, cooked.c_oflag);
    EXPECT_EQ(back.c_cflag, cooked.c_cflag);
}

// Raw mode at work: a cooked line would turn LF into CR LF on the way out,
// and on the way in hold bytes until a newline, turn CR into LF, eat
// XON/XOFF and act on the interrupt and end-of-file characters.
TEST_F(Bridged, BytesCrossUntranslatedBothWays) {
    const std::vector<uint8_t> awkward = {'\n', '\r', 0x00, 0xFF, 0x11, 0x13, 0x03, 0x04, 0x1A, 0x7F, 0x55};
    std::vector<uint8_t> out = awkward;
    std::vector<uint8_t> more = countingBytes(64);
    out.insert(out.end(), more.begin(), more.end());
    guest.onGuest([&] {
        for (uint8_t b : out) line.send(b);
    });
    guest.runFor(out.size() * line.format().byteTime() + 10 * kMillisecond);
    EXPECT_EQ(pty.readMaster(out.size()), out);
    EXPECT_TRUE(pty.readMaster(1, std::chrono::milliseconds(50)).empty()) << "more than the guest sent";

    ASSERT_TRUE(pty.writeMaster(awkward));
    ASSERT_TRUE(guest.runUntil([&] { return line.arrivals.size() >= awkward.size(); }))
        << line.arrivals.size() << " of " << awkward.size() << " bytes arrived";
    std::vector<uint8_t> in;
    for (auto& a : line.arrivals) in.push_back(a.byte);
    EXPECT_EQ(in, awkward);
}

// Bytes the UART gives up all at once (the machine catching up on virtual
// time after the host held it up) still leave at the line's rate: ten bytes
// at 9600 Bd 8N1 take at least nine frame times of wall time, the first
// going at once.
TEST_F(Bridged, BytesLeaveAtTheLinesRateWhateverTheMachinesCatchUp) {
    const LineFormat format{9600, 8, 'N', 1};
    const std::vector<uint8_t> sent = countingBytes(10);
    const auto burst = std::chrono::steady_clock::now();
    for (uint8_t b : sent) bridge->receive(b, format);
    EXPECT_EQ(pty.readMaster(1), std::vector<uint8_t>{sent[0]});
    EXPECT_EQ(pty.readMaster(sent.size() - 1), std::vector<uint8_t>(sent.begin() + 1, sent.end()));
    const auto last = std::chrono::steady_clock::now();
    EXPECT_GE(last - burst, std::chrono::nanoseconds(9 * format.byteTime()));
}

// Output stopped on the device (as a full one would be): the guest goes on,
// the bytes wait in the bridge and leave in order once the device takes them.
TEST_F(Bridged, BytesTheDeviceCannotTakeYetLeaveLaterInOrder) {
    ASSERT_EQ(tcflow(pty.slave(), TCOOFF), 0);
    std::vector<uint8_t> sent = countingBytes(40);
    guest.onGuest([&] {
        for (uint8_t b : sent) line.send(b);
    });
    guest.runFor(sent.size() * line.format().byteTime() + 5 * kMillisecond);
    EXPECT_TRUE(pty.readMaster(1, std::chrono::milliseconds(20)).empty()) << "output was not stopped";
    ASSERT_EQ(tcflow(pty.slave(), TCOON), 0);
    EXPECT_EQ(pty.readMaster(sent.size()), sent);
}

// A Linux pty keeps the rate, stop bits and parity sense it is given but
// forces 8 data bits and no parity enable (it has no line to frame), so
// character size and parity enable are checked on termios values alone
// (termios_settings_test); here: what a pty keeps.
TEST_F(Bridged, TheGuestsRateAndFramingReachTheDevice) {
    guest.onGuest([&] { line.program(LineFormat{9600, 7, 'E', 1}); });
    termios t = settingsOf(pty.slave());
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB), 0u);

    guest.onGuest([&] { line.program(LineFormat{115200 / 16, 5, 'O', 2}); });  // 7200 baud: no such rate
    t = settingsOf(pty.slave());
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB), tcflag_t(PARODD | CSTOPB));

#ifdef CMSPAR
    guest.onGuest([&] { line.program(LineFormat{1200, 7, 'S', 1}); });
    t = settingsOf(pty.slave());
    EXPECT_EQ(cfgetospeed(&t), B1200);
    EXPECT_EQ(t.c_cflag & (CMSPAR | PARODD | CSTOPB), tcflag_t(CMSPAR));
#endif

    guest.onGuest([&] { line.program(LineFormat{0, 8, 'N', 1}); });  // divisor 0 leaves the rate
    t = settingsOf(pty.slave());
    EXPECT_EQ(cfgetospeed(&t), B1200);
    EXPECT_EQ(t.c_cflag & (PARODD | CSTOPB), 0u);
}

TEST_F(Bridged, APtyIsAReadyPeerAndIgnoresLineControlsQuietly) {
    EXPECT_EQ(line.status, (ModemStatus{.cts = true, .dsr = true, .ri = false, .dcd = true}));
    ::testing::internal::CaptureStderr();
    guest.onGuest([&] {
        line.setControl(ModemControl{.dtr = true, .rts = true, .out2 = true});
        bridge->breakChanged(true);
        bridge->breakChanged(false);
        line.setControl(ModemControl{});
        line.send('Z');
    });
    guest.runFor(5 * kMillisecond);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(pty.readMaster(1), std::vector<uint8_t>{'Z'});
}

// Bytes the bridge has read from the device but the guest has not taken yet
// are dropped with the bridge, not delivered to a port it no longer serves.
TEST_F(Bridged, ShutdownDropsWorkStillQueuedForTheGuest) {
    ASSERT_TRUE(pty.writeMaster(countingBytes(32)));
    // Our own slave descriptor shares the line's input queue: when the bytes
    // show up there, wait until the bridge's thread has read (and so posted)
    // them; when they never show up, it took them before we looked.
    pollfd in{pty.slave(), POLLIN, 0};
    if (::poll(&in, 1, 100) == 1) {
        int unread = -1;
        for (int tries = 0; tries < 3000 && (ioctl(pty.slave(), TIOCINQ, &unread) != 0 || unread != 0); ++tries)
            ::poll(nullptr, 0, 1);
        ASSERT_EQ(unread, 0) << "the bridge never read the device";
    }
    bridge.reset();
    guest.runFor(20 * kMillisecond);
    EXPECT_TRUE(line.arrivals.empty());
}

// The guest keeps sending while nothing reads the far end: the device fills
// up, the bridge holds a little and drops the rest, and it still shuts down
// at once, leaving the device as it found it.
TEST_F(Bridged, ShutdownWithOutputStuckIsCleanAndRestoresTheDevice) {
    guest.onGuest([&] {
        for (int i = 0; i < 256 * 1024; ++i) bridge->receive(uint8_t(i), line.format());
    });
    guest.runFor(5 * kMillisecond);
    bridge.reset();
    termios back = settingsOf(pty.slave());
    EXPECT_EQ(back.c_lflag, original.c_lflag);
    EXPECT_EQ(back.c_cflag, original.c_cflag);
}

TEST_F(Bridged, AHungUpDeviceLeavesThePortQuietAndTheBridgeClosable) {
    pty.closeMaster();
    guest.onGuest([&] {
        for (uint8_t b : countingBytes(8)) line.send(b);
    });
    guest.runFor(20 * kMillisecond);
    EXPECT_TRUE(line.arrivals.empty());
    bridge.reset();
}

}  // namespace
}  // namespace vt
