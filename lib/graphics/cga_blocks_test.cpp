// The CGA unit's pixel blocks (their layout, round trips at every alignment,
// clipping at the window, blocks refused) and text written through the
// console on the graphics screen.
#include <gtest/gtest.h>

#include <string>

#include "lib/graphics/cga_test_support.h"

namespace vt::graphics {
namespace {

using testing::CgaTest;
using testing::kBlock;
using testing::kH;
using testing::kScreen;
using testing::kW;
using testing::Rect;
using testing::Screen;

// Every byte of both banks different from its neighbours, all four colours.
void paintPicture(Machine& m) {
    std::vector<uint8_t> bytes(0x4000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i * 37 + 11) ^ (i >> 5));
    m.mem().write(FarPtr(0xB800, 0), bytes);
}

void setWindow(Cga& cga, const Rect& r) {
    cga.CgaWindow(int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom));
}

TEST_F(CgaTest, The113By33BlockOfTheTimeoutPromptComesBackExactly) {
    std::vector<uint8_t> block;
    Screen before;
    draw([&](Cga& cga, Machine& m, Console&) {
        paintPicture(m);
        before = testing::readScreen(m);
        cga.CgaGetBlock(kBlock, 112, 96, 224, 128);
        block = m.mem().read(kBlock, cgaBlockBytes(113, 33) + 4);
        cga.CgaClearWindow();
        cga.CgaPutBlock(kBlock, 112, 128);
    });
    ASSERT_EQ(cgaBlockBytes(113, 33), 6u + 33u * 29u);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 6), (std::vector<uint8_t>{2, 0, 113, 0, 33, 0}));
    // The bottom row first, byte for byte from the screen (x = 112 starts a
    // byte); only the top two bits of each row's last byte count.
    for (int k = 0; k < 33; ++k) {
        const int y = 128 - k;
        for (int b = 0; b < 29; ++b) {
            const uint8_t stored = block[size_t(6 + k * 29 + b)];
            const uint8_t screen = before.bytes[size_t((y / 2) * 80 + 28 + b + (y % 2) * 0x2000)];
            const uint8_t mask = b == 28 ? 0xC0 : 0xFF;
            ASSERT_EQ(stored & mask, screen & mask) << "row " << y << " byte " << b;
        }
    }
    expectScreen([&](int x, int y) { return x >= 112 && x <= 224 && y >= 96 && y <= 128 ? before.at(x, y) : 0; });
}

struct BlockCase {
    const char* name;
    Rect getWindow;
    int x1, y1, x2, y2;  // the rectangle taken, relative to getWindow
    int width, height;   // the block's header
    Rect putWindow;
    int putX, putY;      // its lower-left corner, relative to putWindow
};

class CgaBlockTest : public CgaTest, public ::testing::WithParamInterface<BlockCase> {};

// The block is taken from a picture, the screen is filled with colour 2 and
// the block put: the put rectangle, cut by the window, shows the block's
// pixels, everything else stays 2.
TEST_P(CgaBlockTest, PutShowsTheTakenPixelsInsideTheWindow) {
    const BlockCase& c = GetParam();
    Screen before;
    std::vector<uint8_t> header;
    draw([&](Cga& cga, Machine& m, Console&) {
        paintPicture(m);
        before = testing::readScreen(m);
        setWindow(cga, c.getWindow);
        cga.CgaGetBlock(kBlock, int16_t(c.x1), int16_t(c.y1), int16_t(c.x2), int16_t(c.y2));
        header = m.mem().read(kBlock, 6);
        setWindow(cga, kScreen);
        cga.CgaFillWindow(2);
        setWindow(cga, c.putWindow);
        cga.CgaPutBlock(kBlock, int16_t(c.putX), int16_t(c.putY));
    });
    EXPECT_EQ(header, (std::vector<uint8_t>{2, 0, uint8_t(c.width), uint8_t(c.width >> 8), uint8_t(c.height), 0}));
    // Where the taken rectangle's bottom-left pixel was, and where it goes.
    const int fromX = std::max(std::min(c.x1, c.x2) + c.getWindow.left, c.getWindow.left);
    const int fromBottom = std::min(std::max(c.y1, c.y2) + c.getWindow.top, c.getWindow.bottom);
    const int toX = c.putX + c.putWindow.left, toBottom = c.putY + c.putWindow.top;
    expectScreen([&](int x, int y) {
        const int i = x - toX, j = toBottom - y;
        if (!c.putWindow.contains(x, y) || i < 0 || i >= c.width || j < 0 || j >= c.height) return 2;
        return before.at(fromX + i, fromBottom - j);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, CgaBlockTest,
    ::testing::Values(
        BlockCase{"ByteAligned", kScreen, 40, 10, 79, 30, 40, 21, kScreen, 40, 30},
        BlockCase{"OddXOne", kScreen, 113, 40, 150, 60, 38, 21, kScreen, 113, 60},
        BlockCase{"OddXTwo", kScreen, 114, 40, 153, 60, 40, 21, kScreen, 114, 60},
        BlockCase{"OddXThree", kScreen, 115, 40, 151, 41, 37, 2, kScreen, 115, 41},
        BlockCase{"CornersInAnyOrder", kScreen, 151, 60, 115, 40, 37, 21, kScreen, 115, 60},
        BlockCase{"OnePixel", kScreen, 7, 7, 7, 7, 1, 1, kScreen, 301, 150},
        BlockCase{"MovedToAnotherAlignment", kScreen, 5, 3, 30, 20, 26, 18, kScreen, 10, 40},
        BlockCase{"MovedLeftAcrossBytes", kScreen, 202, 100, 260, 103, 59, 4, kScreen, 1, 199},
        BlockCase{"ClippedOnGet", {50, 50, 100, 100}, -10, -10, 20, 20, 21, 21, kScreen, 51, 70},
        BlockCase{"ClippedOnGetRightAndBottom", {50, 50, 100, 100}, 40, 45, 70, 90, 11, 6, kScreen, 3, 3},
        BlockCase{"LeftColumnsClippedOnPut", kScreen, 0, 0, 40, 10, 41, 11, {30, 0, 319, 199}, -13, 50},
        BlockCase{"RightColumnsClippedOnPut", kScreen, 1, 0, 40, 10, 40, 11, {30, 20, 101, 199}, 50, 50},
        BlockCase{"RowsAboveTheWindowEndThePut", kScreen, 10, 10, 30, 50, 21, 41, {0, 100, 319, 199}, 10, 20},
        BlockCase{"RowsBelowTheWindowAreSkipped", kScreen, 10, 10, 30, 50, 21, 41, {0, 0, 319, 150}, 10, 170}),
    [](const auto& info) { return info.param.name; });

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> block;
    int x, y;
};

class CgaRefusedBlockTest : public CgaTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(CgaRefusedBlockTest, DrawsNothing) {
    const RefusedCase& c = GetParam();
    Screen before;
    draw([&](Cga& cga, Machine& m, Console&) {
        paintPicture(m);
        before = testing::readScreen(m);
        std::vector<uint8_t> bytes = c.block;
        bytes.resize(bytes.size() + 64, 0x00);  // rows of colour 0
        m.mem().write(kBlock, bytes);
        cga.CgaWindow(20, 20, 300, 180);
        cga.CgaPutBlock(kBlock, int16_t(c.x), int16_t(c.y));
    });
    expectScreen([&](int x, int y) { return before.at(x, y); });
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, CgaRefusedBlockTest,
    ::testing::Values(RefusedCase{"OneBitPerPixel", {1, 0, 16, 0, 4, 0}, 10, 10},
                      RefusedCase{"Empty", {0, 0, 16, 0, 4, 0}, 10, 10},
                      RefusedCase{"WidthZero", {2, 0, 0, 0, 4, 0}, 10, 10},
                      RefusedCase{"NegativeWidth", {2, 0, 0xF0, 0xFF, 4, 0}, 10, 10},
                      RefusedCase{"HeightZero", {2, 0, 16, 0, 0, 0}, 10, 10},
                      RefusedCase{"WhollyLeftOfTheWindow", {2, 0, 16, 0, 4, 0}, -16, 10},
                      RefusedCase{"WhollyRightOfTheWindow", {2, 0, 16, 0, 4, 0}, 281, 10},
                      RefusedCase{"WhollyBelowTheWindow", {2, 0, 16, 0, 4, 0}, 10, 165}),
    [](const auto& info) { return info.param.name; });

TEST_F(CgaTest, GetBlockOutsideTheWindowKeepsNothing) {
    std::vector<uint8_t> noColumns, noRows;
    draw([&](Cga& cga, Machine& m, Console&) {
        cga.CgaWindow(100, 100, 200, 150);
        m.mem().fill(kBlock, 16, 0xEE);
        cga.CgaGetBlock(kBlock, 110, 0, 150, 10);  // columns right of the window
        noColumns = m.mem().read(kBlock, 6);
        cga.CgaGetBlock(kBlock, 0, 60, 10, 90);  // rows below it
        noRows = m.mem().read(kBlock, 8);
        cga.CgaPutBlock(kBlock, 0, 0);
    });
    EXPECT_EQ(noColumns, (std::vector<uint8_t>{0, 0, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(noRows, (std::vector<uint8_t>{2, 0, 11, 0, 0, 0, 0xEE, 0xEE}));
    expectScreen([](int, int) { return 0; });
}

// ---- Text on the graphics screen ------------------------------------------------------

TEST_F(CgaTest, ConsoleTextShowsInEightByEightCellsInTheTextColour) {
    std::vector<uint8_t> font;
    const std::string text = "Touch screen";
    draw([&](Cga& cga, Machine& m, Console& console) {
        cga.CgaFillWindow(1);
        console.TextAttr = 2;
        console.GotoXY(15, 13);
        console.Write(text);
        Regs r;
        r.ax = 0x1130;
        r.bx = 0x0300;  // the 8x8 font's first half
        m.intr(0x10, r);
        font = m.mem().read(FarPtr(r.es, r.bp), 128 * 8);
    });
    ASSERT_EQ(font.size(), 1024u);
    // Column 15, row 13 is the cell at pixel (112, 96); a glyph's set bits
    // take colour 2 and its clear bits the background, 0.
    expectScreen([&](int x, int y) {
        const int cell = (x - 112) / 8;
        if (y < 96 || y >= 104 || x < 112 || cell >= int(text.size())) return 1;
        const uint8_t bits = font[size_t(uint8_t(text[size_t(cell)]) * 8 + (y - 96))];
        return (bits & (0x80 >> ((x - 112) % 8))) ? 2 : 0;
    });
}

}  // namespace
}  // namespace vt::graphics
