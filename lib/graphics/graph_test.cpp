/*
 * Tests the 16-colour Graph driver on an emulated PC: opening with each driver and mode against
 * the configured adapter, result codes and their messages, closing back to the earlier text mode,
 * palette writes, and a machine stopping mid-drawing. Most tests run a program through draw or
 * runProgram, collect values inside it, and check them after the program ends. expectRegion
 * compares every pixel of a region against a function of x and y. BIOS video calls made through
 * int10 serve as the independent reference for modes, palette registers, pixels and the ROM font.
 */
#include "lib/graphics/graph.h"

#include <gtest/gtest.h>

#include "lib/graphics/graph_test_support.h"
#include "platform/devices/video_settings.h"

namespace vt::graphics {
namespace {

using testing::GraphTest;
using testing::int10;

// ---- Opening, closing and results ----------------------------------------

struct OpenCase {
    const char* name;
    Adapter adapter;
    int driver, mode;
    int result;
    int biosMode;  // the BIOS mode afterwards
};

// Derives from PcTest, not GraphTest, because each case boots its own profile with the adapter
// under test.
class OpenTest : public vt::testing::PcTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, ReportsTheResultAndSetsTheMode) {
    const OpenCase& c = GetParam();
    MachineProfile profile;
    profile.module<VideoSettings>().adapter = c.adapter;
    boot(profile);
    // Impossible starting values, so a program that never runs cannot pass by accident.
    int result = 99, again = 99, biosMode = -1;
    runProgram([&](Machine& m, Process&) {
        Graph g(m);
        g.initGraph(c.driver, c.mode);
        result = g.graphResult();
        // The second read must be grOk, since reading the result resets it.
        again = g.graphResult();
        // AH=0Fh returns the current video mode in AL; bit 7 is masked off so only the mode number
        // is compared.
        biosMode = int10(m, 0x0F00).al() & 0x7F;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(again, grOk) << "reading the result resets it";
    EXPECT_EQ(biosMode, c.biosMode);
}

// Detection on a VGA picks mode 12h. Every failing case leaves the text mode 3 the machine booted
// in.
INSTANTIATE_TEST_SUITE_P(
    Drivers, OpenTest,
    ::testing::Values(OpenCase{"DetectOnVga", Adapter::VGA, kDetect, 0, grOk, 0x12},
                      OpenCase{"VgaHi", Adapter::VGA, kVga, kVgaHi, grOk, 0x12},
                      OpenCase{"VgaLoIsNotCarried", Adapter::VGA, kVga, kVgaLo, grInvalidMode, 3},
                      OpenCase{"ModeOutOfRange", Adapter::VGA, kVga, 7, grInvalidMode, 3},
                      OpenCase{"UnknownDriver", Adapter::VGA, 42, 0, grInvalidDriver, 3},
                      OpenCase{"EgaHasNoVgaMode", Adapter::EGA, kVga, kVgaHi, grNotDetected, 3},
                      OpenCase{"CgaHasNoVgaMode", Adapter::CGA, kDetect, 0, grNotDetected, 3}),
    [](const auto& info) { return info.param.name; });

// A code with no message of its own is reported with its number, as -99 shows.
TEST(GraphMessages, EachResultHasItsMessage) {
    const std::pair<int, const char*> table[] = {
        {grOk, "No error"},
        {grNoInitGraph, "(BGI) graphics not installed (use initgraph)"},
        {grNotDetected, "Graphics hardware not detected"},
        {grFileNotFound, "Device driver file not found"},
        {grInvalidDriver, "Invalid device driver file"},
        {grNoLoadMem, "Not enough memory to load driver"},
        {grNoScanMem, "Out of memory in scan fill"},
        {grNoFloodMem, "Out of memory in flood fill"},
        {grFontNotFound, "Font file not found"},
        {grNoFontMem, "Not enough memory to load font"},
        {grInvalidMode, "Invalid graphics mode for selected driver"},
        {grError, "Graphics error"},
        {grIOerror, "Graphics I/O error"},
        {grInvalidFont, "Invalid font file"},
        {grInvalidFontNum, "Invalid font number"},
        {grInvalidVersion, "Invalid version number"},
        {-99, "Graphics error (-99)"},
    };
    for (const auto& [code, text] : table) EXPECT_EQ(Graph::graphErrorMsg(code), text) << code;
}

TEST_F(GraphTest, DrawingBeforeOpeningDoesNothingAndSaysSo) {
    int result = 0;
    uint8_t modeAfter = 0;
    runProgram([&](Machine& m, Process&) {
        Graph g(m);
        g.bar(0, 0, 10, 10);
        result = g.graphResult();
        // The bar must fail with grNoInitGraph and leave the boot text mode 3 untouched.
        modeAfter = int10(m, 0x0F00).al();
    });
    EXPECT_EQ(result, grNoInitGraph);
    EXPECT_EQ(modeAfter, 3);
}

TEST_F(GraphTest, CloseGoesBackToTheTextModeOfBefore) {
    uint8_t during = 0, after = 0;
    runProgram([&](Machine& m, Process&) {
        // Mode 1 is set first, so the test proves closeGraph returns to that mode rather than to
        // the default mode 3.
        int10(m, 0x0001);
        Graph g(m);
        g.initGraph(kVga, kVgaHi);
        during = int10(m, 0x0F00).al();
        g.closeGraph();
        after = int10(m, 0x0F00).al();
        EXPECT_FALSE(g.active());
    });
    EXPECT_EQ(during, 0x12);
    EXPECT_EQ(after, 0x01);
}

// The machine may stop in the middle of a drawing (the run's time limit,
// vtpc ending on a signal, here inside an image put): the drawing unwinds
// without touching the adapter again, and the run ends as any run does,
// not the host process.
TEST_F(GraphTest, AMachineStoppedWhileDrawingEndsTheProgramCleanly) {
    boot();
    vt::testing::installProgram(pc->dos(), drive, "DRAW.EXE", "DRAW",
                                [](Machine& m, Process&) {
                                    Graph g(m);
                                    g.initGraph(kVga, kVgaHi);
                                    const FarPtr block(0x5000, 0);
                                    g.getImage(0, 0, 63, 47, block);
                                    // The loop never ends: x wraps at 576, so the 64-pixel block
                                    // stays on screen. Only the time limit in runToEnd can stop
                                    // the program, which happens inside a put.
                                    for (int x = 0;; x = (x + 1) % 576) g.putImage(x, 100, block, XorPut);
                                    return 0;
                                },
                                32);
    std::string failure;
    // runToEnd must report failure with the limit as its reason, meaning the run ended normally
    // rather than the host.
    EXPECT_FALSE(vt::testing::runToEnd(pc->machine(), pc->dos(), "C:\\DRAW.EXE", "", 200 * kMillisecond, &failure));
    EXPECT_EQ(failure, "time limit reached");
}

TEST_F(GraphTest, PaletteEntriesReachTheAdapter) {
    uint8_t entry3 = 0;
    Regs dac;
    int badEntry = 0;
    runProgram([&](Machine& m, Process&) {
        Graph g(m);
        g.initGraph(kDetect, 0);
        g.setPalette(3, 36);
        g.setRgbPalette(5, 63, 55, 24);
        // AX=1007h with BL=3 reads palette register 3 into BH.
        entry3 = int10(m, 0x1007, 0x0003).bh();
        // AX=1015h with BX=5 reads DAC register 5: red in DH, green in CH, blue in CL.
        dac = int10(m, 0x1015, 5);
        // Palette entry 16 lies past the 16 entries 0..15 and fails with grError.
        g.setPalette(16, 1);
        badEntry = g.graphResult();
    });
    EXPECT_EQ(entry3, 36);
    EXPECT_EQ(dac.dh(), 63);
    EXPECT_EQ(dac.ch(), 55);
    EXPECT_EQ(dac.cl(), 24);
    EXPECT_EQ(badEntry, grError);
}

// ---- Primitives, pixel-exact ---------------------------------------------

// One drawing and the colour number each pixel of the region must have.
struct DrawCase {
    const char* name;
    std::function<void(Graph&)> draw;
    std::function<int(int, int)> expected;
};

// Inclusive on both ends, matching the drawing calls, which include both corners.
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool inBox(int x, int y, int l, int t, int r, int b) { return in(x, l, r) && in(y, t, b); }

class PrimitiveTest : public GraphTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(PrimitiveTest, DrawsExactlyTheExpectedPixels) {
    draw([&](Graph& g, Machine&) {
        GetParam().draw(g);
        EXPECT_EQ(g.graphResult(), grOk);
    });
    expectRegion(GetParam().expected);
}

// Row y of a pattern is byte y & 7, with bit 80h at x & 7 = 0. Row 0's 01h therefore marks x = 7.
const std::array<uint8_t, 8> kLtSlash{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
const std::array<uint8_t, 8> kUser{0xF0, 0x0F, 0x00, 0x81, 0x18, 0x00, 0xAA, 0x55};

// The pattern is taken at screen coordinates, not relative to the shape. For example,
// patterned(kLtSlash, 15, 8, 5) reads row 0 bit 01h and returns 5.
int patterned(const std::array<uint8_t, 8>& p, int x, int y, int colour) {
    return (p[size_t(y & 7)] & (0x80 >> (x & 7))) ? colour : 0;
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, PrimitiveTest,
    ::testing::Values(
        DrawCase{"PutPixel", [](Graph& g) { g.putPixel(5, 7, 9); },
                 [](int x, int y) { return x == 5 && y == 7 ? 9 : 0; }},
        DrawCase{"ClearDevice",
                 [](Graph& g) {
                     g.setFillPattern(kUser, 13);
                     g.bar(0, 0, 639, 479);
                     g.moveTo(100, 100);
                     // clearDevice must also move the current position to (0, 0), which the
                     // following lineTo checks.
                     g.clearDevice();
                     g.setColor(2);
                     g.lineTo(3, 0);  // from (0, 0)
                 },
                 [](int x, int y) { return y == 0 && x <= 3 ? 2 : 0; }},
        DrawCase{"PutPixelOffScreenIsIgnored", [](Graph& g) { g.putPixel(-1, 3, 9); g.putPixel(640, 3, 9); g.putPixel(3, 480, 9); },
                 [](int, int) { return 0; }},
        DrawCase{"HorizontalLineBothEnds", [](Graph& g) { g.setColor(14); g.line(40, 3, 2, 3); },
                 [](int x, int y) { return y == 3 && in(x, 2, 40) ? 14 : 0; }},
        DrawCase{"VerticalLineBothEnds", [](Graph& g) { g.setColor(6); g.line(9, 1, 9, 30); },
                 [](int x, int y) { return x == 9 && in(y, 1, 30) ? 6 : 0; }},
        DrawCase{"DiagonalLine", [](Graph& g) { g.setColor(2); g.line(3, 4, 23, 24); },
                 [](int x, int y) { return x - 3 == y - 4 && in(x, 3, 23) ? 2 : 0; }},
        // Slope 1/2 from (0,0): the error term starts at half the major axis, so
        // the minor axis steps on every second pixel after the first.
        DrawCase{"ShallowLineSteps", [](Graph& g) { g.setColor(12); g.line(0, 0, 10, 5); },
                 [](int x, int y) { return in(x, 0, 10) && y == x / 2 ? 12 : 0; }},
        DrawCase{"MoveAndLineTo", [](Graph& g) { g.setColor(1); g.moveTo(4, 4); g.lineTo(4, 8); g.lineRel(4, 0); },
                 [](int x, int y) { return (x == 4 && in(y, 4, 8)) || (y == 8 && in(x, 4, 8)) ? 1 : 0; }},
        DrawCase{"DottedLine", [](Graph& g) { g.setColor(3); g.setLineStyle(DottedLn, 0, kNormWidth); g.line(0, 5, 40, 5); },
                 [](int x, int y) { return y == 5 && x <= 40 && (x & 3) < 2 ? 3 : 0; }},
        DrawCase{"UserBitLine", [](Graph& g) { g.setColor(3); g.setLineStyle(UserBitLn, 0x8001, kNormWidth); g.line(0, 5, 40, 5); },
                 [](int x, int y) { return y == 5 && x <= 40 && ((x & 15) == 0 || (x & 15) == 15) ? 3 : 0; }},
        DrawCase{"ThickHorizontalLine", [](Graph& g) { g.setColor(5); g.setLineStyle(SolidLn, 0, kThickWidth); g.line(2, 10, 30, 10); },
                 [](int x, int y) { return in(x, 2, 30) && in(y, 9, 11) ? 5 : 0; }},
        DrawCase{"ThickVerticalLine", [](Graph& g) { g.setColor(5); g.setLineStyle(SolidLn, 0, kThickWidth); g.line(10, 2, 10, 30); },
                 [](int x, int y) { return in(x, 9, 11) && in(y, 2, 30) ? 5 : 0; }},
        DrawCase{"XorLineTwiceLeavesNothing", [](Graph& g) { g.setColor(7); g.setWriteMode(XorPut); g.line(0, 0, 30, 20); g.line(0, 0, 30, 20); },
                 [](int, int) { return 0; }},
        DrawCase{"Rectangle", [](Graph& g) { g.setColor(4); g.rectangle(20, 15, 10, 10); },
                 [](int x, int y) {
                     // Only the outline is drawn, with corners accepted in any order.
                     return inBox(x, y, 10, 10, 20, 15) && (x == 10 || x == 20 || y == 10 || y == 15) ? 4 : 0;
                 }},
        DrawCase{"SolidBarEdgesIncluded", [](Graph& g) { g.setFillStyle(SolidFill, 2); g.bar(3, 4, 12, 9); },
                 [](int x, int y) { return inBox(x, y, 3, 4, 12, 9) ? 2 : 0; }},
        DrawCase{"BarCornersInAnyOrder", [](Graph& g) { g.setFillStyle(SolidFill, 10); g.bar(41, 30, 7, 17); },
                 [](int x, int y) { return inBox(x, y, 7, 17, 41, 30) ? 10 : 0; }},
        DrawCase{"BarClippedAtTheScreenEdge", [](Graph& g) { g.setFillStyle(SolidFill, 11); g.bar(-100, -5, 5, 5); },
                 [](int x, int y) { return inBox(x, y, 0, 0, 5, 5) ? 11 : 0; }},
        DrawCase{"BarPatternAnchoredToTheScreen",
                 [](Graph& g) {
                     g.setFillStyle(SolidFill, 9);
                     g.bar(0, 0, 63, 47);
                     g.setFillStyle(LtSlashFill, 5);
                     g.bar(3, 5, 44, 30);
                 },
                 [](int x, int y) { return inBox(x, y, 3, 5, 44, 30) ? patterned(kLtSlash, x, y, 5) : 9; }},
        DrawCase{"EmptyFillClearsToTheBackground",
                 [](Graph& g) {
                     g.setFillStyle(SolidFill, 9);
                     g.bar(0, 0, 63, 47);
                     g.setFillStyle(EmptyFill, 5);
                     g.bar(8, 8, 15, 15);
                 },
                 [](int x, int y) { return inBox(x, y, 8, 8, 15, 15) ? 0 : 9; }},
        DrawCase{"UserFillPattern", [](Graph& g) { g.setFillPattern(kUser, 13); g.bar(1, 2, 50, 40); },
                 [](int x, int y) { return inBox(x, y, 1, 2, 50, 40) ? patterned(kUser, x, y, 13) : 0; }},
        DrawCase{"FilledSquare",
                 [](Graph& g) {
                     g.setColor(3);
                     g.setFillStyle(SolidFill, 3);
                     const Point p[] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
                     g.fillPoly(p);
                 },
                 [](int x, int y) { return inBox(x, y, 10, 10, 30, 20) ? 3 : 0; }},
        DrawCase{"FilledPolygonOutlineInTheLineColour",
                 [](Graph& g) {
                     g.setColor(15);
                     g.setFillStyle(SolidFill, 1);
                     const Point p[] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
                     g.fillPoly(p);
                 },
                 [](int x, int y) {
                     if (!inBox(x, y, 10, 10, 30, 20)) return 0;
                     // The outline takes the line colour 15 and the inside takes the fill colour
                     // 1.
                     return x == 10 || x == 30 || y == 10 || y == 20 ? 15 : 1;
                 }},
        // A triangle with a vertical right edge: each row is filled from the
        // sloped edge's crossing to the vertical edge.
        DrawCase{"FilledTriangleRows",
                 [](Graph& g) {
                     g.setColor(2);
                     g.setFillStyle(SolidFill, 2);
                     const Point p[] = {{40, 0}, {40, 40}, {0, 40}};
                     g.fillPoly(p);
                 },
                 [](int x, int y) { return in(y, 0, 40) && in(x, 40 - y, 40) ? 2 : 0; }},
        DrawCase{"FloodFillStopsAtTheBorder",
                 [](Graph& g) {
                     g.setColor(4);
                     g.rectangle(10, 10, 30, 30);
                     g.setFillStyle(SolidFill, 1);
                     g.floodFill(15, 15, 4);
                 },
                 [](int x, int y) {
                     if (!inBox(x, y, 10, 10, 30, 30)) return 0;
                     return x == 10 || x == 30 || y == 10 || y == 30 ? 4 : 1;
                 }},
        DrawCase{"FloodFillGoesAroundObstacles",
                 [](Graph& g) {
                     g.setColor(4);
                     g.rectangle(0, 0, 40, 40);
                     g.setColor(6);  // not the border colour: filled over
                     g.line(5, 20, 35, 20);
                     g.setColor(4);  // a wall with a gap at its bottom
                     // The wall ends at y 35 with the border at 40, so rows 36..39 let the fill
                     // pass from the left half into the right. The colour-6 line is painted over
                     // because only colour 4 stops the fill.
                     g.line(20, 1, 20, 35);
                     g.setFillStyle(SolidFill, 9);
                     g.floodFill(2, 2, 4);
                 },
                 [](int x, int y) {
                     if (!inBox(x, y, 0, 0, 40, 40)) return 0;
                     if (x == 0 || x == 40 || y == 0 || y == 40) return 4;
                     if (x == 20 && y <= 35) return 4;
                     return 9;
                 }},
        DrawCase{"FloodFillSeedOnTheBorderPaintsNothing",
                 [](Graph& g) {
                     g.setColor(4);
                     g.rectangle(10, 10, 30, 30);
                     g.setFillStyle(SolidFill, 1);
                     // The seed already has the border colour, so nothing is filled.
                     g.floodFill(10, 20, 4);
                 },
                 [](int x, int y) {
                     return inBox(x, y, 10, 10, 30, 30) && (x == 10 || x == 30 || y == 10 || y == 30) ? 4 : 0;
                 }},
        DrawCase{"FloodFillWithAPattern",
                 [](Graph& g) {
                     g.setColor(4);
                     g.rectangle(0, 0, 47, 40);
                     g.setFillStyle(LtSlashFill, 12);
                     g.floodFill(20, 20, 4);
                 },
                 [](int x, int y) {
                     if (!inBox(x, y, 0, 0, 47, 40)) return 0;
                     if (x == 0 || x == 47 || y == 0 || y == 40) return 4;
                     return patterned(kLtSlash, x, y, 12);
                 }}),
    [](const auto& info) { return info.param.name; });

TEST_F(GraphTest, HugeAndOffScreenShapesAreClippedQuickly) {
    draw([](Graph& g, Machine&) {
        g.setColor(3);
        // Far-out ends must still give the visible parts: the whole of row 5, and the diagonal x
        // == y from the second line. The polygon lies wholly above the screen and draws nothing.
        // The off-screen flood seeds paint nothing.
        g.line(-2000000000, 5, 2000000000, 5);
        g.line(100000, 100000, -100000, -100000);
        g.setFillStyle(SolidFill, 2);
        g.bar(-5000000, 46, 5000000, 5000000);
        const Point p[] = {{-100000, -100000}, {100000, -100000}, {100000, -99000}};
        g.fillPoly(p);
        g.floodFill(-1, -1, 3);
        g.floodFill(100000, 5, 3);
    });
    expectRegion([](int x, int y) {
        if (y == 5) return 3;
        if (y >= 46) return 2;
        return x == y ? 3 : 0;
    });
}

TEST_F(GraphTest, GetPixelReadsWhatTheBiosWrote) {
    std::vector<int> read;
    draw([&](Graph& g, Machine& m) {
        // AH=0Ch writes pixel colour AL at page BH, column CX, row DX. Colour c goes to (100 + 9c,
        // 200 + c), and each is read back with getPixel; off-screen reads give 0.
        for (int c = 0; c < 16; ++c) int10(m, uint16_t(0x0C00 | c), 0, uint16_t(100 + c * 9), uint16_t(200 + c));
        for (int c = 0; c < 16; ++c) read.push_back(g.getPixel(100 + c * 9, 200 + c));
        read.push_back(g.getPixel(-1, 0));
        read.push_back(g.getPixel(0, 480));
    });
    std::vector<int> expected;
    for (int c = 0; c < 16; ++c) expected.push_back(c);
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(read, expected);
}

TEST_F(GraphTest, LeavesTheAdapterReadyForDirectWrites) {
    draw([](Graph& g, Machine& m) {
        g.setFillPattern(kUser, 13);
        g.bar(0, 0, 5, 5);
        g.setWriteMode(XorPut);
        g.line(0, 0, 5, 5);
        g.getImage(0, 0, 7, 7, FarPtr(0x5000, 0));
        // The block is ANDed onto black, so the region at (100,100) stays 0.
        g.putImage(100, 100, FarPtr(0x5000, 0), AndPut);  // one plane at a time, with a function
        // A program writing A000h itself: all planes, replace, bit mask FFh.
        m.mem().wr8(FarPtr(0xA000, 80 * 20 + 2), 0xFF);
    });
    expectRegion([](int x, int y) {
        if (y == 20) return in(x, 16, 23) ? 15 : 0;
        if (!inBox(x, y, 0, 0, 5, 5)) return 0;
        int base = patterned(kUser, x, y, 13);
        // The XOR line on the diagonal flips the pattern colour against 15.
        return x == y ? base ^ 15 : base;
    });
}

// ---- Text with the 8x8 font ------------------------------------------------

struct TextCase {
    const char* name;
    int direction, size, hJustify, vJustify;
    int x, y;
    // Where the glyph's pixel (gx, gy) of the first character lands.
    int originX, originY;
};

class TextTest : public GraphTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextTest, DrawsTheRomGlyphWhereJustified) {
    const TextCase& c = GetParam();
    std::array<uint8_t, 8> glyph{};
    int width = 0, height = 0;
    draw([&](Graph& g, Machine& m) {
        Regs r = int10(m, 0x1130, 0x0300);
        // AX=1130h with BH=3 returns ES:BP pointing to the 8x8 ROM font. 'F' is 8 bytes at offset
        // 'F' * 8.
        for (int i = 0; i < 8; ++i) glyph[size_t(i)] = m.mem().rd8(FarPtr(r.es, uint16_t(r.bp + 'F' * 8 + i)));
        g.setColor(10);
        g.setTextStyle(DefaultFont, c.direction, c.size);
        g.setTextJustify(c.hJustify, c.vJustify);
        g.outTextXY(c.x, c.y, "F");
        width = g.textWidth("FFF");
        height = g.textHeight("FFF");
    });
    // Each character is 8 by 8 pixels times the size, so "FFF" is 24 * size wide and 8 * size
    // high.
    EXPECT_EQ(width, 24 * c.size);
    EXPECT_EQ(height, 8 * c.size);
    const int s = c.size;
    expectRegion([&](int x, int y) {
        int gx, gy;
        if (c.direction == HorizDir) {
            gx = (x - c.originX) / s, gy = (y - c.originY) / s;
            if (x < c.originX || y < c.originY) return 0;
        } else {  // turned anticlockwise: the glyph's rows run left to right, its columns upward
            gy = (x - c.originX) / s, gx = (c.originY - y) / s;
            if (x < c.originX || y > c.originY) return 0;
        }
        // Rejects pixels past the 8x8 glyph, after the scale division, so everything outside the
        // glyph must be 0.
        if (gx > 7 || gy > 7) return 0;
        return (glyph[size_t(gy)] & (0x80 >> gx)) ? 10 : 0;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Justification, TextTest,
    ::testing::Values(TextCase{"LeftTop", HorizDir, 1, LeftText, TopText, 5, 6, 5, 6},
                      TextCase{"DoubleSize", HorizDir, 2, LeftText, TopText, 5, 6, 5, 6},
                      TextCase{"Centred", HorizDir, 1, CenterText, CenterText, 20, 20, 16, 16},
                      TextCase{"RightBottom", HorizDir, 2, RightText, BottomText, 40, 40, 24, 24},
                      TextCase{"VerticalLeftTop", VertDir, 1, LeftText, TopText, 5, 6, 5, 13},
                      TextCase{"VerticalRightBottom", VertDir, 2, RightText, BottomText, 40, 40, 24, 39}),
    [](const auto& info) { return info.param.name; });

TEST_F(GraphTest, OutTextMovesThePositionPastHorizontalLeftText) {
    int afterLeft = 0, afterCentred = 0, fontResult = 0, badFont = 0;
    draw([&](Graph& g, Machine&) {
        g.moveTo(10, 10);
        g.outText("AB");
        afterLeft = g.getX();
        g.setTextJustify(CenterText, TopText);
        g.outText("AB");
        afterCentred = g.getX();
        g.setTextStyle(TriplexFont, HorizDir, 1);
        fontResult = g.graphResult();
        g.setTextStyle(11, HorizDir, 1);
        badFont = g.graphResult();
    });
    // "AB" is 16 pixels wide, so left-justified text moves x from 10 to 26. Centred text leaves
    // the position where it was.
    EXPECT_EQ(afterLeft, 26);
    EXPECT_EQ(afterCentred, 26);
    // A stroked font is not found, and number 11 is no font at all, so the two cases give
    // different codes.
    EXPECT_EQ(fontResult, grFontNotFound);
    EXPECT_EQ(badFont, grInvalidFontNum);
}

}  // namespace
}  // namespace vt::graphics
