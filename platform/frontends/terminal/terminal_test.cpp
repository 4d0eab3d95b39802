// The terminal front end's loop on a pseudo-terminal: whichever way the
// process ends, the terminal is left as the front end found it.
#include "platform/frontends/terminal/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/pc/shell_link.h"
#include "tests/support/booted_pc.h"

namespace vt {
namespace {

using namespace std::chrono_literals;

// A command interpreter that starts, waits at yield points for a key and
// then spins without one, as a program stuck in a tight loop would.
ShellSetup stuckShell() {
    return {"C:\\STUCK.COM", [](Dos& dos, const DriveMount& c, ShellLink& link, bool) {
                testing::installProgram(dos, c.hostDir, "STUCK.COM", "STUCK",
                                        [&link](Machine& m, Process&) -> int {
                                            link.setShellStarted();
                                            for (;;) {
                                                Regs r;
                                                r.ax = 0x0100;
                                                m.intr(0x16, r);
                                                if (!r.zf()) break;
                                                m.idle();
                                            }
                                            static std::atomic<uint64_t> spins{0};
                                            for (;;) spins.fetch_add(1, std::memory_order_relaxed);
                                        },
                                        16);
                return std::string();
            }};
}

class TerminalDeathTest : public testing::BootedSessionTest {
protected:
    TerminalDeathTest() : BootedSessionTest(stuckShell()) {}
};

TEST_F(TerminalDeathTest, AStuckGuestEndsTheProcessWithTheTerminalRestored) {
    // Forked, not re-run: the child must use this very terminal.
    GTEST_FLAG_SET(death_test_style, "fast");
    int master = -1, slave = -1;
    struct winsize size {};
    size.ws_col = 80;
    size.ws_row = 25;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    struct termios before {};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);

    EXPECT_EXIT(
        {
            // Someone has to read what the front end draws, or its writes
            // block; once it draws, the terminal is raw and a key starts the spin.
            std::thread([master] {
                char buffer[4096];
                bool typed = false;
                while (::read(master, buffer, sizeof buffer) > 0)
                    if (!typed) typed = ::write(master, "x", 1) == 1;
            }).detach();
            Session session(options(false, false));
            if (!session.boot().empty()) std::_Exit(1);
            session.pc().machine().setStallLimit(300ms);
            runTerminal(session, TerminalOptions{slave, slave});
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(Machine::kStalledExitCode), "vtpc: STUCK ran without a yield point");

    struct termios after {};
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "echo and line editing are back";
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    ::close(master);
    ::close(slave);
}

}  // namespace
}  // namespace vt
