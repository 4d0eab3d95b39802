// TAPSTER's file commands as a program uses them: targets loaded with "sz"
// from BINPATH or a written path and touched, the error beeps of the target
// and picture commands, and the screen and cursor commands.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/hw/bios_data.h"
#include "tapster/target_file.h"
#include "tests/support/tapster_test_support.h"

namespace vt::tapster::testing {
namespace {

constexpr std::array<int16_t, 6> kCells = {1, 80, 1, 25, 1, 15};

TEST_F(TapsterTest, TargetsLoadedFromBinPathAndAWrittenPath) {
    std::filesystem::create_directory(drive / "BINS");
    // Both files have one zone with the same bounds and cell grid, so only the zone text tells
    // them apart.
    tempDrive.write("BINS/MENU.BIN", targetFileImage(kCells, {{10, 20, 5, 7, "Menu"}}));
    tempDrive.write("OTHER.BIN", targetFileImage(kCells, {{10, 20, 5, 7, "Other"}}));
    run("SET BINPATH=C:\\BINS");
    // Two buffers are installed, so the written path in "set targets to 2" has a buffer to load
    // into.
    install("-b2,2082");
    Keys first, second;
    body = [&](Machine& m, Process& p) {
        // A bare name is looked up in BINPATH; the next command gives its own path.
        dosPrint(m, p, command("sz1,menu"));
        dosPrint(m, p, command("set targets to 2, c:\\other"));
        dosPrint(m, p, command("ts1,5"));
        first = drain(m);
        dosPrint(m, p, command("ts2,5"));
        second = drain(m);
        return 0;
    };
    markTones();
    start();
    // The taps hit the same cell. The first brings back the menu file's text and the second the
    // other file's, each ending in carriage return 0Dh.
    tapCell(15, 6);
    ASSERT_TRUE(session->runFor(500 * kMillisecond));
    tapCell(15, 6);
    finish();
    EXPECT_EQ(errorBeeps(), 0);
    EXPECT_EQ(first, (Keys{'M', 'e', 'n', 'u', 0x0D}));
    EXPECT_EQ(second, (Keys{'O', 't', 'h', 'e', 'r', 0x0D}));
}

TEST_F(TapsterTest, FileCommandBeeps) {
    // 51 zones load without a beep, while 52 give five beeps.
    std::vector<TargetZone> zones51(51, TargetZone{1, 2, 1, 2, "z"});
    tempDrive.write("FULL.BIN", targetFileImage(kCells, zones51));
    std::vector<TargetZone> zones52(52, TargetZone{1, 2, 1, 2, "z"});
    tempDrive.write("BIG.BIN", targetFileImage(kCells, zones52));
    std::vector<uint8_t> lying = targetFileImage(kCells, {{1, 2, 1, 2, "a"}, {1, 2, 1, 2, "b"}, {1, 2, 1, 2, "c"}});
    // Byte 28h of an image built with three zones is overwritten with 4; that load gives four
    // beeps.
    lying[0x28] = 4;
    tempDrive.write("LYING.BIN", lying);
    // A picture of 200 bytes of 'x' is refused by view with two beeps.
    tempDrive.write("BAD.PIC", std::string(200, 'x'));
    install();
    struct Case {
        const char* command;
        int beeps;
    } cases[] = {
        {"sz1,c:\\full", 0}, {"sz1,c:\\big", 5}, {"sz1,c:\\lying", 4}, {"sz1,c:\\none", 3},
        {"sz2,c:\\full", 8}, {"sz1", 1},         {"vpc:\\none", 2},  {"view c:\\bad", 2},
    };
    // Each case runs in a fresh program, and markTones just before it makes errorBeeps count only
    // that command's beeps. sz2 gives eight beeps here because the default installation has one
    // buffer.
    for (const Case& c : cases) {
        body = [&](Machine& m, Process& p) {
            dosPrint(m, p, command(c.command));
            return 0;
        };
        markTones();
        ASSERT_EQ(exec("C:\\TPROG"), 0);
        EXPECT_EQ(errorBeeps(), c.beeps) << c.command;
    }
}

TEST_F(TapsterTest, ScreenAndCursorCommands) {
    install();
    uint16_t hidden = 0, shown = 0;
    uint8_t mode = 0;
    body = [&](Machine& m, Process& p) {
        auto cursorShape = [&] {
            Regs r;
            r.ax = 0x0300;
            m.intr(0x10, r);
            return r.cx;
        };
        dosPrint(m, p, command("su-"));
        hidden = cursorShape();
        dosPrint(m, p, command("set cursor on"));
        shown = cursorShape();
        dosPrint(m, p, command("ss=1"));
        // The mode is read right after ss=1, before the later command changes it to 3.
        mode = m.mem().rd8(bda::at(bda::kVideoMode));
        dosPrint(m, p, command("set screen to 3"));
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(hidden, 0x2000);
    EXPECT_EQ(shown, 0x0607);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(mem().rd8(bda::at(bda::kVideoMode)), 3);
}

}  // namespace
}  // namespace vt::tapster::testing
