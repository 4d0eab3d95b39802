/*
 * Runs the console's output, windowing, mode switching, keyboard reading, line input and sound
 * inside DOS programs on a booted PC. Results are checked in the colour text buffer, the BIOS data
 * area, the cursor position and the speaker's recorded tones. The output tests run once for each
 * Console::Output value, so the direct path and the BIOS path must leave the same cells. Console
 * coordinates are 1-based, while cell takes 0-based screen positions.
 */
#include "platform/console/console.h"

#include <gtest/gtest.h>

#include "platform/bios/bios_data.h"
#include "platform/console/guest_test_support.h"
#include "platform/devices/keyboard.h"

namespace vt {
namespace {

using testing::PcTest;

// Character and attribute of a screen cell (0-based) on the colour page 0.
uint16_t cell(Machine& m, int col, int row) { return m.mem().rd16(FarPtr(0xB800, uint16_t((row * 80 + col) * 2))); }

// Every test in this fixture runs for both Direct and Bios output.
class ConsoleOutputTest : public PcTest, public ::testing::WithParamInterface<Console::Output> {};

TEST_P(ConsoleOutputTest, WritesAtTheCursorInTheAttributeAndAdvances) {
    // GotoXY(5, 3) maps to screen cell (4, 2). After the two characters X is 7, and WriteLn
    // returns to column 1 of the next row.
    runProgram([&](Machine& m, Process&) {
        Console con(m, GetParam());
        con.TextAttr = 0x1E;
        con.GotoXY(5, 3);
        con.Write("Hi");
        EXPECT_EQ(cell(m, 4, 2), 0x1E00 | 'H');
        EXPECT_EQ(cell(m, 5, 2), 0x1E00 | 'i');
        EXPECT_EQ(con.WhereX(), 7);
        EXPECT_EQ(con.WhereY(), 3);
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
        con.Window(11, 5, 15, 6);  // 5 columns, 2 rows
        con.TextAttr = 0x70;
        con.ClrScr();
        EXPECT_EQ(con.WhereX(), 1);
        EXPECT_EQ(con.WhereY(), 1);
        // a-e fill the first row and f-j the second. k has no row left, so the window scrolls up
        // once: f-j move to screen row 4, and k-m land on row 5. The rest of that row stays blank
        // in attribute 70h.
        con.Write("abcdefghijklm");  // 13 characters: wraps twice, scrolls once
        EXPECT_EQ(cell(m, 10, 4), 0x7000 | 'f');
        EXPECT_EQ(cell(m, 14, 4), 0x7000 | 'j');
        EXPECT_EQ(cell(m, 10, 5), 0x7000 | 'k');
        EXPECT_EQ(cell(m, 12, 5), 0x7000 | 'm');
        EXPECT_EQ(cell(m, 13, 5), 0x7000 | ' ');
        EXPECT_EQ(uint8_t(cell(m, 0, 0)), '#');
        EXPECT_EQ(uint8_t(cell(m, 15, 4)), ' ');  // right of the window
        EXPECT_EQ(con.WhereX(), 4);
        EXPECT_EQ(con.WhereY(), 2);

        con.GotoXY(6, 1);  // outside the window: ignored
        EXPECT_EQ(con.WhereX(), 4);
        // Screen column 11 on row 4. ClrEol blanks from there to the window's right edge, column
        // 14, in the new attribute, and leaves the f in column 10.
        con.GotoXY(2, 1);
        con.TextAttr = 0x07;
        con.ClrEol();
        EXPECT_EQ(cell(m, 10, 4), 0x7000 | 'f');
        EXPECT_EQ(cell(m, 11, 4), 0x0700 | ' ');
        EXPECT_EQ(cell(m, 14, 4), 0x0700 | ' ');
    });
}

INSTANTIATE_TEST_SUITE_P(Outputs, ConsoleOutputTest, ::testing::Values(Console::Output::Direct, Console::Output::Bios),
                         [](const auto& info) { return info.param == Console::Output::Direct ? "Direct" : "Bios"; });

class ConsoleTest : public PcTest {};

TEST_F(ConsoleTest, TextModeTakesTheNewScreenSizeAndNormalAttribute) {
    // TextMode puts 1 in the BIOS mode byte and resets TextAttr to 07h, even though 1Fh was set.
    // Column 41 is then refused on the 40-column screen.
    runProgram([&](Machine& m, Process&) {
        Console con(m);
        con.TextAttr = 0x1F;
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
    // The delay lets both keystrokes reach the BIOS buffer. KeyPressed stays true after the 0,
    // because F1's scan code is still pending.
    runProgram([&](Machine& m, Process&) {
        Console con(m);
        EXPECT_FALSE(con.KeyPressed());
        pc->bios().keyboard().pressKey("F1");
        pc->bios().keyboard().typeText("a");
        m.delay(50 * kMillisecond);
        EXPECT_TRUE(con.KeyPressed());
        EXPECT_EQ(con.ReadKey(), 0);
        EXPECT_TRUE(con.KeyPressed());
        EXPECT_EQ(con.ReadKey(), 0x3B);
        EXPECT_EQ(con.ReadKey(), 'a');
        EXPECT_FALSE(con.KeyPressed());
    });
}

TEST_F(ConsoleTest, ReadLnEditsWithBackspaceAndEscape) {
    // Esc erases "wrong", Backspace drops x, and Left adds nothing, which leaves "abc". The screen
    // row keeps no trace of the erased text, and Enter moves the cursor down one row.
    runProgram([&](Machine& m, Process&) {
        Console con(m);
        con.GotoXY(1, 10);
        auto& kbd = pc->bios().keyboard();
        kbd.typeText("wrong");
        kbd.pressKey("Esc");
        kbd.typeText("abx");
        kbd.pressKey("Backspace");
        kbd.pressKey("Left");  // no meaning in a line
        kbd.typeText("c");
        kbd.pressKey("Enter");
        EXPECT_EQ(con.ReadLn(), "abc");
        std::string shown;
        for (int col = 0; col < 6; ++col) shown += char(cell(m, col, 9));
        EXPECT_EQ(shown, "abc   ");
        EXPECT_EQ(con.WhereY(), 11);
    });
}

TEST_F(ConsoleTest, ReadLnStopsTakingCharactersAtTheLimit) {
    runProgram([&](Machine& m, Process&) {
        Console con(m);
        pc->bios().keyboard().typeText("12345\r");
        EXPECT_EQ(con.ReadLn(3), "123");
    });
}

TEST_F(ConsoleTest, SoundDrivesTheSpeakerUntilNoSound) {
    // The tones and the elapsed time are copied out, and checked only after runProgram returns.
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
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].hz, 900, 1);
    EXPECT_NEAR(double(tones[0].duration), double(20 * kMillisecond), double(50 * kMicrosecond));
    EXPECT_GE(delayed, 20 * kMillisecond);
}

}  // namespace
}  // namespace vt
