/*
 * Checks the console against a booted PC. Output tests run once for each output path, video memory
 * and video BIOS, and read the colour text page back cell by cell. The other console tests cover
 * text mode, the keyboard, ReadLn and the speaker. WaitingProgramTest runs each busy-wait loop
 * twice, with the machine's idle jumps on and off, and requires the same values at nearly the same
 * virtual times, with far fewer passes when jumping.
 */
#include "lib/console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "tests/support/booted_pc.h"
#include "platform/devices/keyboard.h"
#include "platform/hw/bios_data.h"
#include "lib/biosclock/bios_ticks.h"

namespace vt {
namespace {

using testing::PcTest;

// Character and attribute of a screen cell (0-based) on the colour page 0.
uint16_t cell(Machine& m, int col, int row) { return m.mem().rd16(FarPtr(0xB800, uint16_t((row * 80 + col) * 2))); }

class ConsoleOutputTest : public PcTest, public ::testing::WithParamInterface<Console::Output> {};

TEST_P(ConsoleOutputTest, WritesAtTheCursorInTheAttributeAndAdvances) {
    runProgram([&](Machine& m, Process&) {
        Console con(m, GetParam());
        con.TextAttr = 0x1E;
        // GotoXY counts from 1 and cell() from 0, so (5, 3) is screen column 4, row 2.
        con.GotoXY(5, 3);
        con.Write("Hi");
        EXPECT_EQ(cell(m, 4, 2), 0x1E00 | 'H');
        EXPECT_EQ(cell(m, 5, 2), 0x1E00 | 'i');
        EXPECT_EQ(con.WhereX(), 7);
        EXPECT_EQ(con.WhereY(), 3);
        // WriteLn puts '!' at column 7, then CR LF sends the cursor to the start of the next line,
        // X = 1 and Y = 4.
        con.WriteLn("!");
        EXPECT_EQ(con.WhereX(), 1);
        EXPECT_EQ(con.WhereY(), 4);
    });
}

TEST_P(ConsoleOutputTest, WindowWrapsAndScrollsInsideItselfOnly) {
    runProgram([&](Machine& m, Process&) {
        Console con(m, GetParam());
        con.GotoXY(1, 1);
        con.Write('#');  // outside the window, must stay
        // Screen columns 10 to 14 and rows 4 to 5 in 0-based cells.
        con.Window(11, 5, 15, 6);  // 5 columns, 2 rows
        con.TextAttr = 0x70;
        con.ClrScr();
        EXPECT_EQ(con.WhereX(), 1);
        EXPECT_EQ(con.WhereY(), 1);
        con.Write("abcdefghijklm");  // 13 characters: wraps twice, scrolls once
        // 'abcde' fills the first line and 'fghij' the second. 'k' then leaves the last line, so
        // the window scrolls up: 'fghij' moves to screen row 4, and 'klm' starts the blank line
        // brought in at row 5.
        EXPECT_EQ(cell(m, 10, 4), 0x7000 | 'f');
        EXPECT_EQ(cell(m, 14, 4), 0x7000 | 'j');
        EXPECT_EQ(cell(m, 10, 5), 0x7000 | 'k');
        EXPECT_EQ(cell(m, 12, 5), 0x7000 | 'm');
        // The cell after 'm' is part of the line the scroll cleared, so it is a blank in attribute
        // 70h.
        EXPECT_EQ(cell(m, 13, 5), 0x7000 | ' ');
        EXPECT_EQ(uint8_t(cell(m, 0, 0)), '#');
        EXPECT_EQ(uint8_t(cell(m, 15, 4)), ' ');  // right of the window
        EXPECT_EQ(con.WhereX(), 4);
        EXPECT_EQ(con.WhereY(), 2);

        con.GotoXY(6, 1);  // outside the window: ignored
        EXPECT_EQ(con.WhereX(), 4);
        con.GotoXY(2, 1);
        con.TextAttr = 0x07;
        // ClrEol blanks from the cursor, screen column 11, to the window's right edge at column
        // 14, in the new attribute 07h. 'f' at column 10 stays as it was.
        con.ClrEol();
        EXPECT_EQ(cell(m, 10, 4), 0x7000 | 'f');
        EXPECT_EQ(cell(m, 11, 4), 0x0700 | ' ');
        EXPECT_EQ(cell(m, 14, 4), 0x0700 | ' ');
    });
}

// Each TEST_P runs once per output path, and the instances are named Direct and Bios.
INSTANTIATE_TEST_SUITE_P(Outputs, ConsoleOutputTest, ::testing::Values(Console::Output::Direct, Console::Output::Bios),
                         [](const auto& info) { return info.param == Console::Output::Direct ? "Direct" : "Bios"; });

class ConsoleTest : public PcTest {};

TEST_F(ConsoleTest, TextModeTakesTheNewScreenSizeAndNormalAttribute) {
    runProgram([&](Machine& m, Process&) {
        Console con(m);
        con.TextAttr = 0x1F;
        // Mode 1 gives a 40-column screen. The window becomes columns 1 to 40, the attribute
        // returns to 07h, and (40, 25) is the last cell.
        con.TextMode(1);
        EXPECT_EQ(m.mem().rd8(bda::at(bda::kVideoMode)), 1);
        EXPECT_EQ(con.TextAttr, 0x07);
        con.GotoXY(40, 25);
        EXPECT_EQ(con.WhereX(), 40);
        con.GotoXY(41, 1);  // off a 40-column screen
        EXPECT_EQ(con.WhereX(), 40);
    });
}

TEST_F(ConsoleTest, ExtendedKeysComeAsZeroThenScanCode) {
    runProgram([&](Machine& m, Process&) {
        Console con(m);
        EXPECT_FALSE(con.KeyPressed());
        // F1 and 'a' are queued first, and the 50 ms delay passes before anything is read.
        pc->keyboard().pressKey("F1");
        pc->keyboard().typeText("a");
        m.delay(50 * kMillisecond);
        EXPECT_TRUE(con.KeyPressed());
        // F1 comes as two reads: 0 first, then its scan code 3Bh. KeyPressed stays true between
        // the two reads because that second half is pending.
        EXPECT_EQ(con.ReadKey(), 0);
        EXPECT_TRUE(con.KeyPressed());
        EXPECT_EQ(con.ReadKey(), 0x3B);
        EXPECT_EQ(con.ReadKey(), 'a');
        EXPECT_FALSE(con.KeyPressed());
    });
}

TEST_F(ConsoleTest, ReadLnEditsWithBackspaceAndEscape) {
    runProgram([&](Machine& m, Process&) {
        Console con(m);
        con.GotoXY(1, 10);
        auto& kbd = pc->keyboard();
        // The whole line is queued before ReadLn runs. 'wrong' then Esc leaves an empty line, and
        // 'abx' then Backspace leaves 'ab'. Left adds nothing, and 'c' makes 'abc'.
        kbd.typeText("wrong");
        kbd.pressKey("Esc");
        kbd.typeText("abx");
        kbd.pressKey("Backspace");
        kbd.pressKey("Left");  // no meaning in a line
        kbd.typeText("c");
        kbd.pressKey("Enter");
        EXPECT_EQ(con.ReadLn(), "abc");
        std::string shown;
        // Row 10 must show only 'abc', with the erased characters blanked. Enter moves the cursor
        // on to row 11.
        for (int col = 0; col < 6; ++col) shown += char(cell(m, col, 9));
        EXPECT_EQ(shown, "abc   ");
        EXPECT_EQ(con.WhereY(), 11);
    });
}

TEST_F(ConsoleTest, ReadLnStopsTakingCharactersAtTheLimit) {
    runProgram([&](Machine& m, Process&) {
        Console con(m);
        // '4' and '5' arrive after the limit of 3 and are not taken; the CR ends the line.
        pc->keyboard().typeText("12345\r");
        EXPECT_EQ(con.ReadLn(3), "123");
    });
}

TEST_F(ConsoleTest, SoundDrivesTheSpeakerUntilNoSound) {
    std::vector<Tone> tones;
    Nanos delayed = 0;
    runProgram([&](Machine& m, Process&) {
        Console con(m);
        m.speaker().clearTones();
        Nanos before = m.now();
        con.Sound(900);
        con.Delay(20);
        con.NoSound();
        delayed = m.now() - before;
        tones = m.speaker().tones();
    });
    // Exactly one tone must be recorded: 900 Hz within 1 Hz, since the timer divisor is a whole
    // number, and about 20 ms long. Delay must not return early.
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].hz, 900, 1);
    EXPECT_NEAR(double(tones[0].duration), double(20 * kMillisecond), double(50 * kMicrosecond));
    EXPECT_GE(delayed, 20 * kMillisecond);
}

// Programs that only wait: for a key (the console library's KeyPressed, DOS
// functions 0Bh and 06h with DL=FFh) or for the BIOS tick to change.
class WaitingProgramTest : public PcTest {
protected:
    // One pass of a waiting loop: a value worth recording (a key read, a new
    // tick count), or nothing. A loop is made for the machine it runs on.
    using Pass = std::function<std::optional<uint32_t>()>;
    using Loop = std::function<Pass(Machine&)>;
    // Each recorded value with the virtual time it was seen, and the number of passes the loop
    // made.
    struct Watch {
        std::vector<std::pair<Nanos, uint32_t>> seen;
        long passes = 0;
    };

    // Runs the loop on a fresh PC's guest thread for `span` of virtual time,
    // with "ok" typed after 200 ms; with `jumps` off every pass costs its
    // yields, as the loop would on a PC.
    Watch watch(const Loop& loop, bool jumps, Nanos span) {
        // Each run gets a freshly booted PC, so the jumping and creeping runs start alike.
        pc.reset();
        boot();
        Machine& m = pc->machine();
        m.setIdleJumps(jumps);
        Pass pass = loop(m);
        Watch w;
        m.setTimeLimit(m.now() + span + kSecond);
        // The guest loop has no exit of its own; it spins until stop() below.
        m.startGuest([&] {
            for (;;) {
                ++w.passes;
                if (auto value = pass()) w.seen.push_back({m.now(), *value});
            }
        });
        m.runFor(200 * kMillisecond);
        // 'ok' is typed 200 ms in, and the run then continues for the rest of the span.
        m.post([this] { pc->keyboard().typeText("ok"); });
        m.runFor(span - 200 * kMillisecond);
        m.stop();
        m.runFor(0);
        return w;
    }
    // The loop with and without jumps: the same values at the same times.
    Watch expectSameAsCreeping(const Loop& loop, Nanos span, const std::string& what) {
        Watch jumping = watch(loop, true, span), creeping = watch(loop, false, span);
        EXPECT_EQ(jumping.seen.size(), creeping.seen.size()) << what;
        for (size_t i = 0; i < std::min(jumping.seen.size(), creeping.seen.size()); ++i) {
            EXPECT_EQ(jumping.seen[i].second, creeping.seen[i].second) << what << " #" << i;
            // The matching values may be seen at most 2 µs apart.
            EXPECT_NEAR(double(jumping.seen[i].first), double(creeping.seen[i].first), double(2 * kMicrosecond))
                << what << " #" << i;
        }
        // More than 50000 creeping passes shows the loop really spun.
        EXPECT_GT(creeping.passes, 50000) << what;
        return jumping;
    }
};

// Issues INT 21h with AX and DX as given and returns the registers as the call left them.
Regs int21(Machine& m, uint16_t ax, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.dx = dx;
    m.intr(0x21, r);
    return r;
}

TEST_F(WaitingProgramTest, KeyChecksSeeEachKeyAtTheSameTimeInAFractionOfThePasses) {
    struct Case {
        const char* name;
        Loop loop;
    } cases[] = {
        {"KeyPressed",
         [](Machine& m) -> Pass {
             auto con = std::make_shared<Console>(m);
             return [con]() -> std::optional<uint32_t> {
                 // ReadKey is called only after KeyPressed, so a pass never blocks.
                 if (con->KeyPressed()) return uint8_t(con->ReadKey());
                 return std::nullopt;
             };
         }},
        {"INT 21h 0Bh",
         [](Machine& m) -> Pass {
             return [&m]() -> std::optional<uint32_t> {
                 // Function 0Bh sets AL to FFh when a key waits; function 07h then reads it.
                 if (int21(m, 0x0B00).al() == 0xFF) return int21(m, 0x0700).al();
                 return std::nullopt;
             };
         }},
        {"INT 21h 06h",
         [](Machine& m) -> Pass {
             return [&m]() -> std::optional<uint32_t> {
                 // Function 06h with DL = FFh reads without waiting; ZF set means no key.
                 Regs r = int21(m, 0x0600, 0x00FF);
                 if (!r.zf()) return r.al();
                 return std::nullopt;
             };
         }},
    };
    for (const Case& c : cases) {
        Watch jumping = expectSameAsCreeping(c.loop, 600 * kMillisecond, c.name);
        ASSERT_EQ(jumping.seen.size(), 2u) << c.name;
        EXPECT_EQ(jumping.seen[0].second, uint32_t('o')) << c.name;
        EXPECT_EQ(jumping.seen[1].second, uint32_t('k')) << c.name;
        // 600 ms is about 11 timer ticks at about 18.2 per second.
        EXPECT_LT(jumping.passes, 200) << c.name << ": about 11 ticks and the key strokes";
    }
}

TEST_F(WaitingProgramTest, ATickWaitSeesEveryTickInOrderAtItsOwnTime) {
    Loop newTick = [](Machine& m) -> Pass {
        // Starting at UINT32_MAX makes the first read count as new, so the count at the start is
        // recorded.
        auto last = std::make_shared<uint32_t>(UINT32_MAX);
        return [&m, last]() -> std::optional<uint32_t> {
            uint32_t t = readBiosTicks(m);
            if (t == *last) return std::nullopt;
            *last = t;
            return t;
        };
    };
    Watch jumping = expectSameAsCreeping(newTick, kSecond, "tick");
    EXPECT_EQ(jumping.seen.size(), 19u) << "the count at the start and 18 ticks in a second";

    // Ten minutes of it: every count once, in order, one timer period apart,
    // and a few passes per tick.
    Watch tenMinutes = watch(newTick, true, 600 * kSecond);
    // 600 s at about 18.2 ticks per second is about 10920 ticks.
    ASSERT_GE(tenMinutes.seen.size(), 10920u);
    for (size_t i = 1; i < tenMinutes.seen.size(); ++i) {
        ASSERT_EQ(tenMinutes.seen[i].second, tenMinutes.seen[i - 1].second + 1) << i;
        if (i == 1) continue;  // the loop started part of the way into a tick
        Nanos gap = tenMinutes.seen[i].first - tenMinutes.seen[i - 1].first;
        // Each later gap must be one full timer period of 10000h PIT clocks, within 5 µs.
        ASSERT_NEAR(double(gap), double(pitClocksToNanos(0x10000)), double(5 * kMicrosecond)) << i;
    }
    // Fewer than four passes per tick.
    EXPECT_LT(tenMinutes.passes, long(4 * tenMinutes.seen.size()));
}

}  // namespace
}  // namespace vt
