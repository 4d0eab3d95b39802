// Each way the card turns its memory into a picture, set up through the
// registers and the memory window alone, as a program that programs the
// card itself does: the path the registers choose, the frame's size, its
// border and exact pixels.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/devices/video_card_bench.h"

namespace vt {
namespace {

using namespace test;

constexpr uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) { return VideoFrame::rgba(r, g, b); }
constexpr uint32_t kBlack = rgb(0, 0, 0), kBlue = rgb(0, 0, 0xAA), kGreen = rgb(0, 0xAA, 0), kRed = rgb(0xAA, 0, 0),
                   kGrey = rgb(0xAA, 0xAA, 0xAA), kWhite = rgb(0xFF, 0xFF, 0xFF), kMagenta = rgb(0xFF, 0, 0xFF);
constexpr uint8_t kFullBlock = 0xDB;  // all dots of the cell, in every ROM font

// ---- Set-ups ---------------------------------------------------------------------------

// VGA text: 80x25 cells of 9x16 dots. 'A' in font map 0 has only its two
// outer dots on its first line; cell 0 shows it in palette 1 (blue) on
// palette 7 (grey), cell 1 is a blank in grey on black under the cursor.
void vgaText(CardBench& c) {
    c.seqWrite(seq::kClockingMode, 0x00);
    c.attrWrite(attr::kModeControl, 0x00);
    c.attrWrite(attr::kOverscan, 0x01);
    c.attrWrite(1, 0x01);
    c.attrWrite(7, 0x07);
    c.dacWrite(1, 0, 0, 42);
    c.dacWrite(7, 42, 42, 42);
    c.crtcPicture(80, 15, 400, 40);
    c.crtcWrite(crtc::kUnderlineLocation, crtc::kUnderlineOff);
    c.crtcWrite(crtc::kCursorStart, 14);
    c.crtcWrite(crtc::kCursorEnd, 15);
    c.crtcWrite(crtc::kCursorLocationLow, 1);
    // The glyph into plane 2 through the plain planar window at A000h.
    c.seqWrite(seq::kMapMask, 0x04);
    c.seqWrite(seq::kMemoryMode, seq::kMemoryExtended | seq::kMemorySequential);
    c.gcWrite(gc::kMiscellaneous, gc::kMiscMapA000);
    c.poke(0xA0000 + 'A' * 32, 0x81);
    // The cells through the odd/even window at B800h.
    c.seqWrite(seq::kMapMask, 0x03);
    c.seqWrite(seq::kMemoryMode, seq::kMemoryExtended);
    c.gcWrite(gc::kMiscellaneous, gc::kMiscMapB800 | gc::kMiscChainOddEven);
    c.gcWrite(gc::kMode, gc::kModeOddEven);
    uint32_t at = 0xB8000;
    for (uint8_t b : {uint8_t('A'), uint8_t(0x71), uint8_t(' '), uint8_t(0x07)}) c.poke(at++, b);
}

// The PC adapters' 80x25 text in cells of `cellHeight` lines without a
// cursor, video on, the cells from `at`.
void pcText(CardBench& c, int cellHeight, std::initializer_list<uint8_t> cells, uint32_t at) {
    c.crtcWrite(crtc::kHorizontalDisplayed, 80);
    c.crtcWrite(crtc::kVerticalDisplayed, 25);
    c.crtcWrite(crtc::kMaxScanLine, uint8_t(cellHeight - 1));
    c.crtcWrite(crtc::kCursorStart, crtc::kCursorOff);
    c.out(uint16_t(c.card.portBase() + vga::kModeControlOffset), vga::kModeControl80Columns | vga::kModeControlVideoOn);
    for (uint8_t b : cells) c.poke(at++, b);
}

// The monochrome adapter's cells of 9x14 dots from the ROM font: a full
// block in normal and in intense white, and an underlined blank.
void mdaText(CardBench& c) { pcText(c, 14, {kFullBlock, 0x07, kFullBlock, 0x0F, ' ', 0x01}, 0xB0000); }

// The CGA's cells of 8x8 dots: a yellow full block on blue, a blue blank,
// the border red.
void cgaText(CardBench& c) {
    c.out(vga::kColorSelect, 0x04);
    pcText(c, 8, {kFullBlock, 0x1E, ' ', 0x1E}, 0xB8000);
}

// 720x348: 90 bytes a line, 87 rows of 4 scan lines, line y in bank y & 3.
void herculesGraphics(CardBench& c) {
    c.out(vga::kHerculesConfig, vga::kHerculesAllowGraphics);
    c.crtcWrite(crtc::kHorizontalDisplayed, 45);
    c.crtcWrite(crtc::kVerticalDisplayed, 87);
    c.crtcWrite(crtc::kMaxScanLine, 3);
    c.out(vga::kMonoModeControl, vga::kModeControlGraphics | vga::kModeControlVideoOn);
    c.poke(0xB0000, 0x01);               // line 0, dot 7
    c.poke(0xB0000 + 0x2000 + 90, 0x80);  // line 5 (bank 1, its second line), dot 0
}

// 320x200 in four colours: palette 1 made bright, the background blue.
void cga320(CardBench& c) {
    c.out(vga::kColorModeControl, vga::kModeControlGraphics | vga::kModeControlVideoOn);
    c.out(vga::kColorSelect, vga::kColorSelectPalette1 | vga::kColorSelectIntense | 0x01);
    c.poke(0xB8000, 0x1B);           // line 0: colours 0, 1, 2, 3
    c.poke(0xB8000 + 0x2000, 0xC0);  // line 1 (odd bank): colour 3
}

// 640x200 in black and yellow.
void cga640(CardBench& c) {
    c.out(vga::kColorModeControl, vga::kModeControlGraphics | vga::kModeControl640Dots | vga::kModeControlVideoOn);
    c.out(vga::kColorSelect, 0x0E);
    c.poke(0xB8000 + 80, 0x80);  // line 2, dot 0
}

// The VGA's 640x480 in 16 colours; colour 5 at (0, 0), colour 8 at (9, 1).
void vgaPlanar(CardBench& c) {
    c.attrWrite(attr::kModeControl, attr::kModeGraphics);
    c.attrWrite(attr::kColorPlaneEnable, vga::kAllPlanes);
    c.attrWrite(5, 0x05);
    c.attrWrite(8, 0x08);
    c.dacWrite(5, 63, 0, 63);
    c.dacWrite(8, 42, 0, 0);
    c.crtcPicture(80, 0, 480, 40);
    c.crtcWrite(crtc::kModeControl, 0xE3);
    c.seqWrite(seq::kMemoryMode, seq::kMemoryExtended | seq::kMemorySequential);
    c.gcWrite(gc::kMiscellaneous, gc::kMiscMapA000 | gc::kMiscGraphics);
    c.seqWrite(seq::kMapMask, 0x05);  // planes 0 and 2
    c.poke(0xA0000, 0x80);
    c.seqWrite(seq::kMapMask, 0x08);  // plane 3
    c.poke(0xA0000 + 80 + 1, 0x40);
}

// The same with plane 2 kept from the display: colour 5 shows as 1.
void vgaPlanarWithoutPlane2(CardBench& c) {
    vgaPlanar(c);
    c.attrWrite(1, 0x02);
    c.dacWrite(2, 0, 42, 0);
    c.attrWrite(attr::kColorPlaneEnable, 0x0B);
}

void screenOff(CardBench& c) {
    vgaPlanar(c);
    c.seqWrite(seq::kClockingMode, seq::kClockingScreenOff);
}

// The EGA's 320x200 in four colours (mode 4): two banks, 2-bit pixels in
// odd/even bytes; colours from the attribute palette, the EGA's own.
void egaCgaShift(CardBench& c) {
    c.attrWrite(attr::kModeControl, attr::kModeGraphics);
    c.attrWrite(attr::kColorPlaneEnable, 0x03);
    c.attrWrite(1, 0x01);
    c.attrWrite(2, 0x02);
    c.attrWrite(3, 0x3F);
    c.attrWrite(attr::kOverscan, 0x04);
    c.crtcPicture(40, 1, 200, 40);
    c.crtcWrite(crtc::kModeControl, 0xA2);  // CGA addressing
    c.seqWrite(seq::kMapMask, 0x03);
    c.seqWrite(seq::kMemoryMode, seq::kMemoryExtended);
    c.gcWrite(gc::kMiscellaneous, gc::kMiscMapB800 | gc::kMiscChainOddEven | gc::kMiscGraphics);
    c.gcWrite(gc::kMode, gc::kModeOddEven | gc::kModeCgaShift);
    c.poke(0xB8000, 0x1B);           // line 0: colours 0, 1, 2, 3 (an even byte: plane 0)
    c.poke(0xB8001, 0x40);           // line 0, pixels 4-7: colour 1 first (an odd byte: plane 1)
    c.poke(0xB8000 + 0x2000, 0xC0);  // line 1: colour 3
}

// The VGA's 320x200 in 256 colours: 80 character clocks of four pixels,
// rows of two scan lines, 80 words apart.
void vga256(CardBench& c, bool chain4) {
    c.attrWrite(attr::kModeControl, attr::kModeGraphics | attr::kMode256Colors);
    c.dacWrite(7, 63, 63, 63);
    c.crtcPicture(80, 0x41, 400, 40);
    c.crtcWrite(crtc::kModeControl, 0xA3);
    c.gcWrite(gc::kMode, gc::kMode256Colors);
    c.gcWrite(gc::kMiscellaneous, gc::kMiscMapA000 | gc::kMiscGraphics);
    if (chain4) {  // mode 13h: byte n is pixel n
        c.seqWrite(seq::kMemoryMode, seq::kMemoryExtended | seq::kMemoryChain4);
        c.seqWrite(seq::kMapMask, vga::kAllPlanes);
        c.poke(0xA0000 + 5, 7);
        c.poke(0xA0000 + 320, 7);
    } else {  // mode X: pixel x in plane x & 3 at x / 4
        c.seqWrite(seq::kMemoryMode, seq::kMemoryExtended | seq::kMemorySequential);
        c.seqWrite(seq::kMapMask, 0x02);
        c.poke(0xA0000 + 1, 7);
        c.seqWrite(seq::kMapMask, 0x01);
        c.poke(0xA0000 + 80, 7);
    }
}

// A VESA mode through the extension registers.
void vbeMode(CardBench& c, uint16_t width, uint16_t height, uint16_t bpp, uint16_t pitch, bool planar) {
    c.extWrite(VideoCard::kExtWidth, width);
    c.extWrite(VideoCard::kExtHeight, height);
    c.extWrite(VideoCard::kExtBpp, bpp);
    c.extWrite(VideoCard::kExtPitch, pitch);
    c.extWrite(VideoCard::kExtEnable, uint16_t(VideoCard::kExtOn | (planar ? VideoCard::kExtPlanar : 0)));
    c.gcWrite(gc::kMiscellaneous, gc::kMiscMapA000 | gc::kMiscGraphics);
}

// 800x600 in 16 colours: plane 0 of the first dot of line 1.
void vbePlanar(CardBench& c) {
    vbeMode(c, 800, 600, 4, 100, true);
    c.attrWrite(1, 0x01);
    c.dacWrite(1, 0, 0, 42);
    c.seqWrite(seq::kMemoryMode, seq::kMemoryExtended | seq::kMemorySequential);
    c.seqWrite(seq::kMapMask, 0x01);
    c.poke(0xA0000 + 100, 0x80);
}

// 640x480 in 256 colours: byte 10000h (window A at bank 1) is (256, 102).
void vbePacked(CardBench& c) {
    vbeMode(c, 640, 480, 8, 640, false);
    c.dacWrite(4, 63, 0, 48);
    c.extWrite(VideoCard::kExtBankA, 1);
    c.poke(0xA0000, 4);
}

// Direct colour: red then green in the first two pixels.
void vbeDirect(CardBench& c, uint16_t bpp) {
    vbeMode(c, 320, 200, bpp, uint16_t(320 * (bpp == 24 ? 3 : 2)), false);
    std::vector<uint8_t> bytes;
    if (bpp == 16) bytes = {0x00, 0xF8, 0xE0, 0x07};
    else if (bpp == 15) bytes = {0x00, 0x7C, 0xE0, 0x03};
    else bytes = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    for (uint32_t i = 0; i < bytes.size(); ++i) c.poke(0xA0000 + i, bytes[i]);
}

// ---- The cases --------------------------------------------------------------------------

struct Dot {
    int x, y;
    uint32_t colour;
};

struct PathCase {
    const char* name;
    Adapter adapter;
    bool color;
    std::function<void(CardBench&)> setUp;
    PicturePath path;
    int width, height;
    bool text;
    std::optional<uint32_t> border;
    std::vector<Dot> dots;
};

class PicturePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(PicturePaths, ShowTheMemoryTheRegistersSelect) {
    const PathCase& c = GetParam();
    CardBench card(c.adapter, c.color);
    c.setUp(card);
    EXPECT_EQ(card.card.picturePath(), c.path);
    const VideoFrame& f = card.frame();
    ASSERT_EQ(f.width, c.width);
    ASSERT_EQ(f.height, c.height);
    ASSERT_EQ(f.pixels.size(), size_t(c.width) * size_t(c.height));
    EXPECT_EQ(f.text, c.text);
    if (c.border) {
        EXPECT_EQ(f.border, *c.border);
    }
    for (const Dot& d : c.dots) EXPECT_EQ(f.at(d.x, d.y), d.colour) << "(" << d.x << ", " << d.y << ")";
}

const uint32_t kMonoNormal = kGrey, kMonoIntense = kWhite;
const uint32_t kYellow = rgb(0xFF, 0xFF, 0x55), kBrightCyan = rgb(0x55, 0xFF, 0xFF),
               kBrightMagenta = rgb(0xFF, 0x55, 0xFF);

INSTANTIATE_TEST_SUITE_P(
    Adapters, PicturePaths,
    ::testing::Values(
        PathCase{"VgaText", Adapter::VGA, true, vgaText, PicturePath::Text, 720, 400, true, kBlue,
                 {{0, 0, kBlue}, {1, 0, kGrey}, {6, 0, kGrey}, {7, 0, kBlue}, {8, 0, kGrey}, {0, 1, kGrey},
                  {9, 13, kBlack}, {9, 14, kGrey}, {16, 15, kGrey}, {18, 15, kBlack}}},
        PathCase{"MdaText", Adapter::MDA, false, mdaText, PicturePath::Text, 720, 350, true, kBlack,
                 {{0, 0, kMonoNormal}, {8, 13, kMonoNormal}, {9, 0, kMonoIntense}, {18, 12, kBlack},
                  {18, 13, kMonoNormal}, {27, 13, kBlack}}},
        PathCase{"HerculesText", Adapter::Hercules, false, mdaText, PicturePath::Text, 720, 350, true, kBlack,
                 {{0, 0, kMonoNormal}, {8, 13, kMonoNormal}, {9, 0, kMonoIntense}, {18, 13, kMonoNormal}}},
        PathCase{"CgaText", Adapter::CGA, true, cgaText, PicturePath::Text, 640, 200, true, kRed,
                 {{0, 0, kYellow}, {7, 7, kYellow}, {8, 0, kBlue}, {16, 0, kBlack}}},
        PathCase{"HerculesGraphics", Adapter::Hercules, false, herculesGraphics, PicturePath::HerculesGraphics, 720,
                 348, false, kBlack, {{7, 0, kMonoIntense}, {6, 0, kBlack}, {0, 5, kMonoIntense}, {1, 5, kBlack}}},
        PathCase{"Cga320", Adapter::CGA, true, cga320, PicturePath::CgaGraphics, 320, 200, false, kBlue,
                 {{0, 0, kBlue}, {1, 0, kBrightCyan}, {2, 0, kBrightMagenta}, {3, 0, kWhite}, {0, 1, kWhite},
                  {1, 1, kBlue}}},
        PathCase{"Cga640", Adapter::CGA, true, cga640, PicturePath::CgaGraphics, 640, 200, false, std::nullopt,
                 {{0, 2, kYellow}, {1, 2, kBlack}, {0, 0, kBlack}}},
        PathCase{"VgaPlanar", Adapter::VGA, true, vgaPlanar, PicturePath::Planar, 640, 480, false, kBlack,
                 {{0, 0, kMagenta}, {1, 0, kBlack}, {9, 1, kRed}, {8, 1, kBlack}}},
        PathCase{"VgaPlanarPlaneEnable", Adapter::VGA, true, vgaPlanarWithoutPlane2, PicturePath::Planar, 640, 480,
                 false, kBlack, {{0, 0, kGreen}, {9, 1, kRed}}},
        PathCase{"VgaScreenOff", Adapter::VGA, true, screenOff, PicturePath::Planar, 640, 480, false, kBlack,
                 {{0, 0, kBlack}, {9, 1, kBlack}}},
        PathCase{"EgaCgaShift", Adapter::EGA, true, egaCgaShift, PicturePath::CgaShift, 320, 200, false, kRed,
                 {{0, 0, kBlack}, {1, 0, kBlue}, {2, 0, kGreen}, {3, 0, kWhite}, {4, 0, kBlue}, {5, 0, kBlack},
                  {0, 1, kWhite}}},
        PathCase{"Vga256Chain4", Adapter::VGA, true, [](CardBench& c) { vga256(c, true); }, PicturePath::Colors256,
                 320, 200, false, kBlack, {{5, 0, kWhite}, {4, 0, kBlack}, {0, 1, kWhite}}},
        PathCase{"Vga256Unchained", Adapter::VGA, true, [](CardBench& c) { vga256(c, false); },
                 PicturePath::Colors256, 320, 200, false, kBlack, {{5, 0, kWhite}, {4, 0, kBlack}, {0, 1, kWhite}}},
        PathCase{"VbePlanar", Adapter::VGA, true, vbePlanar, PicturePath::Planar, 800, 600, false, kBlack,
                 {{0, 1, kBlue}, {1, 1, kBlack}, {0, 0, kBlack}}},
        PathCase{"VbePacked", Adapter::VGA, true, vbePacked, PicturePath::VbePacked, 640, 480, false, kBlack,
                 {{256, 102, rgb(0xFF, 0, 0xC3)}, {255, 102, kBlack}}},
        PathCase{"VbeDirect16", Adapter::VGA, true, [](CardBench& c) { vbeDirect(c, 16); }, PicturePath::VbeDirect,
                 320, 200, false, kBlack, {{0, 0, rgb(0xFF, 0, 0)}, {1, 0, rgb(0, 0xFF, 0)}, {2, 0, kBlack}}},
        PathCase{"VbeDirect15", Adapter::VGA, true, [](CardBench& c) { vbeDirect(c, 15); }, PicturePath::VbeDirect,
                 320, 200, false, kBlack, {{0, 0, rgb(0xFF, 0, 0)}, {1, 0, rgb(0, 0xFF, 0)}, {2, 0, kBlack}}},
        PathCase{"VbeDirect24", Adapter::VGA, true, [](CardBench& c) { vbeDirect(c, 24); }, PicturePath::VbeDirect,
                 320, 200, false, kBlack, {{0, 0, rgb(0xFF, 0, 0)}, {1, 0, rgb(0, 0xFF, 0)}, {2, 0, kBlack}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame reused for a smaller picture holds nothing of the larger one.
TEST(PicturePaths, AReusedFrameKeepsNothingOfTheLastPicture) {
    CardBench card(Adapter::VGA);
    vgaText(card);
    VideoFrame f;
    card.card.renderFrame(f);
    vga256(card, true);
    card.card.renderFrame(f);
    ASSERT_EQ(f.pixels.size(), size_t(320 * 200));
    EXPECT_FALSE(f.text);
    EXPECT_EQ(f.at(9, 14), kBlack);  // the text cursor was here
}

}  // namespace
}  // namespace vt
