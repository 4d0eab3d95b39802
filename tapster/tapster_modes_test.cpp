// TAPSTER with the console library's BIOS output, the flashed zone, the word
// under the touch, touches held back until "do stuff", and the settings the
// driver sees.
#include <gtest/gtest.h>

#include "lib/console/console.h"
#include "tests/support/tapster_test_support.h"

namespace vt::tapster::testing {
namespace {

// The console library writing through the video BIOS: the command never
// reaches the screen, the text around it does.
TEST_F(TapsterTest, TheConsoleLibrarysBiosOutputCarriesCommands) {
    install();
    Keys keys;
    body = [&](Machine& m, Process&) {
        Console con(m, Console::Output::Bios);
        con.GotoXY(1, 20);
        con.Write("left" + command("ver") + "right");
        keys = drain(m);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(keys, keysOf("1.2\r"));
    std::string row = session->screen().rowText(19);
    EXPECT_TRUE(row.starts_with("left")) << row;
    EXPECT_EQ(row.find("ver"), std::string::npos) << row;
    EXPECT_NE(row.find("right"), std::string::npos) << row;
}

TEST_F(TapsterTest, TheTouchedZoneFlashesAndComesBack) {
    install();
    Keys keys;
    body = [&](Machine& m, Process& p) {
        loadTarget(m, 1, {{10, 12, 5, 5, "A"}});
        dosPrint(m, p, command("sf=2000"));
        dosPrint(m, p, command("ts1,5"));
        keys = drain(m);
        return 0;
    };
    start();
    uint8_t before = session->screen().attrAt(10, 4);
    tapCell(11, 5);
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    uint8_t during = session->screen().attrAt(10, 4);
    finish();
    EXPECT_EQ(during, uint8_t(((before & 0x07) << 4) | ((before >> 4) & 0x07) | (before & 0x88)));
    EXPECT_NE(during, before);
    EXPECT_EQ(session->screen().attrAt(10, 4), before);
    EXPECT_EQ(session->screen().attrAt(12, 4), before);
    EXPECT_EQ(keys, keysOf("A\r"));
}

TEST_F(TapsterTest, TheWordUnderTheTouch) {
    install();
    Keys word, none;
    body = [&](Machine& m, Process& p) {
        loadTarget(m, 1, {{1, 80, 10, 10, ".\"fallback"}});
        Regs r;
        r.ax = 0x0200;
        r.dx = 0x0900;  // row 10, column 1
        m.intr(0x10, r);
        biosPrint(m, "hello world2 ");
        dosPrint(m, p, command("ts1,5"));
        word = drain(m);
        dosPrint(m, p, command("ts1,5"));
        none = drain(m);
        return 0;
    };
    start();
    tapCell(9, 10);
    ASSERT_TRUE(session->runFor(500 * kMillisecond));
    tapCell(6, 10);
    finish();
    EXPECT_EQ(word, keysOf("world2\r"));
    EXPECT_EQ(none, keysOf(".\"fallback\r"));
}

// Time -3: the user routine queues the keys and holds them until "ds".
TEST_F(TapsterTest, TouchModeThreeWaitsForDoStuff) {
    install();
    Keys held, released;
    body = [&](Machine& m, Process& p) {
        loadTarget(m, 1, {{10, 20, 5, 7, "Yes"}});
        dosPrint(m, p, command("ts1,-3"));
        m.delay(2 * kSecond);
        held = drain(m);
        dosPrint(m, p, command("ds"));
        released = drain(m);
        dosPrint(m, p, command("di"));
        return 0;
    };
    start();
    tapCell(15, 6);
    finish();
    EXPECT_EQ(held, Keys{});
    EXPECT_EQ(released, keysOf("Yes\r"));
}

// Time -3 with the character and empty settings: a real key the program
// asks for also goes into the held queue after a separator, so "ds" hands
// it out once more in its place.
TEST_F(TapsterTest, TouchModeThreeQueuesARealKeyAfterASeparator) {
    install();
    uint16_t read = 0;
    std::vector<uint16_t> queued;
    Keys released;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, command("sc+"));
        dosPrint(m, p, command("se+"));
        dosPrint(m, p, command("ts0,-3"));
        m.delay(1 * kSecond);
        read = readKeys(m, 1)[0];
        uint16_t seg = m.vector(0x2F).seg;
        for (uint16_t i = 0; i < m.mem().rd16(FarPtr(seg, layout::kKeyCount)) && i < 4; ++i)
            queued.push_back(m.mem().rd16(FarPtr(seg, uint16_t(layout::kKeyQueue + 2 * i))));
        dosPrint(m, p, command("ds"));
        released = readKeys(m, 1);
        dosPrint(m, p, command("di"));
        return 0;
    };
    start();
    ASSERT_TRUE(session->pressKey("q"));
    finish();
    EXPECT_EQ(read & 0xFF, uint16_t('q'));
    EXPECT_EQ(queued, (std::vector<uint16_t>{0, read}));
    EXPECT_EQ(released, Keys{read});
}

// The mode word the driver gets: t with the valid bit is FCh; valid off
// clears 20h; linefeed and return shape each typed text.
TEST_F(TapsterTest, SettingsReachTheDriverAndTheKeys) {
    install();
    std::vector<uint16_t> modes;
    Keys lineEnds;
    body = [&](Machine& m, Process& p) {
        auto driverMode = [&] {
            Regs r;
            r.ax = vtdrvr::GetInfo;
            r.ds = p.data.seg;
            r.bx = 0x400;
            m.intr(0x65, r);
            return m.mem().rd16(p.data + uint16_t(0x400 + vtdrvr::info::kMode));
        };
        dosPrint(m, p, command("smt"));
        modes.push_back(driverMode());
        dosPrint(m, p, command("svoff"));
        modes.push_back(driverMode());
        dosPrint(m, p, command("set mode to c"));
        modes.push_back(driverMode());
        dosPrint(m, p, command("slon"));
        dosPrint(m, p, command("sr-"));
        dosPrint(m, p, command("kfab"));
        lineEnds = drain(m);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(modes, (std::vector<uint16_t>{0xFC, 0xDC, 0x9C}));
    EXPECT_EQ(lineEnds, (Keys{'a', 'b', 0x0A}));
}

// A lead-in inside a command is just a character of it; a new lead-in
// character given to the installed copy takes over.
TEST_F(TapsterTest, LeadInsInsideACommand) {
    install("-c126");
    Keys keys;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, "~~kfx~65~y/");
        keys = drain(m);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(keys, (Keys{'x', 'A', 'y', 0x0D}));
}

}  // namespace
}  // namespace vt::tapster::testing
