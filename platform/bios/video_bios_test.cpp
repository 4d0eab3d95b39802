/*
 * Tests of the INT 10h video BIOS, each run on a fresh test machine carrying only the video parts
 * for one adapter profile. A test calls a service by AX and the other registers, then checks the
 * data area, the CRTC and attribute registers, video memory, the speaker or the card's text
 * snapshot. Parameterised suites cover mode sets per adapter, scroll windows, cursor shapes,
 * snapshot geometry, font loads and adapter identification. Plain tests cover cells, teletype,
 * pages, blink, ROM fonts and register preservation. The cell helpers take the column count from
 * the data area, so they follow the mode or font a test has set.
 */
#include "platform/bios/video_bios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/bios/video_test_support.h"
#include "platform/devices/fonts/rom_fonts.h"
#include "platform/hw/bios_data.h"

namespace vt {
namespace {

// Colour is the default, so every monochrome case (MDA, Hercules, mono EGA and VGA) must pass
// false.
MachineProfile profileOf(Adapter a, bool color = true) { return test::videoProfile(a, color); }

// A machine with only the video parts installed, and the text helpers.
struct VideoPc : test::VideoPc {
    using test::VideoPc::VideoPc;
    uint8_t bda8(uint16_t off) { return m.mem().rd8(bda::at(off)); }
    uint16_t bda16(uint16_t off) { return m.mem().rd16(bda::at(off)); }
    // Offsets count from the start of the segment and ignore the page start, so this reads page 0
    // only; row 3, column 4 at 80 columns gives (3 * 80 + 4) * 2 = 488 = 1E8h.
    uint16_t cell(int row, int col, uint16_t seg = 0xB800) {
        return m.mem().rd16(FarPtr(seg, uint16_t((row * bda16(bda::kColumns) + col) * 2)));
    }
    // Always writes at B800h, so it only fits colour text modes, unlike cell, which takes a
    // segment.
    void setCell(int row, int col, uint16_t v) {
        m.mem().wr16(FarPtr(0xB800, uint16_t((row * bda16(bda::kColumns) + col) * 2)), v);
    }
    // AH=02h with the page in BH and the position packed as DH row, DL column; CX is passed as 0.
    void gotoXY(int row, int col, uint8_t page = 0) { int10(0x0200, uint16_t(page << 8), 0, uint16_t((row << 8) | col)); }
    void type(const std::string& s) {
        // One teletype call (AH=0Eh) per character, with the character in AL.
        for (char c : s) int10(uint16_t(0x0E00 | uint8_t(c)));
    }
    uint8_t crtc(vga::crtc::Reg r) const { return card.crtc().reg(r); }
};

// ---- Mode set ------------------------------------------------------------------

struct ModeCase {
    const char* name;
    Adapter adapter;
    bool color;
    uint8_t mode;
    // Whether the mode set must take effect; when false, only the unchanged mode byte is checked.
    bool accepted;
    // The data area mode byte the profile boots with: 7 for monochrome, 3 for colour.
    uint8_t initialMode;
};

class SetMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(SetMode, AcceptsOnlyWhatTheDisplayCanShow) {
    const auto& c = GetParam();
    VideoPc pc(profileOf(c.adapter, c.color));
    EXPECT_EQ(pc.bda8(bda::kVideoMode), c.initialMode);
    uint16_t seg = textSegment(c.mode == 7);
    // A non-blank marker at the first cell, which an accepted mode set must clear to 0720h.
    pc.m.mem().wr16(FarPtr(seg, 0), 0x1E41);
    pc.int10(c.mode);
    if (!c.accepted) {
        EXPECT_EQ(pc.bda8(bda::kVideoMode), c.initialMode);
        return;
    }
    bool mono = c.mode == 7;
    // Modes 0 and 1 have 40 columns, every other mode accepted here has 80; the character height
    // is 8 on CGA, 16 on VGA and 14 on MDA, Hercules and EGA.
    int cols = c.mode < 2 ? 40 : 80;
    uint8_t height = c.adapter == Adapter::CGA ? 8 : c.adapter == Adapter::VGA ? 16 : 14;
    EXPECT_EQ(pc.bda8(bda::kVideoMode), c.mode);
    EXPECT_EQ(pc.bda16(bda::kColumns), cols);
    // 40 * 25 * 2 = 2000 bytes rounds up to 800h; 80 * 25 * 2 = 4000 bytes rounds up to 1000h.
    EXPECT_EQ(pc.bda16(bda::kPageSize), cols == 40 ? 0x800 : 0x1000);
    EXPECT_EQ(pc.bda16(bda::kPageStart), 0);
    EXPECT_EQ(pc.bda8(bda::kActivePage), 0);
    EXPECT_EQ(pc.bda16(bda::kCrtcPort), mono ? 0x3B4 : 0x3D4);
    EXPECT_EQ(pc.bda16(bda::kCursorShape), mono ? 0x0B0C : 0x0607);
    // Bit 20h of the mode select byte is the blink enable.
    EXPECT_TRUE(pc.bda8(bda::kModeSelect) & 0x20);
    EXPECT_EQ(pc.bda8(bda::kRowsMinus1), 24);
    EXPECT_EQ(pc.bda16(bda::kCharHeight), height);
    EXPECT_EQ(pc.crtc(vga::crtc::kMaxScanLine), height - 1);
    EXPECT_EQ(pc.m.mem().rd16(FarPtr(seg, 0)), 0x0720);
    // The last cell of a 25-row screen: for 80 columns, 80 * 25 * 2 - 2 = 3998.
    EXPECT_EQ(pc.m.mem().rd16(FarPtr(seg, uint16_t(cols * 25 * 2 - 2))), 0x0720);
    // Only pre-EGA cards keep the mode control register equal to the data area copy.
    if (!pc.card.egaClass()) {
        EXPECT_EQ(pc.card.modeControl(), pc.bda8(bda::kModeSelect));
    }
    EXPECT_TRUE(pc.card.blinkEnabled());
    // AH=0Fh answers with the mode in AL, the columns in AH and the active page in BH.
    Regs r = pc.int10(0x0F00);
    EXPECT_EQ(r.al(), c.mode);
    EXPECT_EQ(r.ah(), cols);
    EXPECT_EQ(r.bh(), 0);
}

// Each adapter gets a mode it can show and one it must refuse; the last few cases refuse an
// unknown mode, a VGA-only mode on EGA and a planar mode on CGA.
INSTANTIATE_TEST_SUITE_P(
    Adapters, SetMode,
    ::testing::Values(ModeCase{"MDA_7", Adapter::MDA, false, 7, true, 7},
                      ModeCase{"MDA_3", Adapter::MDA, false, 3, false, 7},
                      ModeCase{"Hercules_7", Adapter::Hercules, false, 7, true, 7},
                      ModeCase{"Hercules_1", Adapter::Hercules, false, 1, false, 7},
                      ModeCase{"CGA_0", Adapter::CGA, true, 0, true, 3},
                      ModeCase{"CGA_1", Adapter::CGA, true, 1, true, 3},
                      ModeCase{"CGA_2", Adapter::CGA, true, 2, true, 3},
                      ModeCase{"CGA_7", Adapter::CGA, true, 7, false, 3},
                      ModeCase{"EGAColor_3", Adapter::EGA, true, 3, true, 3},
                      ModeCase{"EGAColor_7", Adapter::EGA, true, 7, false, 3},
                      ModeCase{"EGAMono_7", Adapter::EGA, false, 7, true, 7},
                      ModeCase{"EGAMono_3", Adapter::EGA, false, 3, false, 7},
                      ModeCase{"VGAColor_1", Adapter::VGA, true, 1, true, 3},
                      ModeCase{"VGAColor_3", Adapter::VGA, true, 3, true, 3},
                      ModeCase{"VGAColor_7", Adapter::VGA, true, 7, false, 3},
                      ModeCase{"VGAColor_unknown", Adapter::VGA, true, 0x14, false, 3},
                      ModeCase{"EGAColor_vgaOnly", Adapter::EGA, true, 0x12, false, 3},
                      ModeCase{"CGA_planar", Adapter::CGA, true, 0x0D, false, 3},
                      ModeCase{"VGAMono_7", Adapter::VGA, false, 7, true, 7},
                      ModeCase{"VGAMono_2", Adapter::VGA, false, 2, false, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// Bit 7 of the mode number keeps video memory; it shows in the mode AH=0Fh reports and in bit 80h
// of the EGA control byte, and a later plain mode set clears both the screen and the bit.
TEST(SetModeKeep, Bit7LeavesTheScreenAndIsReportedBack) {
    VideoPc pc(profileOf(Adapter::VGA));
    pc.setCell(3, 4, 0x1E41);
    pc.int10(0x0083);
    EXPECT_EQ(pc.cell(3, 4), 0x1E41);
    EXPECT_EQ(pc.int10(0x0F00).al(), 0x83);
    EXPECT_TRUE(pc.bda8(bda::kEgaControl) & 0x80);
    pc.int10(0x0003);
    EXPECT_EQ(pc.cell(3, 4), 0x0720);
    EXPECT_EQ(pc.int10(0x0F00).al(), 0x03);
}

// ---- Cells, teletype, scrolling ----------------------------------------------------

TEST(Cells, WriteCharAndAttributeThenReadBack) {
    VideoPc pc(profileOf(Adapter::CGA));
    pc.gotoXY(5, 78);
    // From column 78 four copies fill columns 78 and 79 of row 5, then columns 0 and 1 of row 6.
    pc.int10(0x0941, 0x001F, 4);  // 'A' on blue, 4 times: wraps onto the next row
    EXPECT_EQ(pc.cell(5, 78), 0x1F41);
    EXPECT_EQ(pc.cell(6, 1), 0x1F41);
    EXPECT_EQ(pc.cell(6, 2), 0x0720);
    // 054Eh is row 5, column 4Eh = 78, where gotoXY left it.
    EXPECT_EQ(pc.int10(0x0300).dx, 0x054E);  // cursor not moved
    EXPECT_EQ(pc.int10(0x0800).ax, 0x1F41);
    // AH=0Ah writes only the character, so the attribute 70h in BL is not used.
    pc.int10(0x0A42, 0x0070, 1);  // character only: attribute kept
    EXPECT_EQ(pc.int10(0x0800).ax, 0x1F42);
}

TEST(Cells, WritesStopAtTheEndOfThePage) {
    VideoPc pc(profileOf(Adapter::VGA));
    // The last cell of the screen; 49 of the 50 repetitions have no cell left on the page.
    pc.gotoXY(24, 79);
    pc.int10(0x0958, 0x0007, 50);
    EXPECT_EQ(pc.cell(24, 79), 0x0758);
    // Offset 4000 is the first byte after the 25 * 80 * 2 bytes of the screen's cells.
    EXPECT_EQ(pc.m.mem().rd16(FarPtr(0xB800, 4000)), 0x0720);  // page 1 untouched
}

TEST(Teletype, WrapsCarriageReturnLineFeedAndBackspace) {
    VideoPc pc(profileOf(Adapter::VGA));
    pc.gotoXY(2, 78);
    // 'x' and 'y' fill columns 78 and 79, and 'z' wraps to column 0 of row 3, leaving the cursor
    // at 0301h.
    pc.type("xyz");
    EXPECT_EQ(pc.cell(2, 78) & 0xFF, 'x');
    EXPECT_EQ(pc.cell(2, 79) & 0xFF, 'y');
    EXPECT_EQ(pc.cell(3, 0) & 0xFF, 'z');
    EXPECT_EQ(pc.int10(0x0300).dx, 0x0301);
    // The first backspace goes to column 0, the second stays there, then 'q' overwrites 'z', CR
    // returns to column 0 and LF moves down to row 4.
    pc.type("\b\bq\r\n");
    EXPECT_EQ(pc.cell(3, 0) & 0xFF, 'q');
    EXPECT_EQ(pc.int10(0x0300).dx, 0x0400);
    // The hardware cursor follows.
    EXPECT_EQ(pc.card.crtc().cursorLocation(), 4 * 80);
}

TEST(Teletype, LineFeedOnTheBottomRowScrollsWithTheAttributeAtTheCursor) {
    VideoPc pc(profileOf(Adapter::CGA));
    pc.setCell(1, 0, 0x0731);
    // The attribute 4Eh placed under the cursor is the one the teletype writes with and the scroll
    // fills with.
    pc.setCell(24, 0, 0x4E20);
    pc.gotoXY(24, 0);
    // 'A' keeps the cell's attribute 4Eh, and the line feed on row 24 scrolls everything up one
    // row, so 'A' lands on row 23 and row 1 on row 0.
    pc.type("A\r\n");
    EXPECT_EQ(pc.cell(0, 0), 0x0731);
    EXPECT_EQ(pc.cell(23, 0), 0x4E41);
    EXPECT_EQ(pc.cell(24, 0), 0x4E20);
    EXPECT_EQ(pc.cell(24, 79), 0x4E20);
    // 1800h is row 24, column 0: the cursor stays on the bottom row.
    EXPECT_EQ(pc.int10(0x0300).dx, 0x1800);
}

// BEL (07h) is a tone of about 896 Hz lasting 50 to 500 ms with the speaker off afterwards; no
// cell is written and the cursor does not move.
TEST(Teletype, BellSoundsAShortToneAndPrintsNothing) {
    VideoPc pc(profileOf(Adapter::VGA));
    pc.type("\a");
    const auto& tones = pc.m.speaker().tones();
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(tones[0].hz, 896.0, 2.0);
    EXPECT_GT(tones[0].duration, 50 * kMillisecond);
    EXPECT_LT(tones[0].duration, 500 * kMillisecond);
    EXPECT_FALSE(pc.m.speaker().sounding());
    EXPECT_EQ(pc.cell(0, 0), 0x0720);
    EXPECT_EQ(pc.int10(0x0300).dx, 0);
}

// Fills rows 0-9 with 'a'+row, attribute 07h.
void fillRows(VideoPc& pc) {
    // Row r holds 'a' + r, so row 2 is 'c', row 6 is 'g' and row 7 is 'h'; every row is 80 columns
    // wide.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 80; ++col) pc.setCell(row, col, uint16_t(0x0700 | ('a' + row)));
}

struct ScrollCase {
    const char* name;
    // Lines to move in AL; 0 clears the window.
    uint8_t function;  // 06h up, 07h down
    uint8_t lines;
    // Expected character at column 5 of rows 2..6 (window rows 2-6, columns 3-10).
    const char* inside;
};

class Scroll : public ::testing::TestWithParam<ScrollCase> {};

// CX = 0203h (top row 2, left column 3) and DX = 060Ah (bottom row 6, right column 10) bound a
// window of five rows; BH = 17h fills the rows it empties.
TEST_P(Scroll, MovesOnlyTheWindowAndFillsWithBh) {
    const auto& c = GetParam();
    VideoPc pc(profileOf(Adapter::VGA));
    fillRows(pc);
    pc.int10(uint16_t((c.function << 8) | c.lines), 0x1700, 0x0203, 0x060A);
    for (int i = 0; i < 5; ++i) {
        uint16_t v = pc.cell(2 + i, 5);
        // A space in the case string stands for a filled cell, 20h with attribute 17h; e.g.
        // scrolling up one moves rows 3 to 6 (d to g) into rows 2 to 5 and fills row 6.
        uint16_t expected = c.inside[i] == ' ' ? 0x1720 : uint16_t(0x0700 | uint8_t(c.inside[i]));
        EXPECT_EQ(v, expected) << "row " << 2 + i;
    }
    EXPECT_EQ(pc.cell(2, 2) & 0xFF, 'c');   // left of the window
    EXPECT_EQ(pc.cell(6, 11) & 0xFF, 'g');  // right of it
    EXPECT_EQ(pc.cell(7, 5) & 0xFF, 'h');   // below it
}

// Scrolling by 0 lines or by 9 lines, more than the window's five rows, clears the whole window.
INSTANTIATE_TEST_SUITE_P(Windows, Scroll,
                         ::testing::Values(ScrollCase{"UpOne", 6, 1, "defg "}, ScrollCase{"UpTwo", 6, 2, "efg  "},
                                           ScrollCase{"DownOne", 7, 1, " cdef"}, ScrollCase{"DownThree", 7, 3, "   cd"},
                                           ScrollCase{"ZeroClears", 6, 0, "     "},
                                           ScrollCase{"TallerThanWindowClears", 7, 9, "     "}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Cursor and pages --------------------------------------------------------------

TEST(Cursor, PositionsArePerPageAndTheActivePageMovesTheStart) {
    VideoPc pc(profileOf(Adapter::EGA));
    // Each page keeps its own cursor, in words two bytes apart from the page 0 word, so page 2's
    // is at +4.
    pc.gotoXY(3, 7, 0);
    pc.gotoXY(10, 20, 2);
    EXPECT_EQ(pc.int10(0x0300, 0x0000).dx, 0x0307);
    EXPECT_EQ(pc.int10(0x0300, 0x0200).dx, 0x0A14);
    EXPECT_EQ(pc.bda16(bda::kCursorPos + 4), 0x0A14);
    // The hardware cursor follows only the active page, page 0 here.
    EXPECT_EQ(pc.card.crtc().cursorLocation(), 3 * 80 + 7);  // page 2 is not shown
    pc.int10(0x0502);
    EXPECT_EQ(pc.bda8(bda::kActivePage), 2);
    // Page 2 starts at 2 * 1000h = 2000h bytes; the CRTC counts words in this text mode, so its
    // start is 1000h and the cursor location is 1000h + 10 * 80 + 20.
    EXPECT_EQ(pc.bda16(bda::kPageStart), 0x2000);
    EXPECT_EQ(pc.card.crtc().startAddress(), 0x1000);
    EXPECT_EQ(pc.card.crtc().cursorLocation(), 0x1000 + 10 * 80 + 20);
    EXPECT_EQ(pc.int10(0x0F00).bh(), 2);
    // Page 8 is beyond the text pages, so the call leaves page 2 active.
    pc.int10(0x0508);  // no such page
    EXPECT_EQ(pc.bda8(bda::kActivePage), 2);
}

TEST(Cursor, MdaHasOnePage) {
    VideoPc pc(profileOf(Adapter::MDA, false));
    // The monochrome adapter has one page, so selecting page 1 leaves page 0.
    pc.int10(0x0501);
    EXPECT_EQ(pc.bda8(bda::kActivePage), 0);
}

struct ShapeCase {
    const char* name;
    Adapter adapter;
    uint16_t requested;
    uint8_t crtcStart, crtcEnd;
};

class CursorShape : public ::testing::TestWithParam<ShapeCase> {};

// The data area and AH=03h return the shape exactly as requested, while the CRTC gets the lines
// for the current cell: 0607h becomes 0Dh/0Eh in a 16-line VGA cell and 0Bh/0Ch in a 14-line EGA
// cell, 0A0Fh stays as given, and 2000h passes bit 20h through to the start register.
TEST_P(CursorShape, KeptAsGivenAndProgrammedForTheCell) {
    const auto& c = GetParam();
    VideoPc pc(profileOf(c.adapter));
    pc.int10(0x0100, 0, c.requested);
    EXPECT_EQ(pc.bda16(bda::kCursorShape), c.requested);
    EXPECT_EQ(pc.int10(0x0300).cx, c.requested);
    EXPECT_EQ(pc.crtc(vga::crtc::kCursorStart), c.crtcStart);
    EXPECT_EQ(pc.crtc(vga::crtc::kCursorEnd), c.crtcEnd);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CursorShape,
                         ::testing::Values(ShapeCase{"CgaAsGiven", Adapter::CGA, 0x0607, 6, 7},
                                           ShapeCase{"VgaUnderlineScaled", Adapter::VGA, 0x0607, 0x0D, 0x0E},
                                           ShapeCase{"EgaUnderlineScaled", Adapter::EGA, 0x0607, 0x0B, 0x0C},
                                           ShapeCase{"VgaBlockFromTop", Adapter::VGA, 0x0007, 0x00, 0x0E},
                                           ShapeCase{"VgaHidden", Adapter::VGA, 0x2000, 0x20, 0x00},
                                           ShapeCase{"VgaCellLinesAsGiven", Adapter::VGA, 0x0A0F, 0x0A, 0x0F}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Snapshot, ShowsTheActivePageAndAHiddenCursor) {
    VideoPc pc(profileOf(Adapter::VGA));
    // Page 1 is made active before writing, so the snapshot must show page 1, not page 0.
    pc.int10(0x0501);
    pc.gotoXY(4, 9, 1);
    // From column 9, "Hi" leaves the cursor at column 11.
    pc.type("Hi");
    // Bit 20h in CH hides the cursor, while the line values 6 and 7 are kept.
    pc.int10(0x0100, 0, 0x2607);
    TextSnapshot s = pc.card.textSnapshot();
    EXPECT_EQ(s.mode, 3);
    EXPECT_EQ(s.cols, 80);
    EXPECT_EQ(s.rows, 25);
    EXPECT_EQ(s.rowText(4).substr(9, 2), "Hi");
    EXPECT_EQ(s.attrAt(9, 4), 0x07);
    EXPECT_EQ(s.cursorRow, 4);
    EXPECT_EQ(s.cursorCol, 11);
    EXPECT_FALSE(s.cursorVisible);
    EXPECT_TRUE(s.blinkEnabled);
    EXPECT_FALSE(s.monochrome);
    // Offset 4 * 160 + 18 is row 4, column 9 of page 0: a space, since "Hi" went to page 1.
    EXPECT_EQ(pc.m.mem().rd8(FarPtr(0xB800, 4 * 160 + 18)), 0x20);  // page 0 untouched
    pc.int10(0x0100, 0, 0x0607);
    EXPECT_TRUE(pc.card.textSnapshot().cursorVisible);
    // A start line below the end line also hides the cursor.
    pc.int10(0x0100, 0, 0x0703);  // start below end
    EXPECT_FALSE(pc.card.textSnapshot().cursorVisible);
}

TEST(Snapshot, MonochromeReadsB000) {
    VideoPc pc(profileOf(Adapter::Hercules, false));
    pc.type("ok");
    TextSnapshot s = pc.card.textSnapshot();
    EXPECT_TRUE(s.monochrome);
    EXPECT_EQ(s.mode, 7);
    EXPECT_EQ(s.rowText(0).substr(0, 2), "ok");
    // Mono text lives at B000h, and the teletype wrote there.
    EXPECT_EQ(pc.m.mem().rd8(FarPtr(0xB000, 0)), 'o');
}

// The screen is what the adapter shows: the BIOS data area only describes
// it. A program that writes the page start word without programming the
// CRTC changes nothing visible; the CRTC start address moves the picture.
TEST(Snapshot, FollowsTheCrtcStartAddressNotTheDataArea) {
    VideoPc pc(profileOf(Adapter::VGA));
    pc.m.mem().wr16(FarPtr(0xB800, 0x0000), 0x0741);       // 'A' at page 0
    pc.m.mem().wr16(FarPtr(0xB800, 0x1000), 0x0742);       // 'B' at page 1
    pc.m.mem().wr16(bda::at(bda::kPageStart), 0x1000);
    EXPECT_EQ(pc.card.textSnapshot().charAt(0, 0), 'A');
    pc.m.out8(vga::kColorCrtcIndex, vga::crtc::kStartAddressHigh);
    // The start address is in cells: 0800h cells = 1000h bytes, where 'B' was written.
    pc.m.out8(vga::kColorCrtcData, 0x08);                                 // 800h cells = 1000h bytes
    pc.m.out8(vga::kColorCrtcIndex, vga::crtc::kStartAddressLow);
    pc.m.out8(vga::kColorCrtcData, 0x00);
    TextSnapshot s = pc.card.textSnapshot();
    EXPECT_EQ(s.charAt(0, 0), 'B');
    EXPECT_FALSE(s.cursorVisible);                          // the cursor stayed on page 0
    pc.m.out8(vga::kColorCrtcIndex, vga::crtc::kCursorLocationHigh);
    pc.m.out8(vga::kColorCrtcData, 0x08);
    pc.m.out8(vga::kColorCrtcIndex, vga::crtc::kCursorLocationLow);
    // 0852h - 0800h = 52h = 82 = 80 + 2, i.e. row 1, column 2 from the new start.
    pc.m.out8(vga::kColorCrtcData, 0x52);                                 // row 1, column 2 of the new start
    s = pc.card.textSnapshot();
    EXPECT_TRUE(s.cursorVisible);
    EXPECT_EQ(s.cursorRow, 1);
    EXPECT_EQ(s.cursorCol, 2);
}

struct GeometryCase {
    const char* name;
    Adapter adapter;
    bool color;
    // AH=00h sets the mode in AL; 1112h loads the 8x8 font and retiles the screen.
    uint16_t ax;  // mode set or font load
    int mode, cols, rows;
};

class SnapshotGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(SnapshotGeometry, ComesFromTheCrtc) {
    const auto& c = GetParam();
    VideoPc pc(profileOf(c.adapter, c.color));
    pc.int10(c.ax);
    TextSnapshot s = pc.card.textSnapshot();
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.cols, c.cols);
    EXPECT_EQ(s.rows, c.rows);
    // The snapshot holds exactly cols * rows cells.
    EXPECT_EQ(s.cells.size(), size_t(c.cols * c.rows));
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, SnapshotGeometry,
    ::testing::Values(GeometryCase{"Cga40", Adapter::CGA, true, 0x0001, 1, 40, 25},
                      GeometryCase{"Cga80BlackAndWhite", Adapter::CGA, true, 0x0002, 2, 80, 25},
                      GeometryCase{"Mda", Adapter::MDA, false, 0x0007, 7, 80, 25},
                      GeometryCase{"Ega43Lines", Adapter::EGA, true, 0x1112, 3, 80, 43},
                      GeometryCase{"Vga25Lines", Adapter::VGA, true, 0x0003, 3, 80, 25},
                      GeometryCase{"Vga50Lines", Adapter::VGA, true, 0x1112, 3, 80, 50},
                      GeometryCase{"VgaMonochrome", Adapter::VGA, false, 0x0007, 7, 80, 25}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Blink ----------------------------------------------------------------------------

TEST(Blink, ToggleSwitchesTheAdapterAndTheDataArea) {
    VideoPc pc(profileOf(Adapter::VGA));
    // AX=1003h toggles blink by BL: 0 turns it off on the card and clears bit 20h of the mode
    // select byte; 1 turns it back on.
    pc.int10(0x1003, 0x0000);
    EXPECT_FALSE(pc.card.blinkEnabled());
    EXPECT_FALSE(pc.bda8(bda::kModeSelect) & 0x20);
    EXPECT_FALSE(pc.card.textSnapshot().blinkEnabled);
    pc.int10(0x1003, 0x0001);
    EXPECT_TRUE(pc.card.blinkEnabled());
    EXPECT_TRUE(pc.card.textSnapshot().blinkEnabled);
}

TEST(Blink, CgaIgnoresTheEgaService) {
    VideoPc pc(profileOf(Adapter::CGA));
    // The CGA has no AH=10h service, so blink stays on.
    pc.int10(0x1003, 0x0000);
    EXPECT_TRUE(pc.card.blinkEnabled());
    EXPECT_TRUE(pc.bda8(bda::kModeSelect) & 0x20);
}

// ---- Fonts ------------------------------------------------------------------------------

std::vector<uint8_t> glyph(VideoPc& pc, FarPtr table, int height, uint8_t ch) {
    // Each glyph is height bytes at table + ch * height; 'A' (41h) in a 16-line font starts at
    // 410h.
    return pc.m.mem().read(table + uint16_t(ch * height), size_t(height));
}

bool blank(const std::vector<uint8_t>& g) {
    return std::all_of(g.begin(), g.end(), [](uint8_t b) { return b == 0; });
}

TEST(FontInfo, ReturnsRomTablesAndTheCurrentGeometry) {
    VideoPc pc(profileOf(Adapter::VGA));
    // AX=1130h: BH chooses the table, returned in ES:BP, with the bytes per character in CX and
    // the rows minus 1 in DL (24 for 25 rows).
    Regs r = pc.int10(0x1130, 0x0600);
    FarPtr f16(r.es, r.bp);
    EXPECT_EQ(f16.seg, 0xC000);
    EXPECT_EQ(r.cx, 16);
    EXPECT_EQ(r.dl(), 24);
    auto a = glyph(pc, f16, 16, 'A'), b = glyph(pc, f16, 16, 'B');
    EXPECT_FALSE(blank(a));
    EXPECT_NE(a, b);
    EXPECT_TRUE(blank(glyph(pc, f16, 16, ' ')));
    EXPECT_TRUE(blank(glyph(pc, f16, 16, 0)));

    r = pc.int10(0x1130, 0x0300);
    FarPtr f8(r.es, r.bp);
    EXPECT_EQ(pc.m.mem().read(f8, 256 * 8),
              std::vector<uint8_t>(fonts::kCp437Font8x8.begin(), fonts::kCp437Font8x8.end()));
    r = pc.int10(0x1130, 0x0400);
    // The 8x8 table's second half starts 128 * 8 = 400h bytes after the first.
    EXPECT_EQ(FarPtr(r.es, r.bp), f8 + 0x400);
    r = pc.int10(0x1130, 0x0000);
    // BH=00h returns the INT 1Fh vector, which points at that second half.
    EXPECT_EQ(FarPtr(r.es, r.bp), pc.m.vector(0x1F));
    EXPECT_EQ(FarPtr(r.es, r.bp), f8 + 0x400);
    r = pc.int10(0x1130, 0x0200);
    EXPECT_FALSE(blank(glyph(pc, FarPtr(r.es, r.bp), 14, 0xDB)));  // full block
    // Character DBh is the full block, so every one of its 14 rows is FFh.
    EXPECT_EQ(glyph(pc, FarPtr(r.es, r.bp), 14, 0xDB), std::vector<uint8_t>(14, 0xFF));
}

TEST(FontInfo, RomIsReadOnly) {
    VideoPc pc(profileOf(Adapter::EGA));
    FarPtr a = VideoBios::kRomFont8x8 + 'A' * 8;
    uint8_t before = pc.m.mem().rd8(a);
    // Writing the inverted byte must not change ROM.
    pc.m.mem().wr8(a, uint8_t(~before));
    EXPECT_EQ(pc.m.mem().rd8(a), before);
    // The ROM begins with the bytes 55h, AAh, read here as the little-endian word AA55h.
    EXPECT_EQ(pc.m.mem().rd16(FarPtr(0xC000, 0)), 0xAA55);
}

TEST(FontInfo, PcAdaptersKeepThe8x8SetAtF000FA6EAndTheUpperHalfBehindInt1F) {
    VideoPc pc(profileOf(Adapter::CGA));
    auto lower = pc.m.mem().read(VideoBios::kPcFont8x8, 128 * 8);
    EXPECT_TRUE(std::equal(lower.begin(), lower.end(), fonts::kCp437Font8x8.begin()));
    auto upper = pc.m.mem().read(pc.m.vector(0x1F), 128 * 8);
    EXPECT_TRUE(std::equal(upper.begin(), upper.end(), fonts::kCp437Font8x8.begin() + 128 * 8));
    // The default registers are zero, so CX and ES still 0 show the CGA BIOS did not answer 1130h.
    Regs r = pc.int10(0x1130, 0x0300);  // an EGA/VGA service: not answered
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.es, 0);
}

struct FontLoadCase {
    const char* name;
    Adapter adapter;
    uint16_t ax;
    int rows, height;
    uint8_t cursorStart, cursorEnd;
};

class LoadFont : public ::testing::TestWithParam<FontLoadCase> {};

// After a font load the data area, the CRTC, the snapshot and AX=1130h must all agree on rows and
// character height.
TEST_P(LoadFont, RetilesTheScreen) {
    const auto& c = GetParam();
    VideoPc pc(profileOf(c.adapter));
    pc.int10(c.ax);
    EXPECT_EQ(pc.bda8(bda::kRowsMinus1), c.rows - 1);
    EXPECT_EQ(pc.bda16(bda::kCharHeight), c.height);
    EXPECT_EQ(pc.crtc(vga::crtc::kMaxScanLine), c.height - 1);
    EXPECT_EQ(pc.crtc(vga::crtc::kCursorStart), c.cursorStart);
    EXPECT_EQ(pc.crtc(vga::crtc::kCursorEnd), c.cursorEnd);
    EXPECT_EQ(pc.card.textSnapshot().rows, c.rows);
    Regs r = pc.int10(0x1130, 0x0300);
    EXPECT_EQ(r.cx, c.height);
    EXPECT_EQ(r.dl(), c.rows - 1);
    // The bottom row is reachable by the teletype and scrolls there.
    pc.gotoXY(uint8_t(c.rows - 1), 0);
    // The line feed on the bottom row scrolls, so 'Z' ends one row above it.
    pc.type("Z\n");
    EXPECT_EQ(pc.cell(c.rows - 2, 0) & 0xFF, 'Z');
}

// The 8x8 font gives 50 rows on VGA and 43 on EGA, 8x14 gives 28 on VGA, and 8x16 brings back 25
// with the cursor at 0Dh/0Eh.
INSTANTIATE_TEST_SUITE_P(Fonts, LoadFont,
                         ::testing::Values(FontLoadCase{"Vga8x8", Adapter::VGA, 0x1112, 50, 8, 6, 7},
                                           FontLoadCase{"Ega8x8", Adapter::EGA, 0x1112, 43, 8, 6, 7},
                                           FontLoadCase{"Vga8x14", Adapter::VGA, 0x1111, 28, 14, 0x0B, 0x0C},
                                           FontLoadCase{"VgaBackTo8x16", Adapter::VGA, 0x1114, 25, 16, 0x0D, 0x0E}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Adapter identification --------------------------------------------------------------

struct IdentCase {
    const char* name;
    Adapter adapter;
    bool color;
    // 1A1Ah means the display combination service answered; cards without it leave AX at 1A00h and
    // BX at FFFFh.
    uint16_t dccAx, dccBx;  // after AX=1A00h
    // Cards without the EGA information service leave BX at FF10h and CX at FFFFh; the others
    // return BH 0 for colour, 1 for mono.
    uint16_t egaBx, egaCx;  // after AH=12h BL=10h (CX=FFFFh going in)
};

class Identify : public ::testing::TestWithParam<IdentCase> {};

TEST_P(Identify, AnswersAsTheRealBiosDoes) {
    const auto& c = GetParam();
    VideoPc pc(profileOf(c.adapter, c.color));
    Regs r = pc.int10(0x1A00, 0xFFFF);
    EXPECT_EQ(r.ax, c.dccAx);
    EXPECT_EQ(r.bx, c.dccBx);
    r = pc.int10(0x1200, 0xFF10, 0xFFFF);
    EXPECT_EQ(r.bx, c.egaBx);
    EXPECT_EQ(r.cx, c.egaCx);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, Identify,
    ::testing::Values(IdentCase{"VgaColor", Adapter::VGA, true, 0x1A1A, 0x0008, 0x0003, 0x0009},
                      IdentCase{"VgaMono", Adapter::VGA, false, 0x1A1A, 0x0007, 0x0103, 0x000B},
                      IdentCase{"EgaColor", Adapter::EGA, true, 0x1A00, 0xFFFF, 0x0003, 0x0009},
                      IdentCase{"EgaMono", Adapter::EGA, false, 0x1A00, 0xFFFF, 0x0103, 0x000B},
                      IdentCase{"Cga", Adapter::CGA, true, 0x1A00, 0xFFFF, 0xFF10, 0xFFFF},
                      IdentCase{"Mda", Adapter::MDA, false, 0x1A00, 0xFFFF, 0xFF10, 0xFFFF},
                      IdentCase{"Hercules", Adapter::Hercules, false, 0x1A00, 0xFFFF, 0xFF10, 0xFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Identify, VgaFunctionalityStateDescribesTheMode) {
    VideoPc pc(profileOf(Adapter::VGA));
    pc.gotoXY(2, 3);
    Regs r;
    r.ax = 0x1B00;
    r.es = 0x2000;
    r.di = 0x0010;
    // AX=1B00h writes the state record at ES:DI, here 2000:0010, returning 1Bh in AL.
    pc.m.intr(0x10, r);
    EXPECT_EQ(r.al(), 0x1B);
    RecordView t(pc.m.mem(), FarPtr(0x2000, 0x0010));
    EXPECT_EQ(t.u8(0x04), 3);
    EXPECT_EQ(t.u16(0x05), 80);
    // 0203h is page 0's cursor, row 2, column 3, as gotoXY set it.
    EXPECT_EQ(t.u16(0x0B), 0x0203);
    EXPECT_EQ(t.u8(0x22), 25);
    EXPECT_EQ(t.u16(0x23), 16);
    // The same display code, 8, that AX=1A00h returns in BX for a colour VGA.
    EXPECT_EQ(t.u8(0x25), 8);
}

// Teletype output must return every register unchanged, AX included, not just those it reads.
TEST(Registers, ServicesLeaveUnusedRegistersAlone) {
    VideoPc pc(profileOf(Adapter::VGA));
    Regs r;
    r.ax = 0x0E41;
    r.bx = 0x1234;
    r.cx = 0x5678;
    r.dx = 0x9ABC;
    r.si = 0x1111;
    r.di = 0x2222;
    r.bp = 0x3333;
    r.es = 0x4444;
    Regs before = r;
    pc.m.intr(0x10, r);
    EXPECT_EQ(r.ax, before.ax);
    EXPECT_EQ(r.bx, before.bx);
    EXPECT_EQ(r.cx, before.cx);
    EXPECT_EQ(r.dx, before.dx);
    EXPECT_EQ(r.si, before.si);
    EXPECT_EQ(r.di, before.di);
    EXPECT_EQ(r.bp, before.bp);
    EXPECT_EQ(r.es, before.es);
}

}  // namespace
}  // namespace vt
