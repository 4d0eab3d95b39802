// TAPSTER's touch screens with fingers on the glass: zone texts and their
// codes, character mode, untouch and invalid results, coordinate and
// any-touch screens, every time form, the user routine, and the error beeps.
#include <gtest/gtest.h>

#include "lib/biosclock/elapsed_ticks.h"
#include "platform/hw/bios_data.h"
#include "tests/support/tapster_test_support.h"

namespace vt::tapster::testing {
namespace {

const std::vector<TapsterTest::Zone> kMenu = {
    {10, 20, 5, 7, "Yes|"},
    {30, 40, 5, 7, "~-59~"},
    {50, 60, 5, 7, "~300~"},
    {10, 20, 15, 17, ".*", {7, 42}},
    {30, 40, 15, 17, ".#"},
};

class TapsterTouchTest : public TapsterTest {
public:
    // The program loads the menu into buffer 1, prints `setup` commands and
    // then `ts`, and keeps the keys that come; the test touches `cell`.
    Keys touchOnce(const std::vector<std::string>& setup, const std::string& ts, int col, int row) {
        Keys keys;
        body = [&](Machine& m, Process& p) {
            loadTarget(m, 1, kMenu);
            for (auto& c : setup) dosPrint(m, p, command(c));
            dosPrint(m, p, command(ts));
            keys = drain(m);
            return 0;
        };
        start();
        tapCell(col, row);
        finish();
        return keys;
    }
};

TEST_F(TapsterTouchTest, ZoneTextsWithBarsAndCodes) {
    install();
    EXPECT_EQ(touchOnce({}, "ts1,5", 15, 6), (Keys{'Y', 'e', 's', kEnter, kEnter}));
    EXPECT_EQ(touchOnce({}, "ts1,5", 35, 6), (Keys{0x3B00, kEnter}));
    markTones();
    EXPECT_EQ(touchOnce({}, "ts1,5", 55, 6), Keys{});
    EXPECT_EQ(errorBeeps(), 7);
    EXPECT_EQ(touchOnce({}, "ts1,5", 15, 16), keysOf("007,042\r"));
    EXPECT_EQ(touchOnce({}, "ts1,5", 33, 17), keysOf("033,017\r"));
}

TEST_F(TapsterTouchTest, CharacterModeGivesSingleKeys) {
    install();
    EXPECT_EQ(touchOnce({"sc+"}, "ts1,5", 15, 6), Keys{'Y'});
    // Valid off: a touch outside every zone is reported.
    EXPECT_EQ(touchOnce({"sc+", "svoff"}, "ts1,5", 70, 20), Keys{'?'});
    EXPECT_EQ(touchOnce({"sc-", "sv-"}, "ts1,5", 70, 20), keysOf("INVALID\r"));
}

// Mode u streams every point of a touch and reports the untouch: the
// program asks again and again until the lift comes through.
TEST_F(TapsterTouchTest, AnUntouchIsTypedInUntouchMode) {
    install();
    std::vector<Keys> results;
    body = [&](Machine& m, Process& p) {
        loadTarget(m, 1, kMenu);
        dosPrint(m, p, command("smu"));
        do {
            dosPrint(m, p, command("ts1,-1"));
            results.push_back(drain(m));
        } while (results.size() < 100 && results.back() == keysOf("Yes\r\r"));
        return 0;
    };
    start();
    session->fingerDown(14.5 / 80, 5.5 / 25);
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    session->fingerUp();
    finish();
    ASSERT_GE(results.size(), 2u);
    EXPECT_EQ(results.front(), keysOf("Yes\r\r"));
    EXPECT_EQ(results.back(), keysOf("UT\r"));
}

TEST_F(TapsterTouchTest, CoordinateAndAnyTouchScreens) {
    install();
    EXPECT_EQ(touchOnce({}, "ts-1,10", 40, 12), keysOf("040,012\r"));
    Keys keys;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, command("ts-5,10"));
        keys = drain(m);
        return 0;
    };
    start();
    tapGlass(320.5 / 640, 240.5 / 480);
    finish();
    EXPECT_EQ(keys, keysOf("320,240\r"));
    EXPECT_EQ(touchOnce({}, "ts0,10", 70, 20), keysOf("*\r"));
    EXPECT_EQ(touchOnce({"sc+"}, "ts0,10", 70, 20), Keys{'*'});
}

// Without a touch: t seconds is t x 18.2 ticks, midnight or not; 0 looks
// once; -0 times out at once; -1 waits as long as it takes.
TEST_F(TapsterTouchTest, EveryTimeForm) {
    install();
    struct Case {
        const char* ts;
        Keys keys;
        uint32_t minTicks, maxTicks;
        uint32_t ticksToMidnight = 0;  // the BIOS count set this far before the wrap, if not 0
    } cases[] = {
        {"ts1,5", keysOf("TIMEOUT\r"), 91, 92},
        {"ts1,5", keysOf("TIMEOUT\r"), 91, 92, 10},
        {"ts1,1", keysOf("TIMEOUT\r"), 18, 19},
        {"ts1,0", {}, 0, 1},
        {"ts1,-0", keysOf("TIMEOUT\r"), 0, 1},
    };
    for (const Case& c : cases) {
        Keys keys;
        uint32_t ticks = 0;
        body = [&](Machine& m, Process& p) {
            loadTarget(m, 1, kMenu);
            if (c.ticksToMidnight) m.mem().wr32(bda::at(bda::kTicks), bda::kTicksPerDay - c.ticksToMidnight);
            uint32_t before = readBiosTicks(m);
            dosPrint(m, p, command(c.ts));
            ticks = ticksBetween(before, readBiosTicks(m));
            keys = drain(m);
            return 0;
        };
        ASSERT_EQ(exec("C:\\TPROG"), 0);
        EXPECT_EQ(keys, c.keys) << c.ts;
        EXPECT_GE(ticks, c.minTicks) << c.ts;
        EXPECT_LE(ticks, c.maxTicks) << c.ts;
    }
    // -1: still waiting after a minute; the touch then ends the wait.
    Keys keys;
    body = [&](Machine& m, Process& p) {
        loadTarget(m, 1, kMenu);
        dosPrint(m, p, command("ts1,-1"));
        keys = drain(m);
        return 0;
    };
    start();
    ASSERT_TRUE(session->runFor(60 * kSecond));
    EXPECT_TRUE(session->commandRunning());
    tapCell(15, 6);
    finish();
    EXPECT_EQ(keys, keysOf("Yes\r\r"));
}

TEST_F(TapsterTouchTest, AKeyDuringTheWait) {
    install();
    Keys keys;
    body = [&](Machine& m, Process& p) {
        loadTarget(m, 1, kMenu);
        dosPrint(m, p, command("ts1,-1"));
        keys = drain(m);
        dosPrint(m, p, command("sk+"));
        dosPrint(m, p, command("ts1,-1"));
        Keys more = drain(m);
        keys.insert(keys.end(), more.begin(), more.end());
        return 0;
    };
    start();
    ASSERT_TRUE(session->pressKey("q"));
    ASSERT_TRUE(session->runFor(300 * kMillisecond));
    ASSERT_TRUE(session->pressKey("w"));
    finish();
    // Keyboard off: the key is thrown away and ERROR typed; on: "^" and the
    // key stays for the program.
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(Keys(keys.begin(), keys.begin() + 6), keysOf("ERROR\r"));
    EXPECT_EQ(keys[6], uint16_t('^'));
    EXPECT_EQ(keys[7] & 0xFF, uint16_t('w'));
}

// Time -2: touches become keys from the driver's user routine, and a
// program waiting in a keyboard read gets them as they come.
TEST_F(TapsterTouchTest, TouchModeTwoServesAWaitingRead) {
    install();
    Keys keys;
    body = [&](Machine& m, Process& p) {
        loadTarget(m, 1, kMenu);
        dosPrint(m, p, command("ts1,-2"));
        keys = readKeys(m, 5);
        dosPrint(m, p, command("en"));
        return 0;
    };
    start();
    EXPECT_TRUE(session->commandRunning());
    tapCell(15, 6);
    finish();
    EXPECT_EQ(keys, (Keys{'Y', 'e', 's', kEnter, kEnter}));
}

TEST_F(TapsterTouchTest, ErrorBeepCounts) {
    install();
    struct Case {
        std::vector<std::string> commands;
        int beeps;
    } cases[] = {
        {{"bogus"}, 1},
        {{"sb on"}, 1},
        {{"sbon"}, 0},
        {{"set nothing"}, 1},
        {{"smx"}, 1},
        {{"sb=900"}, 1},
        {{"dd"}, 1},
        {{"ts2,5"}, 8},
        {{"ts-10,5"}, 8},
        {{"ts1,-4"}, 1},
        {{"ts1"}, 2},  // no comma: one signal, then no time: another
        {{"en", "ts1,5"}, 6},
        {{"kf~300~"}, 7},
    };
    for (const Case& c : cases) {
        body = [&](Machine& m, Process& p) {
            for (auto& text : c.commands) dosPrint(m, p, command(text));
            drain(m);
            return 0;
        };
        markTones();
        ASSERT_EQ(exec("C:\\TPROG"), 0);
        EXPECT_EQ(errorBeeps(), c.beeps) << c.commands.back();
    }
}

// The acceptance beep: 900 Hz unless changed, none with beep off.
TEST_F(TapsterTouchTest, AcceptanceBeep) {
    install();
    markTones();
    touchOnce({"sb=1200,30"}, "ts1,5", 15, 6);
    int at1200 = 0;
    for (const Tone& tone : machine().speaker().tones())
        if (tone.hz > 1195 && tone.hz < 1205 && tone.duration >= 25 * kMillisecond) ++at1200;
    EXPECT_EQ(at1200, 1);
    markTones();
    touchOnce({"sb-"}, "ts1,5", 15, 6);
    EXPECT_TRUE(machine().speaker().tones().empty());
}

}  // namespace
}  // namespace vt::tapster::testing
