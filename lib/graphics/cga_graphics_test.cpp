// The CGA unit's set-up, palette, window, fills, lines, patterned boxes and
// flood fill, read back pixel by pixel from video memory; the palette
// registers through the picture the adapter shows.
#include <gtest/gtest.h>

#include <deque>

#include "platform/devices/video_palette.h"
#include "lib/graphics/cga_test_support.h"
#include "platform/hw/bios_data.h"

namespace vt::graphics {
namespace {

using testing::CgaTest;
using testing::kBlock;
using testing::kH;
using testing::kW;
using testing::kScreen;
using testing::Rect;
using testing::Screen;

// ---- Set-up, palette and background -------------------------------------------

TEST_F(CgaTest, InitEntersModeFourAndResetsTheState) {
    // The output starts as Direct, so the check below sees CgaInit change it.
    CgaState state;
    uint16_t equipment = 0;
    uint8_t mode = 0;
    Console::Output output = Console::Output::Direct;
    draw([&](Cga& cga, Machine& m, Console& console) {
        // The window, pattern and background are changed before this CgaInit, so each default
        // checked below must come from its reset.
        cga.CgaWindow(10, 10, 100, 100);
        cga.CgaSetPattern(CgaPattern{});
        cga.CgaBackground(5);
        cga.CgaInit();  // again: everything back
        state = cga.state();
        equipment = m.mem().rd16(bda::at(bda::kEquipment));
        mode = m.mem().rd8(bda::at(bda::kVideoMode));
        output = console.output();
    });
    EXPECT_EQ(mode, 4);
    // Bits 4-5 of the equipment word are 10b; the other bits are not checked.
    EXPECT_EQ(equipment & 0x30, 0x20);
    EXPECT_EQ(output, Console::Output::Bios);
    EXPECT_EQ(state.left, 0);
    EXPECT_EQ(state.right, 319);
    EXPECT_EQ(state.top, 0);
    EXPECT_EQ(state.bottom, 199);
    EXPECT_EQ(state.highestX, 319);
    EXPECT_EQ(state.bitsPerPixel, 2);
    EXPECT_EQ(state.colourMask, 3);
    EXPECT_EQ(state.colourSelect, 0);
    EXPECT_EQ(state.pattern, kCgaSolidPattern);
    ASSERT_EQ(frame_.width, 320);
    ASSERT_EQ(frame_.height, 200);
    // With palette 0 and background 0, an untouched pixel of value 0 shows as colour 0 of the
    // adapter's palette.
    EXPECT_EQ(frame_.at(0, 0), palette::cga(0));
}

TEST_F(CgaTest, DrawingBeforeInitTouchesNothing) {
    std::vector<uint8_t> before, after;
    // runProgram without draw: this Cga never gets CgaInit.
    runProgram([&](Machine& m, Process&) {
        Console console(m);
        Cga cga(m, console);
        // 4000 bytes are the 80x25 text screen, two bytes a cell.
        before = m.mem().read(FarPtr(0xB800, 0), 4000);  // the text screen
        cga.CgaClearWindow();
        cga.CgaFillWindow(3);
        cga.CgaLine(0, 0, 50, 50, 1);
        cga.CgaPatternBox(0, 0, 50, 50, 2);
        cga.CgaFloodFill(5, 5, 1, 2);
        // A well-formed 8x8 header, so nothing drawn can only be due to the missing CgaInit.
        m.mem().write(kBlock, std::vector<uint8_t>{2, 0, 8, 0, 8, 0});
        cga.CgaPutBlock(kBlock, 0, 10);
        after = m.mem().read(FarPtr(0xB800, 0), 4000);
    });
    EXPECT_EQ(after, before);
}

struct PaletteCase {
    const char* name;
    std::function<void(Cga&)> calls;
    uint8_t colourSelect;
    // RGBI numbers: palette 0 shows 2, 4, 6 and palette 1 shows 3, 5, 7; intensity adds 8, and
    // value 0 shows the background.
    uint8_t shown[4];  // RGBI colours of pixel values 0..3
};

class CgaPaletteTest : public CgaTest, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(CgaPaletteTest, SelectsBackgroundPaletteAndIntensity) {
    const PaletteCase& c = GetParam();
    uint8_t select = 0xFF;
    draw([&](Cga& cga, Machine&, Console&) {
        // A line from a point to itself draws one pixel, so pixels 0..3 of row 0 hold values 0..3.
        for (int colour = 0; colour < 4; ++colour) cga.CgaLine(int16_t(colour), 0, int16_t(colour), 0, int16_t(colour));
        c.calls(cga);
        select = cga.state().colourSelect;
    });
    EXPECT_EQ(select, c.colourSelect);
    for (int colour = 0; colour < 4; ++colour)
        EXPECT_EQ(frame_.at(colour, 0), palette::cga(c.shown[colour])) << "pixel value " << colour;
}

INSTANTIATE_TEST_SUITE_P(
    Registers, CgaPaletteTest,
    ::testing::Values(
        PaletteCase{"AfterInit", [](Cga&) {}, 0x00, {0, 2, 4, 6}},
        PaletteCase{"BlueBackground", [](Cga& c) { c.CgaBackground(1); }, 0x01, {1, 2, 4, 6}},
        PaletteCase{"PaletteOne", [](Cga& c) { c.CgaPalette(1); }, 0x00, {0, 3, 5, 7}},
        PaletteCase{"PaletteZeroIntense", [](Cga& c) { c.CgaPalette(2); }, 0x10, {0, 10, 12, 14}},
        PaletteCase{"PaletteOneIntenseKeepsBackground",
                    [](Cga& c) {
                        // Select becomes 0x04, then the palette call adds bit 4: 0x14.
                        c.CgaBackground(4);
                        c.CgaPalette(3);
                    },
                    0x14, {4, 11, 13, 15}},
        PaletteCase{"BackgroundKeepsIntensity",
                    [](Cga& c) {
                        // Bit 4 set first; the background then fills the low nibble only: 0x11.
                        c.CgaPalette(2);
                        c.CgaBackground(1);
                    },
                    0x11, {1, 10, 12, 14}},
        PaletteCase{"NormalAgainClearsIntensity",
                    [](Cga& c) {
                        // Palette 0 clears bit 4 that palette 3 set.
                        c.CgaPalette(3);
                        c.CgaPalette(0);
                    },
                    0x00, {0, 2, 4, 6}}),
    [](const auto& info) { return info.param.name; });

// ---- The window, fill and clear ---------------------------------------------------

struct WindowCase {
    const char* name;
    int x1, y1, x2, y2;
    Rect expected;
};

class CgaWindowTest : public CgaTest, public ::testing::WithParamInterface<WindowCase> {};

// The window starts as (50, 60)-(200, 150); the case's window is then asked
// for and filled with colour 2 over a screen of colour 1.
TEST_P(CgaWindowTest, KeepsOnlyWindowsOfTwoColumnsAndRowsOnTheScreen) {
    const WindowCase& c = GetParam();
    CgaState state;
    draw([&](Cga& cga, Machine&, Console&) {
        cga.CgaFillWindow(1);
        // A known window first, so a rejected request shows as this one being kept.
        cga.CgaWindow(50, 60, 200, 150);
        cga.CgaWindow(int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2));
        cga.CgaFillWindow(2);
        state = cga.state();
    });
    EXPECT_EQ(state.left, c.expected.left);
    EXPECT_EQ(state.top, c.expected.top);
    EXPECT_EQ(state.right, c.expected.right);
    EXPECT_EQ(state.bottom, c.expected.bottom);
    expectScreen([&](int x, int y) { return c.expected.contains(x, y) ? 2 : 1; });
}

// TwoByTwo is the smallest window kept (318 < 319 and 198 < 199). ZeroWidth has left = right = 10,
// so it is refused. WhollyOffTheScreen clamps right to 319, below left 400.
INSTANTIATE_TEST_SUITE_P(
    Rules, CgaWindowTest,
    ::testing::Values(WindowCase{"Inside", 10, 20, 100, 150, {10, 20, 100, 150}},
                      WindowCase{"ZeroWidthKeepsThePrevious", 10, 20, 10, 50, {50, 60, 200, 150}},
                      WindowCase{"ZeroHeightKeepsThePrevious", 10, 20, 100, 20, {50, 60, 200, 150}},
                      WindowCase{"ReversedKeepsThePrevious", 100, 20, 10, 150, {50, 60, 200, 150}},
                      WindowCase{"LargerThanTheScreenIsTheScreen", -5, -5, 500, 300, {0, 0, 319, 199}},
                      WindowCase{"TwoByTwo", 318, 198, 319, 199, {318, 198, 319, 199}},
                      WindowCase{"WhollyOffTheScreenKeepsThePrevious", 400, 10, 500, 100, {50, 60, 200, 150}}),
    [](const auto& info) { return info.param.name; });

struct FillCase {
    const char* name;
    Rect window;
    // Whether the case calls CgaClearWindow rather than CgaFillWindow.
    bool clear;  // CgaClearWindow rather than CgaFillWindow(colour)
    int colour;
    // The expected colour inside the window; outside it every pixel stays 3.
    int inside;  // what the window shows afterwards (the screen was 3)
};

class CgaFillTest : public CgaTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(CgaFillTest, FillsExactlyTheWindowAndKeepsTheEdgeBytesOutsideIt) {
    const FillCase& c = GetParam();
    draw([&](Cga& cga, Machine&, Console&) {
        // The screen is 3 first, so a pixel wrongly changed in an edge byte shows.
        cga.CgaFillWindow(3);
        cga.CgaWindow(int16_t(c.window.left), int16_t(c.window.top), int16_t(c.window.right), int16_t(c.window.bottom));
        if (c.clear) cga.CgaClearWindow();
        else cga.CgaFillWindow(int16_t(c.colour));
    });
    expectScreen([&](int x, int y) { return c.window.contains(x, y) ? c.inside : 3; });
}

// Pixels 5..6 share byte 1 (pixels 4..7), so both end masks apply to one byte. Pixels 3..4 end
// byte 0 and start byte 1. Pixels 8..23 are whole bytes 2..5. Colours 4 and -1 leave the 3s.
INSTANTIATE_TEST_SUITE_P(
    Windows, CgaFillTest,
    ::testing::Values(FillCase{"WholeScreenClear", kScreen, true, 0, 0},
                      FillCase{"OddEdgesClear", {1, 3, 314, 196}, true, 0, 0},
                      FillCase{"InsideOneByte", {5, 7, 6, 9}, false, 1, 1},
                      FillCase{"AcrossTwoBytes", {3, 7, 4, 9}, false, 2, 2},
                      FillCase{"ByteAligned", {8, 10, 23, 12}, false, 1, 1},
                      FillCase{"ColourFourLeavesThePixels", {10, 10, 60, 60}, false, 4, 3},
                      FillCase{"NegativeColourLeavesThePixels", {10, 10, 60, 60}, false, -1, 3}),
    [](const auto& info) { return info.param.name; });

// ---- Lines ---------------------------------------------------------------------------

struct Pixel {
    int x, y;
};

struct LineCase {
    const char* name;
    Rect window;
    int x1, y1, x2, y2;  // relative to the window
    int colour;
    // Every pixel the line should set, in screen coordinates; all others must stay 0.
    std::vector<Pixel> drawn;  // screen pixels
};

class CgaLineTest : public CgaTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CgaLineTest, VisitsThePointsOfTheMajorAxisInsideTheWindow) {
    const LineCase& c = GetParam();
    draw([&](Cga& cga, Machine&, Console&) {
        cga.CgaWindow(int16_t(c.window.left), int16_t(c.window.top), int16_t(c.window.right), int16_t(c.window.bottom));
        cga.CgaLine(int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2), int16_t(c.colour));
    });
    expectScreen([&](int x, int y) {
        for (const Pixel& p : c.drawn)
            if (p.x == x && p.y == y) return c.colour;
        return 0;
    });
}

// Pixels x1..x2 inclusive of row y.
std::vector<Pixel> row(int y, int x1, int x2) {
    std::vector<Pixel> out;
    for (int x = x1; x <= x2; ++x) out.push_back({x, y});
    return out;
}

// SteepTakesY: major 3, minor 1, e = 1. The points are (3,0), (3,1), (4,2), (4,3).
// DiagonalTieTakesX: dx = dy = 3, so e + major - minor never changes and both coordinates step
// each time. StartingBelowTheWindow runs from screen (12,24) up to (12,18); only y 20..18 fall
// inside the window.
INSTANTIATE_TEST_SUITE_P(
    Lines, CgaLineTest,
    ::testing::Values(
        LineCase{"PointToItselfIsOnePixel", kScreen, 7, 9, 7, 9, 3, {{7, 9}}},
        LineCase{"Horizontal", kScreen, 2, 5, 9, 5, 1, row(5, 2, 9)},
        // major 5, minor 2: the error starts at 2 and decides each step.
        LineCase{"ShallowRightDown", kScreen, 0, 0, 5, 2, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        LineCase{"ShallowLeftUp", kScreen, 5, 2, 0, 0, 2, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        LineCase{"SteepTakesY", kScreen, 3, 0, 4, 3, 1, {{3, 0}, {3, 1}, {4, 2}, {4, 3}}},
        LineCase{"DiagonalTieTakesX", kScreen, 10, 10, 7, 13, 3, {{10, 10}, {9, 11}, {8, 12}, {7, 13}}},
        LineCase{"RelativeToTheWindow", {100, 50, 200, 150}, 0, 0, 2, 0, 1, row(50, 100, 102)},
        LineCase{"CrossingTheWindowDrawsOnlyInside", {10, 10, 20, 20}, -5, 5, 15, 5, 2, row(15, 10, 20)},
        LineCase{"StartingBelowTheWindow", {10, 10, 20, 20}, 2, 14, 2, 8, 1,
                 {{12, 20}, {12, 19}, {12, 18}}},
        LineCase{"ColourFourDrawsNothing", kScreen, 0, 0, 30, 30, 4, {}}),
    [](const auto& info) { return info.param.name; });

// ---- Patterned boxes -----------------------------------------------------------------

struct PatternCase {
    const char* name;
    Rect window;
    // Relative to the window, corners in any order.
    int x1, y1, x2, y2;  // the box, relative to the window, corners in any order
    CgaPattern pattern;
    int colour;
};

class CgaPatternTest : public CgaTest, public ::testing::WithParamInterface<PatternCase> {};

// Over a screen of colour 1: inside the box and the window, byte 7 - (rows up
// from the box's bottom mod 8), bit 7 - (columns from its left mod 8).
TEST_P(CgaPatternTest, PatternIsAnchoredToTheBoxsBottomLeft) {
    const PatternCase& c = GetParam();
    draw([&](Cga& cga, Machine&, Console&) {
        cga.CgaFillWindow(1);
        cga.CgaWindow(int16_t(c.window.left), int16_t(c.window.top), int16_t(c.window.right), int16_t(c.window.bottom));
        cga.CgaSetPattern(c.pattern);
        cga.CgaPatternBox(int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2), int16_t(c.colour));
    });
    // The box in screen pixels before window clipping; the anchor comes from this box, not from
    // the clipped one.
    const Rect box{std::min(c.x1, c.x2) + c.window.left, std::min(c.y1, c.y2) + c.window.top,
                   std::max(c.x1, c.x2) + c.window.left, std::max(c.y1, c.y2) + c.window.top};
    expectScreen([&](int x, int y) {
        if (!box.contains(x, y) || !c.window.contains(x, y) || c.colour > 3) return 1;
        // Rows count up from the box's bottom and columns from its left, each mod 8.
        const uint8_t bits = c.pattern[size_t(7 - (box.bottom - y) % 8)];
        return (bits & (0x80 >> ((x - box.left) % 8))) ? c.colour : 1;
    });
}

// Only bit 7 of byte 7: the bottom-left pixel of each 8x8 tile.
constexpr CgaPattern kCorner{0, 0, 0, 0, 0, 0, 0, 0x80};
// All eight rows differ, so a wrong row or rotation gives different pixels.
constexpr CgaPattern kMixed{0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x5C};

// MixedAtAnOddLeft has left 13, a turn of 5. CutByTheWindowKeepsItsAnchor spans x 13..60 and y
// 7..40, clipped to 20..45 and 10..30; the pattern still starts at (13, 40). CutAtTheBottom ends
// at row 50, below the window's bottom row 30.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CgaPatternTest,
    ::testing::Values(PatternCase{"SolidFillsTheBox", kScreen, 3, 5, 70, 33, kCgaSolidPattern, 2},
                      PatternCase{"CornerBitEveryEighth", kScreen, 3, 5, 70, 33, kCorner, 3},
                      PatternCase{"CornersInAnyOrder", kScreen, 70, 33, 3, 5, kMixed, 2},
                      PatternCase{"MixedAtAnOddLeft", kScreen, 13, 2, 57, 40, kMixed, 0},
                      PatternCase{"CutByTheWindowKeepsItsAnchor", {20, 10, 45, 30}, -7, -3, 40, 30, kMixed, 3},
                      PatternCase{"CutAtTheBottom", {20, 10, 45, 30}, 3, 5, 30, 40, kCorner, 2},
                      PatternCase{"ColourFourDrawsNothing", kScreen, 3, 5, 70, 33, kCgaSolidPattern, 4}),
    [](const auto& info) { return info.param.name; });

TEST_F(CgaTest, CornerPatternSetsTheBottomLeftPixelAndEveryEighth) {
    draw([&](Cga& cga, Machine&, Console&) {
        cga.CgaSetPattern(kCorner);
        // With the full-screen window the box is x 3..20, y 5..30, anchored at (3, 30).
        cga.CgaPatternBox(3, 5, 20, 30, 3);
    });
    EXPECT_EQ(screen_.at(3, 30), 3);
    EXPECT_EQ(screen_.at(11, 30), 3);
    EXPECT_EQ(screen_.at(19, 30), 3);
    // Eight rows above the bottom, so byte 7 again.
    EXPECT_EQ(screen_.at(3, 22), 3);
    EXPECT_EQ(screen_.at(3, 6), 3);
    EXPECT_EQ(screen_.at(4, 30), 0);
    EXPECT_EQ(screen_.at(3, 29), 0);
    // Row 5 is 25 rows up; 25 mod 8 = 1 selects byte 6, which is 0.
    EXPECT_EQ(screen_.at(3, 5), 0);
}

// ---- Flood fill ----------------------------------------------------------------------------

// Pixels reachable from the seed through 4-neighbours inside the window
// without crossing the fill or border colour: the region the fill paints.
std::vector<bool> reachable(const Screen& s, const Rect& window, Pixel seed, int fill, int border) {
    // A breadth-first search over the four neighbours, independent of the unit's scanline fill; it
    // gives the expected region.
    std::vector<bool> in(size_t(kW * kH), false);
    auto open = [&](int x, int y) {
        return window.contains(x, y) && s.at(x, y) != fill && s.at(x, y) != border && !in[size_t(y * kW + x)];
    };
    std::deque<Pixel> queue;
    if (open(seed.x, seed.y)) {
        // A pixel is marked when it is queued, so it is never queued twice.
        in[size_t(seed.y * kW + seed.x)] = true;
        queue.push_back(seed);
    }
    while (!queue.empty()) {
        Pixel p = queue.front();
        queue.pop_front();
        for (Pixel n : {Pixel{p.x - 1, p.y}, Pixel{p.x + 1, p.y}, Pixel{p.x, p.y - 1}, Pixel{p.x, p.y + 1}})
            if (open(n.x, n.y)) {
                in[size_t(n.y * kW + n.x)] = true;
                queue.push_back(n);
            }
    }
    return in;
}

// A maze of colour 1 walls with a pocket that is reached only around a wall
// and through a one-pixel gap, a wall of colour 2 and a stray pixel of 3.
void drawWalls(Cga& cga) {
    // Four colour-1 lines close the maze's outer box at x 10..90, y 10..60.
    cga.CgaLine(10, 10, 90, 10, 1);
    cga.CgaLine(10, 60, 90, 60, 1);
    cga.CgaLine(10, 10, 10, 60, 1);
    cga.CgaLine(90, 10, 90, 60, 1);
    cga.CgaLine(50, 10, 50, 45, 1);   // a wall hanging from the top
    cga.CgaLine(51, 30, 80, 30, 1);   // a shelf beside it, open at x = 81..89
    cga.CgaLine(60, 40, 60, 59, 2);   // a wall of another colour, a gap at its top
    cga.CgaLine(20, 20, 40, 50, 3);   // a slanted line of a third colour
    // An unconnected colour-1 line for the seed outside the maze.
    cga.CgaLine(120, 10, 130, 20, 1);  // outside the maze
}

struct FloodCase {
    const char* name;
    Rect window;
    Pixel seed;  // relative to the window
    int fill, border;
    // Whether any pixel changes; this is false when the seed itself stops the fill.
    bool paints;  // whether anything changes
};

class CgaFloodTest : public CgaTest, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(CgaFloodTest, PaintsTheRegionReachableFromTheSeed) {
    const FloodCase& c = GetParam();
    Screen before;
    draw([&](Cga& cga, Machine& m, Console&) {
        drawWalls(cga);
        // The walls are drawn with the full-screen window. The case's window applies only to the
        // fill and to the expected region.
        cga.CgaWindow(int16_t(c.window.left), int16_t(c.window.top), int16_t(c.window.right), int16_t(c.window.bottom));
        before = testing::readScreen(m);
        cga.CgaFloodFill(int16_t(c.seed.x), int16_t(c.seed.y), int16_t(c.fill), int16_t(c.border));
    });
    const Pixel seed{c.seed.x + c.window.left, c.seed.y + c.window.top};
    // Colours reduced to their low two bits as the unit does: 6 gives 2, -3 gives 1.
    const std::vector<bool> region = reachable(before, c.window, seed, c.fill & 3, c.border & 3);
    int painted = 0;
    expectScreen([&](int x, int y) {
        if (!region[size_t(y * kW + x)]) return before.at(x, y);
        ++painted;
        return c.fill & 3;
    });
    // painted counts pixels of the reachable region; it stays 0 when the seed is not open.
    EXPECT_EQ(painted > 0, c.paints);
}

// SeedOnTheBorder (10, 30) lies on the colour-1 left wall, and (60, 50) on the colour-2 wall. The
// seed -60 + 100 = 40 is on the screen but left of the window.
INSTANTIATE_TEST_SUITE_P(
    Seeds, CgaFloodTest,
    ::testing::Values(FloodCase{"AroundWallsAndThroughGaps", kScreen, {30, 15}, 2, 1, true},
                      FloodCase{"BeyondAWallOfTheFillColour", kScreen, {70, 50}, 2, 1, true},
                      FloodCase{"PixelsOfTheFillColourStop", kScreen, {30, 15}, 3, 1, true},
                      FloodCase{"ColoursTakenModuloFour", kScreen, {30, 15}, 6, 5, true},
                      FloodCase{"NegativeColoursKeepTheirLowBits", kScreen, {30, 15}, -2, -3, true},
                      FloodCase{"OutsideTheMaze", kScreen, {200, 100}, 3, 1, true},
                      FloodCase{"TheWindowStopsIt", {100, 5, 180, 40}, {50, 30}, 2, 1, true},
                      FloodCase{"SeedOnTheBorderPaintsNothing", kScreen, {10, 30}, 2, 1, false},
                      FloodCase{"SeedOnTheFillColourPaintsNothing", kScreen, {60, 50}, 2, 1, false},
                      FloodCase{"SeedOutsideTheWindowPaintsNothing", {100, 5, 180, 40}, {-60, 10}, 2, 1, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vt::graphics
