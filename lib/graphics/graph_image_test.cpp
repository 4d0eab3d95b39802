// Image blocks of the 16-colour driver: sizes, the header, round trips and
// the put operations.
#include <gtest/gtest.h>

#include "lib/graphics/graph.h"
#include "lib/graphics/graph_test_support.h"

namespace vt::graphics {
namespace {

using testing::GraphTest;

// A block buffer in conventional memory the test programs do not use.
constexpr FarPtr kBlock(0x5000, 0);
// A second block buffer at 6000:0, kept apart from kBlock, for a header written by hand in the
// oversized-block case.
constexpr FarPtr kSecond(0x6000, 0);

// One imageSize call: the two corners, then the size and the graphResult code it must give.
struct SizeCase {
    int x1, y1, x2, y2;
    unsigned size;
    int result;
};

TEST_F(GraphTest, ImageSizeFollowsTheRectangleRule) {
    // (0,0)-(w,h) covers w+1 by h+1 pixels: 6 header bytes, then per row
    // four planes of ceil((w+1)/8) bytes.
    const SizeCase table[] = {
        {0, 0, 0, 0, 6 + 4, grOk},
        {0, 0, 7, 0, 6 + 4, grOk},
        {0, 0, 8, 0, 6 + 8, grOk},
        {0, 0, 63, 63, 6 + 64 * 4 * 8, grOk},
        {63, 63, 0, 0, 6 + 64 * 4 * 8, grOk},
        {0, 0, 216, 82, 6 + 83 * 4 * 28, grOk},
        {0, 0, 639, 100, 6 + 101 * 4 * 80, grOk},
        {0, 0, 639, 479, 0xFFFF, grError},
        {-30000, -30000, 30000, 30000, 0xFFFF, grError},
    };
    // Results are collected inside the program and compared afterwards by index. Reversed corners
    // give the same size as ordered ones. The full screen needs 6 + 480 * 4 * 80 = 153606 bytes,
    // past 16 bits, so that call answers 0xFFFF with grError.
    std::vector<std::pair<unsigned, int>> got;
    draw([&](Graph& g, Machine&) {
        for (const SizeCase& c : table) {
            unsigned size = g.imageSize(c.x1, c.y1, c.x2, c.y2);
            got.emplace_back(size, g.graphResult());
        }
    });
    ASSERT_EQ(got.size(), std::size(table));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, table[i].size) << "case " << i;
        EXPECT_EQ(got[i].second, table[i].result) << "case " << i;
    }
}

// A picture with every colour in odd places, for blocks to copy.
void paintSource(Graph& g) {
    // Colour c gets a bar 6 wide and 21 high, moved two right and one down per colour, so later
    // colours partly cover earlier ones; the colour-15 line then crosses them all.
    for (int c = 1; c < 16; ++c) {
        g.setFillStyle(SolidFill, c);
        g.bar(c * 2, c, c * 2 + 5, c + 20);
    }
    g.setColor(15);
    g.line(0, 0, 37, 23);
}

TEST_F(GraphTest, GetImageWritesTheHeaderAndPlaneRows) {
    std::vector<uint8_t> block;
    draw([&](Graph& g, Machine& m) {
        g.putPixel(3, 0, 1);   // plane 0
        g.putPixel(4, 0, 4);   // plane 2
        g.putPixel(12, 1, 15);  // all planes, second byte of a plane row
        g.getImage(3, 0, 12, 1, kBlock);
        block = m.mem().read(kBlock, 6 + 2 * 8);
    });
    // The rectangle x 3..12 is 10 wide (stored 9) and 2 high (stored 1). Each plane row takes
    // ceil(10/8) = 2 bytes, so a block row is 8 bytes in plane order. Pixel (3,0) is bit 80h of
    // plane 0's first byte. Pixel (4,0) is bit 40h of plane 2, at offset 4. Pixel (12,1) is block
    // column 9, bit 40h of the second byte in every plane.
    const std::vector<uint8_t> expected{
        9, 0, 1, 0, 0, 0,                                // width - 1, height - 1, 0
        0x80, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00,  // row 0: planes 0-3, two bytes each
        0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40,  // row 1: pixel 9 in every plane
    };
    EXPECT_EQ(block, expected);
}

struct RoundTrip {
    const char* name;
    int x1, y1, x2, y2;  // the rectangle taken
    int toX, toY;        // where it is put back
};

class ImageRoundTripTest : public GraphTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ImageRoundTripTest, PutReproducesTheRectangle) {
    const RoundTrip& c = GetParam();
    std::vector<int> source, copy;
    // w and h count pixels inclusively, because getImage takes both corners as part of the
    // rectangle.
    const int w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1;
    draw([&](Graph& g, Machine&) {
        paintSource(g);
        for (int y = c.y1; y <= c.y2; ++y)
            for (int x = c.x1; x <= c.x2; ++x) source.push_back(g.getPixel(x, y));
        g.getImage(c.x1, c.y1, c.x2, c.y2, kBlock);
        g.putImage(c.toX, c.toY, kBlock, CopyPut);
        EXPECT_EQ(g.graphResult(), grOk);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) copy.push_back(g.getPixel(c.toX + x, c.toY + y));
    });
    EXPECT_EQ(copy, source);
    // Pixels just outside the put rectangle keep the background.
    for (int y = c.toY - 1; y <= c.toY + h; ++y) {
        if (y < 0 || y >= kRegionH) continue;
        if (c.toX - 1 >= 0 && c.toX - 1 < kRegionW) {
            EXPECT_EQ(bios(c.toX - 1, y), 0);
        }
        if (c.toX + w < kRegionW) {
            EXPECT_EQ(bios(c.toX + w, y), 0);
        }
    }
}

// The cases cover source and target x both on and off byte boundaries, a single pixel, a one-pixel
// column, and a target near the far corner of the screen.
INSTANTIATE_TEST_SUITE_P(Blocks, ImageRoundTripTest,
                         ::testing::Values(RoundTrip{"Aligned", 0, 0, 15, 9, 40, 30},
                                           RoundTrip{"OddSourceAndTarget", 3, 5, 30, 24, 38, 27},
                                           RoundTrip{"OnePixel", 7, 7, 7, 7, 50, 40},
                                           RoundTrip{"OneColumn", 11, 2, 11, 20, 45, 3},
                                           RoundTrip{"FarAway", 1, 1, 37, 23, 590, 440}),
                         [](const auto& info) { return info.param.name; });

struct PutCase {
    const char* name;
    int op;
    // combine maps the screen colour under the image and the image's colour to the colour the put
    // must leave.
    int (*combine)(int screen, int image);
};

class PutOperationTest : public GraphTest, public ::testing::WithParamInterface<PutCase> {};

// The image holds colours 0-15 along x; the screen under it colours 0-15
// along y, so every pair of colours meets once.
TEST_P(PutOperationTest, CombinesEachPairOfColours) {
    const PutCase& c = GetParam();
    draw([&](Graph& g, Machine&) {
        for (int i = 0; i < 16; ++i) g.putPixel(i, 40, i);
        g.getImage(0, 40, 15, 40, kBlock);
        // The source row is cleared again so that only the 16 combined rows remain, as the
        // expectation requires.
        for (int i = 0; i < 16; ++i) g.putPixel(i, 40, 0);
        for (int y = 0; y < 16; ++y) {
            g.setFillStyle(SolidFill, y);
            // Row y is painted colour y under the image before the put, so at (x, y) the screen is
            // y and the image is x - 3. For example, XorPut at (8, 6) leaves 6 ^ 5 = 3.
            g.bar(3, y, 18, y);
            g.putImage(3, y, kBlock, c.op);
        }
    });
    expectRegion([&](int x, int y) {
        if (y < 16 && x >= 3 && x <= 18) return c.combine(y, x - 3);
        return 0;
    });
}

// NotPut ignores the screen and writes the image colour inverted within four bits; for example,
// image 5 gives 10.
INSTANTIATE_TEST_SUITE_P(
    Operations, PutOperationTest,
    ::testing::Values(PutCase{"Copy", CopyPut, [](int, int i) { return i; }},
                      PutCase{"Xor", XorPut, [](int s, int i) { return s ^ i; }},
                      PutCase{"Or", OrPut, [](int s, int i) { return s | i; }},
                      PutCase{"And", AndPut, [](int s, int i) { return s & i; }},
                      PutCase{"Not", NotPut, [](int, int i) { return i ^ 15; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(GraphTest, PutImageClipsAtTheScreenEdges) {
    std::vector<int> corner;
    int badOp = 0, hugeBlock = 0;
    draw([&](Graph& g, Machine& m) {
        g.setFillStyle(SolidFill, 6);
        g.bar(0, 0, 19, 19);
        g.getImage(0, 0, 19, 19, kBlock);
        g.setFillStyle(EmptyFill, 0);
        g.bar(0, 0, 19, 19);
        // Block columns 15..19 and rows 12..19 land on 0..4 and 0..7. Only 10 by 10 of the second
        // put fits on the screen.
        g.putImage(-15, -12, kBlock, CopyPut);  // only (0,0)-(4,7) shows
        g.putImage(630, 470, kBlock, CopyPut);  // only (630,470)-(639,479)
        for (int y = 468; y < 480; ++y)
            for (int x = 628; x < 640; ++x) corner.push_back(g.getPixel(x, y));
        // Operation 5 lies past the five put operations and fails with grError.
        g.putImage(0, 0, kBlock, 5);
        badOp = g.graphResult();
        // The header at kSecond holds width - 1 and height - 1 for 640 by 480, more than a block
        // holds, so the put fails.
        m.mem().wr16(kSecond, 639);  // 640 x 480: more than a block holds
        m.mem().wr16(kSecond + 2, 479);
        g.putImage(0, 0, kSecond, CopyPut);
        hugeBlock = g.graphResult();
    });
    expectRegion([](int x, int y) { return x <= 4 && y <= 7 ? 6 : 0; });
    ASSERT_EQ(corner.size(), 144u);
    // corner holds 12 rows of 12 pixels starting at (628,468). Index i is column i % 12 and row i
    // / 12, so colour 6 appears only from x 630 and y 470 on.
    for (int i = 0; i < 144; ++i) EXPECT_EQ(corner[size_t(i)], (i % 12 >= 2 && i / 12 >= 2) ? 6 : 0) << i;
    EXPECT_EQ(badOp, grError);
    EXPECT_EQ(hugeBlock, grError);
}

TEST_F(GraphTest, GetImageOffTheScreenReadsBackground) {
    std::vector<uint8_t> header;
    draw([&](Graph& g, Machine& m) {
        g.setFillStyle(SolidFill, 3);
        g.bar(0, 0, 3, 3);
        // The off-screen part of the rectangle reads as colour 0. The put at (20,20) therefore
        // shows the bar only at 24..27 in both directions.
        g.getImage(-4, -4, 3, 3, kBlock);  // 8 x 8, the bar in its lower right
        header = m.mem().read(kBlock, 6);
        g.putImage(20, 20, kBlock, CopyPut);
    });
    EXPECT_EQ(header, (std::vector<uint8_t>{7, 0, 7, 0, 0, 0}));
    expectRegion([](int x, int y) {
        bool bar = x <= 3 && y <= 3, copy = x >= 24 && x <= 27 && y >= 24 && y <= 27;
        return bar || copy ? 3 : 0;
    });
}

}  // namespace
}  // namespace vt::graphics
