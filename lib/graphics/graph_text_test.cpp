// The stroked fonts: sizes, widths and heights, and where a glyph's strokes
// land. The dash of both fonts is one stroke from (-9, 0) to (9, 0) between
// edges -13 and 13; the capitals of both stand from -12 to the baseline at 9.
#include <gtest/gtest.h>

#include "lib/graphics/graph.h"
#include "lib/graphics/graph_test_support.h"

namespace vt::graphics {
namespace {

using testing::GraphTest;

// One textWidth/textHeight check. With size 0 the user ratios multX/divX and multY/divY scale the
// font. Otherwise they are set but ignored. For SmallUserTwice, the dash's 26 units × 1/3 × 2 =
// 17.33 rounds to 17 wide, and the capitals' 21 units × 1/3 × 2 = 14 high.
struct MetricsCase {
    const char* name;
    int font, size;
    int multX, divX, multY, divY;  // user size, when size is 0
    const char* text;
    int width, height;
};

class StrokeMetricsTest : public GraphTest, public ::testing::WithParamInterface<MetricsCase> {};

TEST_P(StrokeMetricsTest, WidthAndHeightFollowTheFontAndSize) {
    const MetricsCase& c = GetParam();
    int width = -1, height = -1, result = -1;
    draw([&](Graph& g, Machine&) {
        // The user size is set before the style, so a size-0 case scales by the ratios just set,
        // and graphResult is read only after setTextStyle has run.
        g.setUserCharSize(c.multX, c.divX, c.multY, c.divY);
        g.setTextStyle(c.font, HorizDir, c.size);
        result = g.graphResult();
        width = g.textWidth(c.text);
        height = g.textHeight(c.text);
    });
    EXPECT_EQ(result, grOk);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
}

// In GothicDouble, size 8 doubles the natural scale of 1, so '-' (26 units) plus 'H' (24 wide in
// the natural case) gives 2 × 50 = 100. In BitmapFont, 3 characters × 8 × size 3 = 72, and 8 × 3 =
// 24 high.
INSTANTIATE_TEST_SUITE_P(
    Fonts, StrokeMetricsTest,
    ::testing::Values(MetricsCase{"SmallNatural", SmallFont, 4, 1, 1, 1, 1, "HH", 15, 7},
                      MetricsCase{"SmallUserTwice", SmallFont, 0, 2, 1, 2, 1, "-", 17, 14},
                      MetricsCase{"SmallUserWideOnly", SmallFont, 0, 3, 1, 1, 1, "-", 26, 7},
                      MetricsCase{"GothicNatural", GothicFont, 4, 1, 1, 1, 1, "H", 24, 21},
                      MetricsCase{"GothicDouble", GothicFont, 8, 1, 1, 1, 1, "-H", 100, 42},
                      MetricsCase{"BitmapFont", DefaultFont, 3, 1, 1, 1, 1, "abc", 72, 24}),
    [](const auto& info) { return info.param.name; });

struct DashCase {
    const char* name;
    int font, size, direction, hJustify, vJustify, x, y;
    int multX, divX;
    // The dash's pixels: a horizontal run (x1..x2 on row y1) or a vertical
    // one (column x1, rows y1..y2).
    int x1, x2, y1, y2;
};

class StrokeDashTest : public GraphTest, public ::testing::WithParamInterface<DashCase> {};

// For GothicNatural, left/top puts the box at (10, 10). The dash starts 4 units in from the edge
// at -13 (so x = 14) and ends at 9 + 13 = 22 (so x = 32). It lies 0 + 12 = 12 units below the top,
// on row 22.
TEST_P(StrokeDashTest, DrawsTheStrokeWhereTheBoxPutsIt) {
    const DashCase& c = GetParam();
    draw([&](Graph& g, Machine&) {
        g.setColor(11);
        // drawStroked saves the pattern, thickness and write mode, draws solid one-pixel lines,
        // then puts them back.
        g.setLineStyle(DottedLn, 0, kThickWidth);  // text ignores the line style
        g.setUserCharSize(c.multX, c.divX, c.multX, c.divX);
        g.setTextStyle(c.font, c.direction, c.size);
        g.setTextJustify(c.hJustify, c.vJustify);
        g.outTextXY(c.x, c.y, "-");
    });
    expectRegion([&](int x, int y) {
        return x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2 ? 11 : 0;
    });
}

// In GothicVertical the box is 21 wide and 26 tall. Bottom justification puts its top at 40 - 26 =
// 14 and its bottom at 39, so the dash runs upward from row 35 to row 17 in column 10 + 12 = 22.
INSTANTIATE_TEST_SUITE_P(
    Dashes, StrokeDashTest,
    ::testing::Values(DashCase{"GothicNatural", GothicFont, 4, HorizDir, LeftText, TopText, 10, 10, 1, 1, 14, 32, 22, 22},
                      DashCase{"GothicDouble", GothicFont, 8, HorizDir, LeftText, TopText, 10, 10, 1, 1, 18, 54, 34, 34},
                      DashCase{"SmallUserTwice", SmallFont, 0, HorizDir, LeftText, TopText, 10, 10, 2, 1, 13, 25, 18, 18},
                      DashCase{"GothicCentred", GothicFont, 4, HorizDir, CenterText, CenterText, 40, 30, 1, 1, 31, 49, 32, 32},
                      DashCase{"GothicVertical", GothicFont, 4, VertDir, LeftText, BottomText, 10, 40, 1, 1, 22, 22, 17, 35}),
    [](const auto& info) { return info.param.name; });

TEST_F(GraphTest, UserCharSizeRefusesNonsense) {
    std::vector<int> results;
    draw([&](Graph& g, Machine&) {
        for (auto [mx, dx, my, dy] : {std::array{0, 1, 1, 1}, std::array{1, 0, 1, 1}, std::array{1, 1, -2, 1},
                                      std::array{1, 1, 1, 0}, std::array{5000, 1, 1, 1}, std::array{3, 2, 5, 4}}) {
            g.setUserCharSize(mx, dx, my, dy);
            results.push_back(g.graphResult());
        }
    });
    EXPECT_EQ(results, (std::vector<int>{grError, grError, grError, grError, grError, grOk}));
}

TEST_F(GraphTest, StrokedTextOffTheScreenAndOddCharactersAreHarmless) {
    draw([](Graph& g, Machine&) {
        g.setTextStyle(GothicFont, HorizDir, 10);
        // Code 0x7F keeps a glyph of its own, while 0x01 and 0xFF fall outside 32-127 and take
        // glyph 0. The 1000-character string is cut to 255 before drawing.
        g.outTextXY(-100000, 100000, "Hello");
        g.outTextXY(630, 470, std::string(1000, 'W'));
        g.outTextXY(5000, -300, "\x01\xFF\x7F");
    });
    expectRegion([](int, int) { return 0; });
}

}  // namespace
}  // namespace vt::graphics
