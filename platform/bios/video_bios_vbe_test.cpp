// The video BIOS's VBE state service (4F04h), its pixel services in the
// VESA graphics modes and reading characters back in graphics modes,
// checked on the adapter's registers and the rendered picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bios/video_bios.h"
#include "platform/bios/video_test_support.h"
#include "platform/devices/fonts/rom_fonts.h"
#include "platform/devices/vbe_modes.h"
#include "platform/devices/video_palette.h"
#include "platform/devices/video_settings.h"
#include "platform/hw/bios_data.h"

namespace vt {
namespace {

using test::videoProfile;
using Screen = test::VideoPc;

constexpr uint16_t kVbeOk = 0x004F, kVbeFailed = 0x014F;
constexpr uint32_t kBlack = VideoFrame::rgba(0, 0, 0);

// ---- 4F04h: save and restore the video state ------------------------------------------

// What each part of the state covers, read from the card and the data area.
struct StateParts {
    std::vector<uint8_t> hardware, biosData, dac, ext;
    uint16_t vbeMode = 0;
};

StateParts partsOf(Screen& s) {
    StateParts p;
    const VideoCard& c = s.card;
    for (uint8_t i = 0; i < 5; ++i) p.hardware.push_back(c.sequencer().reg(i));
    for (uint8_t i = 0; i < 9; ++i) p.hardware.push_back(c.graphicsController().reg(i));
    for (uint8_t i = 0; i < 0x15; ++i) p.hardware.push_back(c.attributeController().reg(i));
    for (uint8_t i = 0; i < vga::crtc::kRegisterCount; ++i) p.hardware.push_back(c.crtc().reg(vga::crtc::Reg(i)));
    p.hardware.push_back(c.miscOutput());
    for (uint16_t off = bda::kVideoMode; off <= bda::kPalette; ++off) p.biosData.push_back(s.m.mem().rd8(bda::at(off)));
    for (uint16_t off = bda::kRowsMinus1; off <= bda::kRowsMinus1 + 6; ++off)
        p.biosData.push_back(s.m.mem().rd8(bda::at(off)));
    p.dac.push_back(c.dac().pixelMask);
    for (int i = 0; i < 256; ++i)
        for (uint8_t v : c.dac().colour(uint8_t(i))) p.dac.push_back(v);
    for (uint16_t r = 1; r < VideoCard::kExtRegCount; ++r) p.ext.push_back(c.extReg(VideoCard::ExtReg(r)));
    p.vbeMode = s.int10(0x4F03).bx;
    return p;
}

struct StateCase {
    const char* name;
    uint16_t parts;  // CX of the save and the restore
};

class VbeState : public ::testing::TestWithParam<StateCase> {};

constexpr FarPtr kBuffer{0x3000, 0x0010};
constexpr uint8_t kSentinel = 0xCC;

// 4F04h with DL = `sub` and the state parts CX on the buffer at ES:BX.
Regs stateCall(Screen& s, uint16_t parts, uint8_t sub) {
    Regs r;
    r.ax = 0x4F04;
    r.cx = parts;
    r.dx = sub;
    r.es = kBuffer.seg;
    r.bx = kBuffer.off;
    s.m.intr(0x10, r);
    return r;
}

// 640x480x256 with a pixel in bank 1 and a colour of its own, saved; then
// mode 12h without clearing memory and a DAC change; then restored. The
// parts asked for come back, the others keep what the change left.
TEST_P(VbeState, SavedPartsComeBackAndOthersStay) {
    const auto& c = GetParam();
    Screen s(videoProfile(Adapter::VGA));
    auto& mem = s.m.mem();
    ASSERT_EQ(s.int10(0x4F02, 0x101).ax, kVbeOk);
    ASSERT_EQ(s.int10(0x4F05, 0, 0, 1).ax, kVbeOk);  // window A at bank 1
    mem.wr8(FarPtr(0xA000, 0), 4);                   // pixel (256, 102)
    s.int10(0x1010, 4, 0x0030, 0x3F00);              // DAC 4: red 63, green 0, blue 48
    s.out(vga::kGcIndex, vga::gc::kMode, 0x02);  // a register a program changed
    StateParts before = partsOf(s);

    Regs size = s.int10(0x4F04, 0, c.parts, 0);
    ASSERT_EQ(size.ax, kVbeOk);
    uint32_t bytes = size.bx * 64u;
    ASSERT_GT(bytes, 0u);
    mem.fill(kBuffer, 2 * bytes, kSentinel);
    ASSERT_EQ(stateCall(s, c.parts, 1).ax, kVbeOk);
    for (uint32_t i = bytes; i < 2 * bytes; ++i)  // nothing past the size the query gave
        ASSERT_EQ(mem.rd8(kBuffer + uint16_t(i)), kSentinel) << "byte " << i;

    s.int10(0x0092);                     // mode 12h, memory kept
    s.int10(0x1010, 5, 0x0101, 0x0100);  // another DAC change
    StateParts changed = partsOf(s);
    ASSERT_NE(changed.hardware, before.hardware);
    ASSERT_NE(changed.biosData, before.biosData);
    ASSERT_NE(changed.dac, before.dac);
    ASSERT_NE(changed.ext, before.ext);

    ASSERT_EQ(stateCall(s, c.parts, 2).ax, kVbeOk);
    StateParts after = partsOf(s);
    EXPECT_EQ(after.hardware, (c.parts & 1) ? before.hardware : changed.hardware);
    EXPECT_EQ(after.biosData, (c.parts & 2) ? before.biosData : changed.biosData);
    EXPECT_EQ(after.dac, (c.parts & 4) ? before.dac : changed.dac);
    EXPECT_EQ(after.ext, (c.parts & 8) ? before.ext : changed.ext);
    EXPECT_EQ(after.vbeMode, (c.parts & 2) ? 0x101 : 0x12);
    if (c.parts == 0x0F) {
        const VideoFrame& f = s.frame();
        ASSERT_EQ(f.width, 640);
        ASSERT_EQ(f.height, 480);
        EXPECT_EQ(f.at(256, 102), VideoFrame::rgba(palette::dac6(63), 0, palette::dac6(48)));
        EXPECT_EQ(f.at(255, 102), kBlack);
        EXPECT_EQ(mem.rd8(FarPtr(0xA000, 0)), 4);  // window A still at bank 1
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, VbeState,
                         ::testing::Values(StateCase{"Everything", 0x0F}, StateCase{"HardwareOnly", 0x01},
                                           StateCase{"BiosDataOnly", 0x02}, StateCase{"DacOnly", 0x04},
                                           StateCase{"ExtensionOnly", 0x08}, StateCase{"DacAndExtension", 0x0C}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VbeStateService, SizeGrowsWithThePartsAndUnknownSubfunctionsFail) {
    Screen s(videoProfile(Adapter::VGA));
    uint16_t dacOnly = s.int10(0x4F04, 0, 0x04, 0).bx, all = s.int10(0x4F04, 0, 0x0F, 0).bx;
    EXPECT_GE(dacOnly * 64, 256 * 3);  // the colours alone need 768 bytes
    EXPECT_GT(all, dacOnly);
    EXPECT_EQ(s.int10(0x4F04, 0, 0x0F, 0x0003).ax, kVbeFailed);
}

// A buffer saved with fewer parts than a restore asks for gives only what it
// holds: a DAC-only buffer restored with every part leaves the registers.
TEST(VbeStateService, RestoreTakesOnlyThePartsTheBufferHolds) {
    Screen s(videoProfile(Adapter::VGA));
    ASSERT_EQ(s.int10(0x4F02, 0x101).ax, kVbeOk);
    ASSERT_EQ(stateCall(s, 0x04, 1).ax, kVbeOk);
    s.int10(0x0092);
    StateParts changed = partsOf(s);
    ASSERT_EQ(stateCall(s, 0x0F, 2).ax, kVbeOk);
    StateParts after = partsOf(s);
    EXPECT_EQ(after.hardware, changed.hardware);
    EXPECT_EQ(after.ext, changed.ext);
    EXPECT_EQ(after.vbeMode, 0x12);
    EXPECT_NE(after.dac, changed.dac);  // 101h's 256-colour table is back
}

// ---- Pixels through the BIOS in the VESA modes -------------------------------------------

constexpr uint32_t kRed = VideoFrame::rgba(0xAA, 0, 0), kBlue = VideoFrame::rgba(0, 0, 0xAA),
                   kYellow = VideoFrame::rgba(0xFF, 0xFF, 0x55), kWhite = VideoFrame::rgba(0xFF, 0xFF, 0xFF);

struct VbePixelCase {
    const char* name;
    uint16_t mode;
    bool split;  // window A reads, window B writes
    int x, y;
    uint8_t colour;
    uint32_t expected;
};

class VbeBiosPixels : public ::testing::TestWithParam<VbePixelCase> {};

// The BIOS moves the windows to the pixel's bank and back: the program's
// window positions (bank 3) are what they were after every call.
TEST_P(VbeBiosPixels, LandInTheirBankAndLeaveTheWindowsAlone) {
    const auto& c = GetParam();
    MachineProfile p = videoProfile(Adapter::VGA);
    p.module<VideoSettings>().vbeSplitWindows = c.split;
    Screen s(p);
    ASSERT_EQ(s.int10(0x4F02, c.mode).ax, kVbeOk);
    ASSERT_EQ(s.int10(0x4F05, 0, 0, 3).ax, kVbeOk);
    if (c.split) {
        ASSERT_EQ(s.int10(0x4F05, 1, 0, 3).ax, kVbeOk);
    }
    auto windowsAtBank3 = [&] {
        EXPECT_EQ(s.int10(0x4F05, 0x0100).dx, 3);
        if (c.split) {
            EXPECT_EQ(s.int10(0x4F05, 0x0101).dx, 3);
        }
    };

    s.int10(uint16_t(0x0C00 | c.colour), 0, uint16_t(c.x), uint16_t(c.y));
    windowsAtBank3();
    EXPECT_EQ(s.int10(0x0D00, 0, uint16_t(c.x), uint16_t(c.y)).al(), c.colour);
    windowsAtBank3();
    const VideoFrame& f = s.frame();
    auto g = findVbeMode(c.mode);
    ASSERT_EQ(f.width, g->width);
    ASSERT_EQ(f.height, g->height);
    EXPECT_EQ(f.at(c.x, c.y), c.expected);
    EXPECT_EQ(f.at(c.x == 0 ? 1 : c.x - 1, c.y), kBlack);
    EXPECT_EQ(f.at(c.x, c.y == 0 ? 1 : c.y - 1), kBlack);
    // Off the screen: nothing drawn, and nothing read.
    s.int10(uint16_t(0x0C00 | c.colour), 0, g->width, uint16_t(c.y));
    EXPECT_EQ(s.pixel(0, c.y + 1 < g->height ? c.y + 1 : 0), kBlack);
    if (g->model == VbeModel::Packed) return;  // all eight bits are colour
    s.int10(uint16_t(0x0C80 | c.colour), 0, uint16_t(c.x), uint16_t(c.y));  // exclusive or: gone
    EXPECT_EQ(s.pixel(c.x, c.y), kBlack);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, VbeBiosPixels,
    ::testing::Values(
        // 640x480x256: (256, 102) is byte 65536, the first of bank 1.
        VbePixelCase{"Packed101_bank1", 0x101, false, 256, 102, 4, kRed},
        VbePixelCase{"Packed101_bank1_split", 0x101, true, 256, 102, 4, kRed},
        VbePixelCase{"Packed101_lastOfBank0", 0x101, false, 255, 102, 1, kBlue},
        // 1280x1024x256: the last pixel is in bank 19.
        VbePixelCase{"Packed107_last", 0x107, false, 1279, 1023, 1, kBlue},
        VbePixelCase{"Planar102", 0x102, false, 799, 599, 14, kYellow},
        // 1024x768x16: row 700 starts at byte 89600 of each plane, in bank 1.
        VbePixelCase{"Planar104_bank1", 0x104, false, 3, 700, 4, kRed},
        VbePixelCase{"Planar104_bank1_split", 0x104, true, 3, 700, 15, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VbeBiosPixelsDirect, DirectColourModesHaveNoBiosPixels) {
    Screen s(videoProfile(Adapter::VGA));
    ASSERT_EQ(s.int10(0x4F02, 0x112).ax, kVbeOk);
    Regs r = s.int10(0x0D00, 0, 0, 0);
    EXPECT_EQ(r.ax, 0x0D00);
    s.int10(0x0C0F, 0, 0, 0);
    EXPECT_EQ(s.pixel(0, 0), kBlack);
}

// ---- Characters and scrolling in the VESA modes ------------------------------------------

// 640x480x256, character row 6 (scan lines 96-111) straddles banks 0 and 1
// (line 102 is the boundary): 'A' drawn there shows its 8x16 glyph.
TEST(VbeGraphicsText, CharactersAcrossABankBoundary) {
    Screen s(videoProfile(Adapter::VGA));
    ASSERT_EQ(s.int10(0x4F02, 0x101).ax, kVbeOk);
    s.int10(0x0200, 0, 0, 0x0602);  // row 6, column 2
    s.int10(0x0941, 0x000E, 1);     // 'A' in yellow
    for (int line = 0; line < 16; ++line)
        for (int b = 0; b < 8; ++b)
            ASSERT_EQ(s.pixel(16 + b, 96 + line), (fonts::kCp437Font8x16['A' * 16 + line] & (0x80 >> b)) ? kYellow : kBlack)
                << "line " << line << " dot " << b;
    EXPECT_EQ(s.int10(0x0800).al(), 'A');
}

// Scrolling the whole 640x480x256 screen up one character row moves a
// pixel from bank 1 (line 110) into bank 0 (line 94) and fills the bottom
// row with BH.
TEST(VbeGraphicsText, ScrollMovesRowsAcrossBanksAndFillsWithBh) {
    Screen s(videoProfile(Adapter::VGA));
    ASSERT_EQ(s.int10(0x4F02, 0x101).ax, kVbeOk);
    s.int10(0x0C04, 0, 10, 110);
    s.int10(0x0601, 0x0100, 0x0000, 0x1D4F);
    EXPECT_EQ(s.pixel(10, 94), kRed);
    EXPECT_EQ(s.pixel(10, 110), kBlack);
    EXPECT_EQ(s.pixel(639, 479), kBlue);
    EXPECT_EQ(s.pixel(639, 463), kBlack);
    EXPECT_EQ(s.int10(0x4F05, 0x0100).dx, 0);
}

// ---- 08h: characters read back from the picture -------------------------------------------

struct ReadCharCase {
    const char* name;
    uint16_t mode;  // 100h and above through VBE
    uint8_t colour;
};

class GraphicsCharRead : public ::testing::TestWithParam<ReadCharCase> {};

// A character written with 09h reads back; one more dot in its cell makes
// it match no glyph (AL = 0).
TEST_P(GraphicsCharRead, MatchesTheCellAgainstTheFont) {
    const auto& c = GetParam();
    Screen s(videoProfile(Adapter::VGA));
    if (c.mode >= 0x100) ASSERT_EQ(s.int10(0x4F02, c.mode).ax, kVbeOk);
    else s.int10(c.mode);
    uint8_t height = s.m.mem().rd8(bda::at(bda::kCharHeight));
    const int row = 3, col = 5;
    s.int10(0x0200, 0, 0, uint16_t((row << 8) | col));
    for (uint8_t ch : {uint8_t('A'), uint8_t('g'), uint8_t(0xDB), uint8_t(0x81)}) {
        s.int10(uint16_t(0x0900 | ch), c.colour, 1);
        EXPECT_EQ(s.int10(0x0800).al(), ch) << int(ch);
    }
    s.int10(0x0941, c.colour, 1);
    // 'A' leaves its cell's bottom-left dot clear.
    s.int10(uint16_t(0x0C00 | c.colour), 0, uint16_t(col * 8), uint16_t(row * height + height - 1));
    EXPECT_EQ(s.int10(0x0800).al(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, GraphicsCharRead,
                         ::testing::Values(ReadCharCase{"Cga04", 0x04, 3}, ReadCharCase{"Cga06", 0x06, 1},
                                           ReadCharCase{"Ega0D", 0x0D, 2}, ReadCharCase{"Ega10", 0x10, 9},
                                           ReadCharCase{"Vga12", 0x12, 15}, ReadCharCase{"Vga13", 0x13, 0x2C},
                                           ReadCharCase{"Vesa101", 0x101, 0x2C}, ReadCharCase{"Vesa102", 0x102, 7},
                                           ReadCharCase{"Vesa104", 0x104, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt
