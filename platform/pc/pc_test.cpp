/*
 * Checks how a Pc lays out its serial ports from a MachineProfile, and how a Session feeds input
 * to a running machine, reports boot failures and tears down a guest program that is still
 * running. The COM tests read the BIOS data area and the port owner table, then program a UART
 * directly to watch touch bytes arrive. The session tests use waitingShell, which only marks the
 * shell as started and then idles. With it, boot succeeds without a real interpreter, and each
 * test can then break one option at a time.
 */
#include "platform/pc/pc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dos/drive_settings.h"
#include "platform/hw/uart.h"
#include "platform/pc/pc_settings.h"
#include "platform/pc/session.h"
#include "platform/pc/shell_link.h"
#include "tests/support/booted_pc.h"
#include "platform/devices/uart_settings.h"

namespace vt {
namespace {

using namespace uart;

// Reads the word at 0040:(2*index) in the BIOS data area, where the BIOS keeps one base address
// per COM port; a port with nothing fitted has 0 there.
uint16_t biosComBase(Pc& pc, int index) { return pc.machine().mem().rd16(FarPtr(0x40, uint16_t(2 * index))); }

// For an unfitted port the test expects a null com() pointer, a zero BIOS entry and no owner for
// any of its eight registers, because the loop compares each owner with the null uart.
TEST(PcComPorts, DefaultProfileHasTheSimulatedControllerOnCom1AndABareUartOnCom2) {
    Pc pc{MachineProfile{}};
    ASSERT_EQ(pc.error(), "");
    struct Expected {
        bool fitted;
        uint16_t base;
        int irq;
    } expected[4] = {{true, 0x3F8, 4}, {true, 0x2F8, 3}, {false, 0x3E8, 4}, {false, 0x2E8, 3}};
    for (int i = 0; i < 4; ++i) {
        Uart* uart = pc.com(i);
        EXPECT_EQ(uart != nullptr, expected[i].fitted) << "COM" << i + 1;
        EXPECT_EQ(biosComBase(pc, i), expected[i].fitted ? expected[i].base : 0) << "COM" << i + 1;
        for (uint16_t reg = 0; reg < 8; ++reg)
            EXPECT_EQ(pc.machine().ports().owner(uint16_t(expected[i].base + reg)), uart) << "COM" << i + 1;
        if (!uart) continue;
        EXPECT_EQ(uart->irq(), expected[i].irq);
        EXPECT_EQ(uart->model(), UartModel::Uart16550A);
    }
    EXPECT_EQ(pc.com(1)->modemStatus(), ModemStatus{}) << "nothing on COM2 raises a line";
}

// The profile fits an 8250 on COM1, leaves COM2 empty and moves COM4 to base 2E0h on IRQ 10 with a
// 16450; COM3 keeps the default.
TEST(PcComPorts, ProfileChoosesWhatHangsWhereAndWhichUart) {
    MachineProfile profile;
    ASSERT_EQ(parseProfile("[serial]\ncom1 = uart,uart=8250\ncom2 = none\ncom4 = sim:615,base=2e0,irq=10,uart=16450\n",
                           pcSettings(), profile),
              "");
    Pc pc{profile};
    ASSERT_EQ(pc.error(), "");
    ASSERT_NE(pc.com(0), nullptr);
    EXPECT_EQ(pc.com(0)->model(), UartModel::Uart8250);
    EXPECT_EQ(pc.com(1), nullptr);
    // With no owner at 2F8h, a read from its line status register returns 0xFF instead of a UART's
    // status.
    EXPECT_EQ(pc.machine().ports().in8(0x2F8 + kLsr), 0xFF) << "no UART answers at 2F8h";
    ASSERT_NE(pc.com(3), nullptr);
    EXPECT_EQ(pc.com(3)->base(), 0x2E0);
    EXPECT_EQ(pc.com(3)->irq(), 10);
    EXPECT_EQ(pc.com(3)->model(), UartModel::Uart16450);
}

// Each attach value must fail to build, and the error has to name both the port prefix and the
// attach detail that caused it, so each bad value is checked twice.
TEST(PcComPorts, AFarSideThatCannotBeBuiltMakesThePcUnusable) {
    struct Case {
        int port;
        const char* attach;
        const char* mentions;
    } cases[] = {
        {0, "sim:9999", "COM1: "},
        {0, "sim:9999", "9999"},
        {1, "host:/nonexistent/vtkit-tty", "COM2: "},
        {1, "host:/nonexistent/vtkit-tty", "/nonexistent/vtkit-tty"},
    };
    for (auto& c : cases) {
        MachineProfile profile;
        // Only the one port's attach changes; every other setting stays at its default.
        profile.module<SerialSettings>().com[c.port].attach = c.attach;
        Pc pc{profile};
        EXPECT_NE(pc.error().find(c.mentions), std::string::npos) << c.attach << ": " << pc.error();
    }
}

// The simulated 7210 on COM1 sees the glass: with RTS up it reports a touch
// as Vireo packets through the UART.
TEST(PcComPorts, AFingerOnTheGlassReachesTheUartOfCom1) {
    Pc pc{MachineProfile{}};
    ASSERT_EQ(pc.error(), "");
    Machine& m = pc.machine();
    // With DLAB set, offset 0 and offset 1 are the divisor latch low and high bytes, so the next
    // two writes set the divisor to 000Ch.
    m.out8(0x3F8 + kLcr, kLcrDlab);
    m.out8(0x3F8 + kIer, 0x00);
    m.out8(0x3F8 + kRbrThr, 0x0C);
    // Writing 03h clears DLAB and selects 8 data bits, no parity and 1 stop bit.
    m.out8(0x3F8 + kLcr, 0x03);
    m.out8(0x3F8 + kMcr, kMcrDtr | kMcrRts | kMcrOut2);
    pc.glass().touch(0.5, 0.5);
    std::vector<uint8_t> got;
    // Polls 1000 times at 100 µs steps, so about 100 ms of virtual time, and takes each byte as
    // soon as the line status shows data ready.
    for (int i = 0; i < 1000; ++i) {
        m.delay(100 * kMicrosecond);
        if (m.in8(0x3F8 + kLsr) & kLsrDataReady) got.push_back(m.in8(0x3F8 + kRbrThr));
    }
    // The two bytes may come at any point in the received stream, so the test searches for them as
    // a contiguous run.
    const uint8_t touchPacket[] = {0x55, 0x54};
    EXPECT_NE(std::search(got.begin(), got.end(), std::begin(touchPacket), std::end(touchPacket)), got.end())
        << got.size() << " bytes";
}

// A PC given up while its program still runs: the program unwinds (its
// exit from DOS included) while DOS is still there, which the sanitized
// build checks, and the PC's memory shows the unwinding ran to its end.
TEST(PcLifetime, APcGoesWithItsProgramStillRunning) {
    testing::TempDrive drive;
    MachineProfile profile;
    profile.module<DriveSettings>().mounts = {drive.mount('C')};
    bool unwound = false;
    {
        Pc pc(profile);
        ASSERT_EQ(pc.error(), "");
        testing::installProgram(pc.dos(), drive.path(), "LOOP.COM", "LOOP",
                                [&unwound](Machine& m, Process&) -> int {
                                    // The destructor of Mark sets the flag only when the program's
                                    // stack frame is unwound, because the loop below never
                                    // returns.
                                    struct Mark {
                                        bool& done;
                                        ~Mark() { done = true; }
                                    } mark{unwound};
                                    for (;;) m.idle();
                                },
                                16);
        pc.machine().startGuest([&pc] { pc.dos().exec("C:\\LOOP.COM", ""); });
        // A true result means the machine is still running after 100 ms, so the program is still
        // inside its loop when the block ends.
        ASSERT_TRUE(pc.machine().runFor(100 * kMillisecond));
    }
    // The Pc was destroyed at the closing brace, so the flag proves that destruction unwound the
    // guest program.
    EXPECT_TRUE(unwound);
}

// A stand-in for the command interpreter: it reports itself started and then
// waits for whatever the host posts, so the platform's session is tested
// without the application's shell.
ShellSetup waitingShell() {
    // The install step registers a program that marks the shell as started, which is what
    // Session::boot waits for, and then idles forever.
    return {"C:\\WAIT.COM", [](Dos& dos, const DriveMount& c, ShellLink& link, bool) {
                testing::installProgram(dos, c.hostDir, "WAIT.COM", "WAIT",
                                        [&link](Machine& m, Process&) -> int {
                                            link.setShellStarted();
                                            for (;;) m.idle();
                                        },
                                        16);
                // An empty string tells boot that set-up succeeded.
                return std::string();
            }};
}

// Sessions built by each test itself, without an autoexec or the kit.
class SessionOnTempDrive : public testing::BootedSessionTest {
protected:
    SessionOnTempDrive() : BootedSessionTest(waitingShell()) {}
    SessionOptions options() const { return BootedSessionTest::options(false, false); }
};

TEST_F(SessionOnTempDrive, FingerReachesTheGlassAtTheNextYieldClampedToTheScreen) {
    Session session(options());
    ASSERT_EQ(session.boot(), "");
    Glass& glass = session.pc().glass();

    // Both coordinates lie outside 0..1, so they must arrive clamped: 1.4 becomes 1.0 and -0.25
    // becomes 0.0.
    session.fingerDown(1.4, -0.25, 90);
    EXPECT_FALSE(glass.finger().down) << "taken by the machine, not by the host thread";
    session.runFor(kMillisecond);
    EXPECT_TRUE(glass.finger().down);
    EXPECT_EQ(glass.finger().x, 1.0);
    EXPECT_EQ(glass.finger().y, 0.0);
    EXPECT_EQ(glass.finger().pressure, 90);

    // This call uses the default pressure; the move and the lift are both posted before the
    // machine runs, so the run must apply them in order.
    session.fingerDown(0.25, 0.75);
    session.fingerUp();
    session.runFor(kMillisecond);
    EXPECT_FALSE(glass.finger().down);
    EXPECT_EQ(glass.finger().x, 0.25) << "moves and lifts arrive in order";
}

// Each case breaks one option, and the boot message has to start with the text for the first check
// that fails.
TEST_F(SessionOnTempDrive, BootFailsWithTheFirstProblemFound) {
    struct Case {
        const char* what;
        std::function<void(SessionOptions&)> change;
        std::string messageStart;
    };
    const Case cases[] = {
        {"no shell", [](SessionOptions& o) { o.shell = {}; }, "no command interpreter is given"},
        {"the PC", [](SessionOptions& o) { o.profile.module<SerialSettings>().com[2].attach = "sim:12"; }, "cannot build the PC: COM3: "},
        {"the shell's set-up",
         [](SessionOptions& o) {
             o.shell.install = [](Dos&, const DriveMount&, ShellLink&, bool) { return std::string("no room"); };
         },
         "no room"},
        {"the shell's file", [](SessionOptions& o) { o.shell.path = "C:\\NONE.COM"; },
         "cannot start C:\\NONE.COM: file not found"},
    };
    for (const Case& c : cases) {
        SessionOptions o = options();
        c.change(o);
        Session session(o);
        // With position 0, rfind can only match at the start, so this checks that the message
        // begins with the expected text.
        EXPECT_EQ(session.boot().rfind(c.messageStart, 0), 0u) << c.what;
    }
}

}  // namespace
}  // namespace vt
