// The video BIOS and the adapter together, checked on the rendered picture:
// pixels written through the BIOS and through video memory in every mode,
// the planar write path, CGA interleave, Hercules pages, VBE windows,
// palette and DAC, refresh control, 43/50-line text and the start address.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios/video_bios.h"
#include "platform/bios/video_test_support.h"
#include "platform/devices/fonts/rom_fonts.h"
#include "platform/devices/vbe_modes.h"
#include "platform/devices/video_palette.h"
#include "platform/devices/video_settings.h"
#include "platform/hw/bios_data.h"

namespace vt {
namespace {

// Colours as the renderer reports them. 0AAh and 55h are the two intensity steps of the standard
// 16-colour palette, so kBlue is colour 1, kRed colour 4, kLightCyan colour 11 and kYellow colour
// 14.
constexpr uint32_t kBlack = VideoFrame::rgba(0, 0, 0), kWhite = VideoFrame::rgba(255, 255, 255),
                   kBlue = VideoFrame::rgba(0, 0, 0xAA), kRed = VideoFrame::rgba(0xAA, 0, 0),
                   kLightCyan = VideoFrame::rgba(0x55, 0xFF, 0xFF), kYellow = VideoFrame::rgba(0xFF, 0xFF, 0x55);

using test::videoProfile;
using Screen = test::VideoPc;

// ---- Pixels through the BIOS, seen by the renderer ---------------------------

struct PixelCase {
    const char* name;
    Adapter adapter;
    uint8_t mode;
    // The frame size the renderer must report for the mode.
    int width, height;
    int x, y;
    // Passed in AL to functions 0Ch and 0Dh.
    uint8_t colour;
    // The RGBA value that colour turns into under the palette the mode set leaves.
    uint32_t expected;
};

class BiosPixels : public ::testing::TestWithParam<PixelCase> {};

// Sets the mode with AH = 0 and draws with 0Ch (AL colour, BH page 0, CX column, DX row). It reads
// the pixel back with 0Dh, then checks the rendered frame.
TEST_P(BiosPixels, ComeBackFromTheRendererAndThe0DhRead) {
    const auto& c = GetParam();
    Screen s(videoProfile(c.adapter));
    s.int10(c.mode);
    // The mode byte in the BIOS data area shows the mode set was accepted before anything is
    // drawn.
    ASSERT_EQ(s.m.mem().rd8(bda::at(bda::kVideoMode)), c.mode);
    s.int10(uint16_t(0x0C00 | c.colour), 0, uint16_t(c.x), uint16_t(c.y));
    EXPECT_EQ(s.int10(0x0D00, 0, uint16_t(c.x), uint16_t(c.y)).al(), c.colour);
    const VideoFrame& f = s.frame();
    ASSERT_EQ(f.width, c.width);
    ASSERT_EQ(f.height, c.height);
    EXPECT_FALSE(f.text);
    EXPECT_EQ(f.at(c.x, c.y), c.expected);
    // For x = 0 the neighbour probed is x = 1, so the check stays on the screen.
    EXPECT_EQ(f.at(c.x == 0 ? 1 : c.x - 1, c.y), kBlack);  // its neighbour untouched
    // The XOR bit takes the colour off again (mode 13h has no such bit).
    if (c.mode == 0x13) return;
    // AL bit 7 selects exclusive or, so writing the same colour a second time clears every bit the
    // first write set.
    s.int10(uint16_t(0x0C80 | c.colour), 0, uint16_t(c.x), uint16_t(c.y));
    EXPECT_EQ(s.pixel(c.x, c.y), kBlack);
}

// In mode 04h colour 1 is light cyan. EGA_0D puts red at the right edge (x 319), EGA_10 puts blue
// on the last line (349), and VGA_13 gets the blue of the default DAC.
INSTANTIATE_TEST_SUITE_P(
    Modes, BiosPixels,
    ::testing::Values(PixelCase{"CGA_4", Adapter::CGA, 0x04, 320, 200, 13, 7, 1, kLightCyan},
                      PixelCase{"CGA_6", Adapter::CGA, 0x06, 640, 200, 101, 199, 1, kWhite},
                      PixelCase{"VGA_4", Adapter::VGA, 0x04, 320, 200, 13, 7, 1, kLightCyan},
                      PixelCase{"VGA_6", Adapter::VGA, 0x06, 640, 200, 101, 199, 1, kWhite},
                      PixelCase{"EGA_0D", Adapter::EGA, 0x0D, 320, 200, 319, 5, 4, kRed},
                      PixelCase{"VGA_0E", Adapter::VGA, 0x0E, 640, 200, 9, 9, 14, kYellow},
                      PixelCase{"EGA_10", Adapter::EGA, 0x10, 640, 350, 600, 349, 1, kBlue},
                      PixelCase{"VGA_11", Adapter::VGA, 0x11, 640, 480, 3, 479, 1, kWhite},
                      PixelCase{"VGA_12", Adapter::VGA, 0x12, 640, 480, 639, 240, 4, kRed},
                      PixelCase{"VGA_13", Adapter::VGA, 0x13, 320, 200, 200, 100, 1, kBlue}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Pixels through video memory ---------------------------------------------

struct MemoryCase {
    const char* name;
    Adapter adapter;
    uint8_t mode;
    // The address written straight into the adapter's memory window.
    FarPtr at;
    uint8_t value;
    // The one pixel that byte must light.
    int x, y;
    uint32_t expected;
};

class MemoryPixels : public ::testing::TestWithParam<MemoryCase> {};

// Writes the byte through the memory window and checks that reading the same address returns it.
// It then asks the renderer for the pixel the mode's layout puts there.
TEST_P(MemoryPixels, LandWhereTheModesLayoutPutsThem) {
    const auto& c = GetParam();
    Screen s(videoProfile(c.adapter));
    s.int10(c.mode);
    s.m.mem().wr8(c.at, c.value);
    EXPECT_EQ(s.m.mem().rd8(c.at), c.value);
    EXPECT_EQ(s.pixel(c.x, c.y), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MemoryPixels,
    ::testing::Values(
        // CGA: odd rows in the second bank at 2000h, four pixels a byte.
        MemoryCase{"CGA_4_oddRow", Adapter::CGA, 0x04, FarPtr(0xB800, 0x2000 + 80 + 2), 0xC0, 8, 3, kWhite},
        MemoryCase{"CGA_4_evenRow", Adapter::CGA, 0x04, FarPtr(0xB800, 80 + 2), 0x03, 11, 2, kWhite},
        MemoryCase{"VGA_4_oddRow", Adapter::VGA, 0x04, FarPtr(0xB800, 0x2000 + 80 + 2), 0xC0, 8, 3, kWhite},
        MemoryCase{"CGA_6_oddRow", Adapter::CGA, 0x06, FarPtr(0xB800, 0x2000), 0x01, 7, 1, kWhite},
        MemoryCase{"EGA_6_oddRow", Adapter::EGA, 0x06, FarPtr(0xB800, 0x2000), 0x01, 7, 1, kWhite},
        // Planar: all four planes written (map mask 0Fh): colour 15.
        MemoryCase{"VGA_12", Adapter::VGA, 0x12, FarPtr(0xA000, 80 * 2 + 1), 0x80, 8, 2, kWhite},
        MemoryCase{"EGA_10", Adapter::EGA, 0x10, FarPtr(0xA000, 80 * 349), 0x01, 7, 349, kWhite},
        MemoryCase{"VGA_13", Adapter::VGA, 0x13, FarPtr(0xA000, 320 * 199 + 319), 0x0F, 319, 199, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The planar write path -------------------------------------------------------

struct PlanarCase {
    const char* name;
    // Rotate register bits 3-4 pick the logical function (08h AND, 18h XOR) and bits 0-2 the
    // rotate count. Write mode 1 copies the latches; write mode 2 spreads bit n of the value over
    // all of plane n.
    uint8_t mapMask, writeMode, setReset, enableSetReset, rotate, bitMask;
    uint8_t value;
    uint8_t expected[4];  // plane bytes after the write, the latches holding 0F0Fh... (below)
};

class PlanarWrites : public ::testing::TestWithParam<PlanarCase> {};

// Every plane starts as 0Fh and the latches are loaded from there.
TEST_P(PlanarWrites, FollowTheGraphicsControllerAndMapMask) {
    const auto& c = GetParam();
    Screen s(videoProfile(Adapter::VGA));
    // Mode 12h leaves map mask 0Fh and write mode 0 with no function, rotate or set/reset, so the
    // fill below reaches all four planes unchanged.
    s.int10(0x12);
    FarPtr at(0xA000, 1000);
    s.m.mem().wr8(at, 0x0F);                 // all planes 0Fh
    (void)s.m.mem().rd8(at);                 // latches
    // The registers are programmed only after the fill and the latch load, so those two still go
    // through the mode's defaults. Changing the registers first would change what the planes and
    // latches start with.
    s.out(vga::kSeqIndex, vga::seq::kMapMask, c.mapMask);
    s.out(vga::kGcIndex, vga::gc::kSetReset, c.setReset);
    s.out(vga::kGcIndex, vga::gc::kEnableSetReset, c.enableSetReset);
    s.out(vga::kGcIndex, vga::gc::kDataRotate, c.rotate);
    s.out(vga::kGcIndex, vga::gc::kMode, c.writeMode);
    s.out(vga::kGcIndex, vga::gc::kBitMask, c.bitMask);
    s.m.mem().wr8(at, c.value);
    // planeByte reads the plane store directly, apart from the read path checked afterwards.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(s.card.planeByte(p, 1000), c.expected[p]) << "plane " << p;
    // Read map select reads each plane back through the window.
    s.out(vga::kGcIndex, vga::gc::kMode, 0);
    // With read mode 0 back in place, each read returns the plane picked by read map select. The
    // reads reload the latches, but no write follows.
    for (uint8_t p = 0; p < 4; ++p) {
        s.out(vga::kGcIndex, vga::gc::kReadMapSelect, p);
        EXPECT_EQ(s.m.mem().rd8(at), c.expected[p]);
    }
}

// Worked: BitMaskKeepsLatches takes bits 7-4 from the value FFh and bits 3-0 from the latch 0Fh,
// giving FFh. BitMaskLowHalf clears bits 3-2 of 0Fh, giving 03h. SetReset 05h fills planes 0 and 2
// and clears 1 and 3. XOR gives FFh^0Fh = F0h, and AND gives 3Ch&0Fh = 0Ch. Rotate turns 0Fh by
// four into F0h, in plane 0 only. WriteMode2Colour 09h means planes 0 and 3, masked to bit 7: 8Fh.
INSTANTIATE_TEST_SUITE_P(
    Controller, PlanarWrites,
    ::testing::Values(PlanarCase{"MapMaskPlane2", 0x04, 0, 0, 0, 0, 0xFF, 0xA5, {0x0F, 0x0F, 0xA5, 0x0F}},
                      PlanarCase{"BitMaskKeepsLatches", 0x0F, 0, 0, 0, 0, 0xF0, 0xFF, {0xFF, 0xFF, 0xFF, 0xFF}},
                      PlanarCase{"BitMaskLowHalf", 0x0F, 0, 0, 0, 0, 0x0C, 0x00, {0x03, 0x03, 0x03, 0x03}},
                      PlanarCase{"SetReset", 0x0F, 0, 0x05, 0x0F, 0, 0xFF, 0x00, {0xFF, 0x00, 0xFF, 0x00}},
                      PlanarCase{"XorWithLatches", 0x0F, 0, 0, 0, 0x18, 0xFF, 0xFF, {0xF0, 0xF0, 0xF0, 0xF0}},
                      PlanarCase{"AndWithLatches", 0x0F, 0, 0, 0, 0x08, 0xFF, 0x3C, {0x0C, 0x0C, 0x0C, 0x0C}},
                      PlanarCase{"Rotate", 0x01, 0, 0, 0, 0x04, 0xFF, 0x0F, {0xF0, 0x0F, 0x0F, 0x0F}},
                      PlanarCase{"WriteMode1CopiesLatches", 0x0F, 1, 0, 0, 0, 0x00, 0x00, {0x0F, 0x0F, 0x0F, 0x0F}},
                      PlanarCase{"WriteMode2Colour", 0x0F, 2, 0, 0, 0, 0x80, 0x09, {0x8F, 0x0F, 0x0F, 0x8F}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlanarReads, ColourCompareFindsThePixelsOfOneColour) {
    Screen s(videoProfile(Adapter::VGA));
    s.int10(0x12);
    s.int10(0x0C05, 0, 3, 0);  // colour 5 at x = 3
    s.int10(0x0C04, 0, 4, 0);  // colour 4 at x = 4
    s.out(vga::kGcIndex, vga::gc::kColorCompare, 0x05);  // compare with 5
    s.out(vga::kGcIndex, vga::gc::kColorDontCare, 0x0F);
    s.out(vga::kGcIndex, vga::gc::kMode, vga::gc::kModeReadCompare);  // read mode 1
    // Read mode 1 sets a bit for each pixel of the byte whose colour equals the compare value on
    // the planes the don't-care register keeps. Only x = 3 (bit 80h >> 3) matches 5, so the result
    // is 10h.
    EXPECT_EQ(s.m.mem().rd8(FarPtr(0xA000, 0)), 0x10);
    s.out(vga::kGcIndex, vga::gc::kColorDontCare, 0x04);  // only plane 2 counts: 5 and 4 both match
    // x = 3 gives bit 10h and x = 4 gives bit 08h, together 18h.
    EXPECT_EQ(s.m.mem().rd8(FarPtr(0xA000, 0)), 0x18);
}

// ---- Hercules graphics and its two pages -----------------------------------------

TEST(Hercules, GraphicsPagesAsAPictureLoaderProgramsThem) {
    Screen s(videoProfile(Adapter::Hercules, false));
    // Configuration 01h allows graphics mode. With bit 1 clear, the second page at B800h is not
    // mapped.
    s.m.out8(vga::kHerculesConfig, 0x01);
    // Mode control 02h selects graphics with video enable (bit 3) still clear; video comes on only
    // with 0Ah below.
    s.m.out8(vga::kMonoModeControl, 0x02);
    // Register 1 (2Dh) gives 45 character clocks of 16 dots, 720 dots. Register 6 (57h) gives 87
    // rows, and register 9 (03h) four scan lines a row, 348 lines.
    static constexpr uint8_t kCrtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
    for (uint8_t i = 0; i < 12; ++i) s.out(vga::kMonoCrtcIndex, i, kCrtc[i]);
    // Graphics lines interleave over four banks of 2000h: line y sits in bank y % 4 at line y / 4,
    // with 90 bytes a line. So row 5 starts at 2000h + 90, and 80h is its dot 0.
    s.m.mem().wr8(FarPtr(0xB000, 0x2000 + 90), 0x80);  // row 5: bank 1, second line of the bank
    s.m.mem().wr8(FarPtr(0xB800, 0), 0xFF);             // page 1 not switched in: nothing lands
    // vram offset 8000h is where page 1 starts, which the write through B800h did not reach.
    EXPECT_EQ(s.card.vram()[0x8000], 0);
    // 0Ah adds video enable to graphics mode, showing page 0.
    s.m.out8(vga::kMonoModeControl, 0x0A);
    const VideoFrame& f = s.frame();
    ASSERT_EQ(f.width, 720);
    ASSERT_EQ(f.height, 348);
    EXPECT_EQ(f.at(0, 5), palette::kMonoIntense);
    EXPECT_EQ(f.at(1, 5), kBlack);
    // The second page: enabled by 3BFh bit 1, shown by 3B8h bit 7.
    s.m.out8(vga::kHerculesConfig, 0x03);
    s.m.mem().wr8(FarPtr(0xB800, 0x6000 + 90 * 86), 0x01);  // row 347
    // Bit 7 shows page 1, so the dot written to page 0 is no longer on the screen.
    s.m.out8(vga::kMonoModeControl, 0x8A);
    EXPECT_EQ(s.pixel(7, 347), palette::kMonoIntense);
    EXPECT_EQ(s.pixel(0, 5), kBlack);
    // 82h clears video enable and keeps graphics and page 1.
    s.m.out8(vga::kMonoModeControl, 0x82);  // video off
    EXPECT_EQ(s.pixel(7, 347), kBlack);
}

// ---- Text ------------------------------------------------------------------------------

TEST(TextPicture, GlyphsColoursAndCursorAtNativeResolution) {
    // The default mode is 80x25 colour text with 9-dot cells, 720 by 400.
    Screen s(videoProfile(Adapter::VGA));
    // Low byte DBh is the character and high byte 1Eh the attribute: background 1 blue, foreground
    // 0Eh yellow.
    s.m.mem().wr16(FarPtr(0xB800, 0), 0x1EDB);  // full block, yellow on blue
    s.m.mem().wr16(FarPtr(0xB800, 2), 0x1E20);  // blank
    const VideoFrame& f = s.frame();
    ASSERT_EQ(f.width, 720);
    ASSERT_EQ(f.height, 400);
    EXPECT_TRUE(f.text);
    EXPECT_EQ(f.at(0, 0), kYellow);
    // DBh lies in C0h-DFh, the range whose eighth dot is repeated into the ninth column.
    EXPECT_EQ(f.at(8, 0), kYellow);  // 9th dot of a line-drawing character
    EXPECT_EQ(f.at(9, 0), kBlue);
    // The underline cursor of cell (0,0): 0607h made lines 13-14 of the
    // 16-line cell.
    s.m.mem().wr16(FarPtr(0xB800, 0), 0x1E20);
    // With the cell blank, the only foreground dots left in it are the cursor's.
    EXPECT_EQ(s.pixel(2, 14), kYellow);
    EXPECT_EQ(s.pixel(2, 12), kBlue);
    EXPECT_EQ(s.pixel(2, 15), kBlue);
    // Half a cursor blink later it is gone.
    s.m.clock().advanceTo(s.m.now() + s.card.timing().frame * 8);
    EXPECT_EQ(s.pixel(2, 14), kBlue);
}

TEST(TextPicture, BlinkingCharactersDisappearInTheOffPhase) {
    // 80-column CGA text has 8-dot cells, so byte offset 4 is cell 2, dots 16-23.
    Screen s(videoProfile(Adapter::CGA));
    // Attribute 8Fh: bit 7 blink and white foreground on black, with character DBh, a full block.
    s.m.mem().wr16(FarPtr(0xB800, 4), 0x8FDB);
    ASSERT_EQ(s.frame().width, 640);
    EXPECT_EQ(s.pixel(16, 0), kWhite);
    // Sixteen frame times later the blink is in its off phase, and the cell shows only its
    // background.
    s.m.clock().advanceTo(s.m.now() + s.card.timing().frame * 16);
    EXPECT_EQ(s.pixel(16, 0), kBlack);
}

struct LinesCase {
    const char* name;
    Adapter adapter;
    // rows is the text row count the 8x8 font must give; width and height describe the frame.
    int width, height, rows;
};

class ManyLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ManyLines, The8x8FontShowsEveryRow) {
    const auto& c = GetParam();
    Screen s(videoProfile(c.adapter));
    // 1112h loads the 8x8 ROM font and recomputes the rows: 400 / 8 = 50 on VGA and 350 / 8 = 43
    // on EGA, whose frame is then 43 * 8 = 344 lines.
    s.int10(0x1112);
    EXPECT_EQ(s.m.mem().rd8(bda::at(bda::kRowsMinus1)), c.rows - 1);
    // Each row is 80 cells of two bytes, 160 bytes. Attribute 0Fh is white on black.
    s.m.mem().wr16(FarPtr(0xB800, uint16_t((c.rows - 1) * 160)), 0x0F41);  // 'A' on the last row
    const VideoFrame& f = s.frame();
    ASSERT_EQ(f.width, c.width);
    ASSERT_EQ(f.height, c.height);
    for (int line = 0; line < 8; ++line)
        for (int b = 0; b < 8; ++b) {
            bool on = fonts::kCp437Font8x8['A' * 8 + line] & (0x80 >> b);
            // Every cell is 8 lines, so row r's glyph starts on line r * 8.
            EXPECT_EQ(f.at(b, (c.rows - 1) * 8 + line), on ? kWhite : kBlack) << line << "," << b;
        }
}

INSTANTIATE_TEST_SUITE_P(Adapters, ManyLines,
                         ::testing::Values(LinesCase{"VGA_50", Adapter::VGA, 720, 400, 50},
                                           LinesCase{"EGA_43", Adapter::EGA, 640, 344, 43}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextPicture, UserFontLoadedInPlane2IsWhatShows) {
    Screen s(videoProfile(Adapter::VGA));
    // Only the first byte is AAh; the other fifteen lines of the glyph are zero.
    uint8_t glyph[16] = {0xAA};
    s.m.mem().write(FarPtr(0x2000, 0), glyph);
    // The table is taken from 2000:0000, where the glyph was just written.
    s.int10(0x1100, 0x1000, 1, 'Z', 0x2000, 0);  // 16 bytes a character, one character, 'Z'
    // 'Z' (5Ah) with attribute 07h, grey on black.
    s.m.mem().wr16(FarPtr(0xB800, 0), 0x075A);
    // Turning the cursor off keeps its lines out of the cell being checked.
    s.m.out8(vga::kColorCrtcIndex, vga::crtc::kCursorStart);
    s.m.out8(vga::kColorCrtcData, vga::crtc::kCursorOff);
    const VideoFrame& f = s.frame();
    uint32_t grey = VideoFrame::rgba(0xAA, 0xAA, 0xAA);
    EXPECT_EQ(f.at(0, 0), grey);
    EXPECT_EQ(f.at(1, 0), kBlack);
    EXPECT_EQ(f.at(0, 1), kBlack);
}

// ---- Palette, DAC, refresh, start address ------------------------------------------------

TEST(Palette, PaletteRegistersAndTheDacChangeThePicture) {
    Screen s(videoProfile(Adapter::VGA));
    // In mode 12h, colour 1 goes through palette register 1 (default 01h) to DAC 1, blue.
    s.int10(0x12);
    s.int10(0x0C01, 0, 10, 10);
    EXPECT_EQ(s.pixel(10, 10), kBlue);
    // BL selects register 1 and BH gives the value 3Fh, which sends colour 1 to DAC entry 3Fh,
    // white by default.
    s.int10(0x1000, 0x3F01);  // palette register 1 := 3Fh
    EXPECT_EQ(s.pixel(10, 10), kWhite);
    s.int10(0x1010, 0x003F, 0x2000, 0x1000);  // DAC 3Fh := (16, 32, 0)
    EXPECT_EQ(s.pixel(10, 10), VideoFrame::rgba(palette::dac6(16), palette::dac6(32), 0));
    // 1015h returns red in DH, green in CH and blue in CL for the entry in BX.
    Regs r = s.int10(0x1015, 0x003F);
    EXPECT_EQ(r.dh(), 16);
    EXPECT_EQ(r.ch(), 32);
    EXPECT_EQ(r.cl(), 0);
    // 1002h: all sixteen and the overscan from ES:DX.
    uint8_t regs[17] = {0, 4};
    regs[16] = 1;
    s.m.mem().write(FarPtr(0x2000, 0), regs);
    // The table is read from ES:DX = 2000:0000. Colour 1 now reaches DAC 4 (red), and the border
    // DAC 1 (blue).
    s.int10(0x1002, 0, 0, 0, 0x2000);
    EXPECT_EQ(s.pixel(10, 10), kRed);
    EXPECT_EQ(s.frame().border, kBlue);
    // 1012h/1017h: a block of DAC registers in and out.
    uint8_t block[6] = {1, 2, 3, 4, 5, 6};
    s.m.mem().write(FarPtr(0x2000, 0x100), block);
    // BX = 4 is the first entry, CX = 2 the count, and ES:DX = 2000:0100 the source. DAC 4 becomes
    // (1, 2, 3) and DAC 5 (4, 5, 6); 1017h copies both back to 2000:0200.
    s.int10(0x1012, 0x0004, 2, 0x100, 0x2000);
    s.int10(0x1017, 0x0004, 2, 0x200, 0x2000);
    EXPECT_EQ(s.m.mem().read(FarPtr(0x2000, 0x200), 6), std::vector<uint8_t>(block, block + 6));
    // Colour 1 still maps through palette register 1 (4) to DAC 4, now (1, 2, 3).
    EXPECT_EQ(s.pixel(10, 10), VideoFrame::rgba(palette::dac6(1), palette::dac6(2), palette::dac6(3)));
}

TEST(Palette, DacPagingSelectsTheColourPage) {
    Screen s(videoProfile(Adapter::VGA));
    s.int10(0x12);
    s.int10(0x0C01, 0, 0, 0);
    // DH is red 3Fh, CH green 3Fh and CL blue 0.
    s.int10(0x1010, 0x0041, 0x3F00, 0x3F00);  // DAC 41h: yellow (page 1 of 64, entry 1)
    // BL = 1 asks for page selection and BH = 1 names the page, so colour 1 now reads DAC 40h + 1.
    s.int10(0x1013, 0x0101);                  // page 1
    EXPECT_EQ(s.pixel(0, 0), VideoFrame::rgba(0xFF, 0xFF, 0));
    // 101Ah reports the paging mode in BL (0 here, four pages of 64) and the current page in BH.
    Regs r = s.int10(0x101A);
    EXPECT_EQ(r.bl(), 0);
    EXPECT_EQ(r.bh(), 1);
}

TEST(Palette, Cga0BhSelectsBackgroundAndPalette) {
    // The same BIOS call runs on a CGA and on a VGA in its mode 04h.
    for (Adapter a : {Adapter::CGA, Adapter::VGA}) {
        Screen s(videoProfile(a));
        s.int10(0x04);
        // BH = 0 sets the background from BL. Pixel (0, 0) is colour 0, which is the background.
        s.int10(0x0B00, 0x0001);  // background blue
        EXPECT_EQ(s.pixel(0, 0), kBlue);
        s.int10(0x0C02, 0, 1, 0);
        s.int10(0x0B00, 0x0100);  // palette 0 (normal intensity after BL = 1 cleared bit 4)
        // Palette 0's colour 2 is red.
        EXPECT_EQ(s.pixel(1, 0), kRed);
    }
}

TEST(Refresh, OffBlanksThePictureAndOnBringsItBack) {
    Screen s(videoProfile(Adapter::VGA));
    s.int10(0x13);
    s.int10(0x0C0F, 0, 5, 5);
    // BL = 36h is the refresh control subfunction and AL = 1 turns refresh off; AL = 12h on return
    // marks the call as supported.
    EXPECT_EQ(s.int10(0x1201, 0x0036).al(), 0x12);
    EXPECT_EQ(s.pixel(5, 5), kBlack);
    // AL = 0 turns refresh back on.
    s.int10(0x1200, 0x0036);
    EXPECT_EQ(s.pixel(5, 5), kWhite);
}

TEST(StartAddress, MovesTheGraphicsPicture) {
    Screen s(videoProfile(Adapter::VGA));
    s.int10(0x12);
    s.int10(0x0C0F, 0, 0, 1);
    EXPECT_EQ(s.pixel(0, 1), kWhite);
    s.out(vga::kColorCrtcIndex, vga::crtc::kStartAddressLow, 80);  // one row down
    EXPECT_EQ(s.pixel(0, 0), kWhite);
    EXPECT_EQ(s.pixel(0, 1), kBlack);
}

TEST(Timing, RetraceFollowsTheModesRefreshRate) {
    Screen s(videoProfile(Adapter::VGA));
    // The default text mode runs at 70 frames a second; the 480 lines of 12h run at 60, and 13h
    // goes back to 70.
    EXPECT_EQ(s.card.timing().frame, kSecond / 70);
    s.int10(0x12);
    EXPECT_EQ(s.card.timing().frame, kSecond / 60);
    s.int10(0x13);
    EXPECT_EQ(s.card.timing().frame, kSecond / 70);
}

// ---- Characters and scrolling in graphics ---------------------------------------------

TEST(GraphicsText, CharactersUseTheRomFontAndXor) {
    Screen s(videoProfile(Adapter::VGA));
    // Mode 0Eh is 640x200 with 8x8 characters, so row 1, column 2 starts at dot (16, 8).
    s.int10(0x0E);
    s.int10(0x0200, 0, 0, 0x0102);            // row 1, column 2
    s.int10(0x0941, 0x000F, 1);               // 'A' in white
    auto expectGlyph = [&](uint32_t on) {
        for (int line = 0; line < 8; ++line)
            for (int b = 0; b < 8; ++b)
                EXPECT_EQ(s.pixel(16 + b, 8 + line),
                          (fonts::kCp437Font8x8['A' * 8 + line] & (0x80 >> b)) ? on : kBlack);
    };
    expectGlyph(kWhite);
    // BL bit 7 makes the character write exclusive or, clearing the dots the first write set.
    s.int10(0x0941, 0x008F, 1);               // the same again by exclusive or: gone
    expectGlyph(kBlack);
    // Teletype on the bottom row scrolls the picture up by a character row.
    s.int10(0x0200, 0, 0, 0x1800);
    s.int10(0x0E41, 0x000F);
    // A line feed on the last row scrolls instead of moving the cursor, so the row byte of page
    // 0's cursor stays 24.
    s.int10(0x0E0A);
    EXPECT_EQ(s.m.mem().rd8(bda::at(bda::kCursorPos + 1)), 24);
    bool seen = false;
    for (int line = 0; line < 8; ++line) seen |= s.pixel(1, 23 * 8 + line) == kWhite;
    EXPECT_TRUE(seen);
}

TEST(GraphicsText, ScrollMovesPlanarRowsAndFillsWithBh) {
    Screen s(videoProfile(Adapter::VGA));
    s.int10(0x12);
    s.int10(0x0C0E, 0, 8, 16);                 // character row 1
    // CX = 0000h to DX = 1D4Fh covers rows 0-29 and columns 0-79, the whole 80x30 screen; BH = 1
    // fills with colour 1.
    s.int10(0x0601, 0x0100, 0x0000, 0x1D4F);   // up one row, fill with colour 1
    EXPECT_EQ(s.pixel(8, 0), kYellow);
    EXPECT_EQ(s.pixel(8, 16), kBlack);
    EXPECT_EQ(s.pixel(8, 464), kBlue);  // the new bottom row
    EXPECT_EQ(s.pixel(8, 463), kBlack);
}

// ---- VBE ------------------------------------------------------------------------------------

TEST(Vbe, ControllerInformationAndOptionRom) {
    MachineProfile p = videoProfile(Adapter::VGA);
    // Only these two modes are offered, in this order.
    p.module<VideoSettings>().vbeModes = {0x101, 0x111};
    Screen s(p);
    // 4F00h fills the VBE information block at ES:DI = 2000:0000.
    Regs r = s.int10(0x4F00, 0, 0, 0, 0x2000, 0);
    EXPECT_EQ(r.ax, 0x004F);
    RecordView info(s.m.mem(), FarPtr(0x2000, 0));
    EXPECT_EQ(s.m.mem().readUntil(info.base(), '\0', 4), "VESA");
    // The version word at 4 is 0200h for 2.0; the pointer at 6 leads to a non-empty OEM string.
    EXPECT_EQ(info.u16(4), 0x0200);
    EXPECT_FALSE(s.m.mem().readAsciiz(info.far(6)).empty());
    // The far pointer at 0Eh leads to the mode list, which ends in FFFFh.
    FarPtr list = info.far(0x0E);
    EXPECT_EQ(s.m.mem().rd16(list), 0x101);
    EXPECT_EQ(s.m.mem().rd16(list + 2), 0x111);
    EXPECT_EQ(s.m.mem().rd16(list + 4), 0xFFFF);
    // Total memory at 12h counts 64 KiB blocks.
    EXPECT_EQ(info.u16(0x12) * 64u, s.card.memoryKiB());
    EXPECT_EQ(s.m.mem().readAsciiz(info.far(0x16)), "vtkit");  // VBE 2.0 vendor
    EXPECT_FALSE(s.m.mem().readAsciiz(info.far(0x1A)).empty());
    // The option ROM: 55h AAh, then identification lines.
    EXPECT_EQ(s.m.mem().rd16(FarPtr(0xC000, 0)), 0xAA55);
    std::string line = s.m.mem().readUntil(FarPtr(0xC000, 5), '\r', 80);
    EXPECT_GT(line.size(), 3u);
}

TEST(Vbe, ModeInformationFields) {
    MachineProfile p = videoProfile(Adapter::VGA);
    p.module<VideoSettings>().vbeSplitWindows = true;
    Screen s(p);
    // Mode 111h is 640x480 with 16 bits a pixel; the block lands at 2000:0000.
    ASSERT_EQ(s.int10(0x4F01, 0, 0x111, 0, 0x2000, 0).ax, 0x004F);
    RecordView mi(s.m.mem(), FarPtr(0x2000, 0));
    // Attribute bits 0, 1, 3 and 4 mean supported, extended information, colour and graphics.
    EXPECT_EQ(mi.u16(0x00) & 0x1B, 0x1B);
    EXPECT_EQ(mi.u8(0x02), 0x03);  // A: exists, readable
    EXPECT_EQ(mi.u8(0x03), 0x05);  // B: exists, writable
    // Granularity and window size are in KiB, 64 each, so one position step moves a window by 64
    // KiB.
    EXPECT_EQ(mi.u16(0x04), 64);
    EXPECT_EQ(mi.u16(0x06), 64);
    EXPECT_EQ(mi.u16(0x08), 0xA000);
    EXPECT_EQ(mi.u16(0x0A), 0xA000);
    // The window function pointer sits at 0Ch.
    EXPECT_FALSE(mi.far(0x0C).isNull());
    // 640 pixels of two bytes make 1280 bytes a line.
    EXPECT_EQ(mi.u16(0x10), 1280);
    EXPECT_EQ(mi.u16(0x12), 640);
    EXPECT_EQ(mi.u16(0x14), 480);
    // Offsets 17h, 18h, 19h and 1Bh hold the character height, plane count, bits a pixel and
    // memory model; model 6 is direct colour.
    EXPECT_EQ(mi.u8(0x17), 16);
    EXPECT_EQ(mi.u8(0x18), 1);
    EXPECT_EQ(mi.u8(0x19), 16);
    EXPECT_EQ(mi.u8(0x1B), 6);
    EXPECT_EQ(mi.u8(0x1F), 5);   // red 5 bits at 11
    EXPECT_EQ(mi.u8(0x20), 11);
    EXPECT_EQ(mi.u8(0x21), 6);   // green 6 at 5
    EXPECT_EQ(mi.u8(0x22), 5);
    EXPECT_EQ(mi.u8(0x23), 5);   // blue 5 at 0
    EXPECT_EQ(mi.u8(0x24), 0);
    // The same view is read again after the second call fills the buffer. Mode 102h is 800x600
    // planar (model 3) in four planes, with 800 / 8 = 100 bytes a line.
    ASSERT_EQ(s.int10(0x4F01, 0, 0x102, 0, 0x2000, 0).ax, 0x004F);
    EXPECT_EQ(mi.u8(0x18), 4);
    EXPECT_EQ(mi.u8(0x1B), 3);
    EXPECT_EQ(mi.u16(0x10), 100);
}

TEST(Vbe, RefusesWhatTheProfileDoesNotOfferAndOldVersionsLackDirectColour) {
    MachineProfile p = videoProfile(Adapter::VGA);
    p.module<VideoSettings>().vbeModes = {0x101, 0x110};
    // Version 1.1.
    p.module<VideoSettings>().vbeVersion = 0x0101;
    Screen s(p);
    // A text cell whose survival shows that the refused calls leave the mode and memory alone.
    s.m.mem().wr16(FarPtr(0xB800, 0), 0x0741);
    // 103h is not in the profile's list, so the call returns 014Fh.
    EXPECT_EQ(s.int10(0x4F02, 0x103).ax, 0x014F);
    EXPECT_EQ(s.int10(0x4F02, 0x110).ax, 0x014F);  // direct colour came with 1.2
    EXPECT_EQ(s.int10(0x4F01, 0, 0x110, 0, 0x2000, 0).ax, 0x014F);
    // 4F03h still reports mode 3.
    EXPECT_EQ(s.int10(0x4F03).bx, 3);
    EXPECT_EQ(s.m.mem().rd16(FarPtr(0xB800, 0)), 0x0741);  // nothing changed
    EXPECT_EQ(s.int10(0x4F02, 0x101).ax, 0x004F);
    EXPECT_EQ(s.int10(0x4F03).bx, 0x101);
    // Without VBE the function is not there at all.
    Screen plain(videoProfile(Adapter::EGA));
    // Without VBE, AX comes back unchanged; AL is not 4Fh, so the function is absent.
    EXPECT_EQ(plain.int10(0x4F00, 0, 0, 0, 0x2000, 0).ax, 0x4F00);
}

struct BankCase {
    const char* name;
    bool split;
};

class VbeBanks : public ::testing::TestWithParam<BankCase> {};

// 640x480x256: pixel (256, 102) is byte 65536, the first of bank 1.
TEST_P(VbeBanks, SwitchingAcrossA64KBoundary) {
    MachineProfile p = videoProfile(Adapter::VGA);
    p.module<VideoSettings>().vbeSplitWindows = GetParam().split;
    Screen s(p);
    ASSERT_EQ(s.int10(0x4F02, 0x101).ax, 0x004F);
    // In the split arrangement window B (1) is the write window; otherwise window A does both.
    uint8_t writeWindow = GetParam().split ? 1 : 0;
    // Offset FFFFh is byte 65535, pixel (255, 102), colour 15 (white).
    s.m.mem().wr8(FarPtr(0xA000, 0xFFFF), 15);                       // last byte of bank 0
    EXPECT_EQ(s.int10(0x4F05, writeWindow, 0, 1).ax, 0x004F);        // write window to bank 1
    s.m.mem().wr8(FarPtr(0xA000, 0x0000), 4);                        // first byte of bank 1
    const VideoFrame& f = s.frame();
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    EXPECT_EQ(f.at(255, 102), kWhite);
    EXPECT_EQ(f.at(256, 102), kRed);
    // Reading back through window A at bank 1, set by the far window function.
    Regs r;
    // BH = 0 sets a position, BL = 0 names window A, and DX = 1 is the position in 64 KiB
    // granules.
    r.bx = 0x0000;
    r.dx = 1;
    s.m.farCall(VideoBios::kVbeWindowFunction, r);
    EXPECT_EQ(r.ax, 0x004F);
    EXPECT_EQ(s.m.mem().rd8(FarPtr(0xA000, 0)), 4);
    // BH = 1 reads back the write window's position.
    EXPECT_EQ(s.int10(0x4F05, uint16_t(0x0100 | writeWindow)).dx, 1);
    // Window B exists only in the split arrangement; a position past the
    // memory fails and leaves the window where it was.
    EXPECT_EQ(s.int10(0x4F05, 0x0001, 0, 0).ax, GetParam().split ? 0x004F : 0x014F);
    // memoryKiB / 64 is one bank past the last.
    EXPECT_EQ(s.int10(0x4F05, 0x0000, 0, uint16_t(s.card.memoryKiB() / 64)).ax, 0x014F);
    EXPECT_EQ(s.int10(0x4F05, 0x0100).dx, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, VbeBanks, ::testing::Values(BankCase{"SingleA", false}, BankCase{"ReadAWriteB", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VbeColourCase {
    const char* name;
    uint16_t mode;
    std::vector<uint8_t> bytes;  // at offset 0
    uint32_t expected;
};

class VbePicture : public ::testing::TestWithParam<VbeColourCase> {};

TEST_P(VbePicture, PixelFormatsOfTheMemoryModels) {
    const auto& c = GetParam();
    Screen s(videoProfile(Adapter::VGA));
    ASSERT_EQ(s.int10(0x4F02, c.mode).ax, 0x004F);
    // Byte 80h sets dot 0 in planes 2 and 3 only, colour 12, light red.
    if (c.mode == 0x102) s.out(vga::kSeqIndex, vga::seq::kMapMask, 0x0C);  // planes 2 and 3: colour 12
    s.m.mem().write(FarPtr(0xA000, 0), c.bytes);
    const VideoFrame& f = s.frame();
    auto g = findVbeMode(c.mode);
    ASSERT_EQ(f.width, g->width);
    ASSERT_EQ(f.height, g->height);
    EXPECT_EQ(f.at(0, 0), c.expected);
}

// Mode 110h stores 7C1Fh little-endian: 5-bit red and blue full and green 0, giving magenta. Mode
// 111h's 07E0h is all six green bits. Mode 112h stores blue, green, red in that order, so 10h 20h
// 30h is (30h, 20h, 10h).
INSTANTIATE_TEST_SUITE_P(
    Models, VbePicture,
    ::testing::Values(VbeColourCase{"Planar102", 0x102, {0x80}, VideoFrame::rgba(0xFF, 0x55, 0x55)},
                      VbeColourCase{"Packed105", 0x105, {0x04}, kRed},
                      VbeColourCase{"Direct15_110", 0x110, {0x1F, 0x7C}, VideoFrame::rgba(0xFF, 0, 0xFF)},
                      VbeColourCase{"Direct16_111", 0x111, {0xE0, 0x07}, VideoFrame::rgba(0, 0xFF, 0)},
                      VbeColourCase{"Direct24_112", 0x112, {0x10, 0x20, 0x30}, VideoFrame::rgba(0x30, 0x20, 0x10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Vbe, TextModeOf132Columns) {
    Screen s(videoProfile(Adapter::VGA));
    // Mode 10Ah is 132x43 text.
    ASSERT_EQ(s.int10(0x4F02, 0x10A).ax, 0x004F);
    EXPECT_EQ(s.m.mem().rd16(bda::at(bda::kColumns)), 132);
    EXPECT_EQ(s.m.mem().rd8(bda::at(bda::kRowsMinus1)), 42);
    TextSnapshot t = s.card.textSnapshot();
    EXPECT_EQ(t.cols, 132);
    EXPECT_EQ(t.rows, 43);
    // Cells are 9 dots wide: 1188 dots.
    EXPECT_EQ(s.frame().width, 132 * 9);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

struct VbeModesCase {
    const char* text;
    std::vector<uint16_t> modes;  // empty: refused
};

// parseVbeModes returns an empty string and replaces the list on success. On failure it returns a
// message and leaves the list as it was.
TEST(VbeModesSetting, ListsRangesAndAll) {
    // Ranges are inclusive, and "11B,100" comes back sorted ascending. A reversed range, empty
    // text and a non-hex digit are refused, as are "13" and "100-11C".
    const VbeModesCase cases[] = {
        {"101, 110-112", {0x101, 0x110, 0x111, 0x112}},
        {"11B,100", {0x100, 0x11B}},
        {"ALL", allVbeModes()},
        {"13", {}},
        {"100-11C", {}},
        {"105-101", {}},
        {"", {}},
        {"10x", {}},
    };
    for (const auto& c : cases) {
        // The pre-filled 100h is what a refused text must leave in place.
        std::vector<uint16_t> modes = {0x100};
        std::string err = parseVbeModes(c.text, modes);
        if (c.modes.empty()) {
            EXPECT_FALSE(err.empty()) << c.text;
            EXPECT_EQ(modes, std::vector<uint16_t>{0x100}) << c.text;
        } else {
            EXPECT_EQ(err, "") << c.text;
            EXPECT_EQ(modes, c.modes) << c.text;
        }
    }
}

}  // namespace
}  // namespace vt
