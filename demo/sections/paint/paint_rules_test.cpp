// Finger paint's rules: the palette's families and their ends, the mixing
// table, the brush masks (the given size 5 exactly, every size a disc with
// its edge codes on the outside), the stroke widths, and the broad brush's
// size from the finger's speed and its ribbon's directions.
#include "demo/sections/paint/paint_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace vt::vtshow::paint {
namespace {

TEST(PaintPalette, FamiliesRiseFromTheirGivenEnds) {
    struct Case {
        int family;
        Rgb shade0, shade15;
    };
    const Case cases[] = {
        {1, {61, 57, 43}, {61, 61, 61}}, {2, {0, 0, 0}, {26, 26, 21}},   {3, {40, 0, 0}, {57, 0, 0}},
        {4, {0, 0, 35}, {0, 0, 57}},     {5, {0, 29, 0}, {0, 46, 0}},    {6, {31, 29, 22}, {44, 44, 41}},
        {13, {25, 0, 23}, {38, 0, 37}},  {15, {0, 26, 26}, {0, 39, 34}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kPalette[size_t(colourOf(c.family, 0))], c.shade0) << "family " << c.family;
        EXPECT_EQ(kPalette[size_t(colourOf(c.family, 15))], c.shade15) << "family " << c.family;
    }
    // Family 0 as the interface gives it: black, the frame's colour, white.
    EXPECT_EQ(kPalette[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(kPalette[6], (Rgb{0, 47, 47}));
    EXPECT_EQ(kPalette[8], (Rgb{48, 55, 48}));
    EXPECT_EQ(kPalette[15], (Rgb{63, 63, 63}));
    // Every family's shades rise, none beyond the 6-bit DAC.
    for (int f = 1; f < kFamilies; ++f)
        for (int s = 1; s < kShades; ++s) {
            const Rgb a = kPalette[size_t(colourOf(f, s - 1))], b = kPalette[size_t(colourOf(f, s))];
            EXPECT_TRUE(a.red <= b.red && a.green <= b.green && a.blue <= b.blue) << f << "/" << s;
            EXPECT_LE(b.red + 0, 63);
        }
}

TEST(PaintMixing, TheTableAndWhatPaintLeaves) {
    // Every paint over every family.
    const int table[5][15] = {
        {1, 6, 7, 8, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {6, 2, 10, 11, 12, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
        {7, 10, 3, 13, 14, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
        {8, 11, 13, 4, 15, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
        {9, 12, 14, 15, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    };
    for (int paint = 1; paint <= 5; ++paint)
        for (int family = 1; family <= 15; ++family)
            EXPECT_EQ(mix(paint, family), table[paint - 1][family - 1]) << paint << " over " << family;

    struct Case {
        const char* what;
        int paint;
        uint8_t reference;
        int shade;
        uint8_t left;
    };
    const Case cases[] = {
        {"red over blue: purple", kRedPaint, uint8_t(colourOf(4, 9)), 12, uint8_t(colourOf(13, 12))},
        {"blue over red: purple too", kBluePaint, uint8_t(colourOf(3, 0)), 3, uint8_t(colourOf(13, 3))},
        {"red over paper: pink", kRedPaint, uint8_t(colourOf(1, 15)), 15, uint8_t(colourOf(7, 15))},
        {"green over a mixture: pure green", kGreenPaint, uint8_t(colourOf(13, 5)), 5, uint8_t(colourOf(5, 5))},
        {"paper colour over red: pink", kPaperPaint, uint8_t(colourOf(3, 7)), 7, uint8_t(colourOf(7, 7))},
        {"paper colour over a mixture: paper", kPaperPaint, uint8_t(colourOf(10, 7)), 7, uint8_t(colourOf(1, 7))},
        {"over the title's black: the paint itself", kBluePaint, 0, 2, uint8_t(colourOf(4, 2))},
        {"over an interface colour: the paint itself", kBlackPaint, 15, 9, uint8_t(colourOf(2, 9))},
    };
    for (const Case& c : cases) EXPECT_EQ(mixedColour(c.paint, c.reference, c.shade), c.left) << c.what;
}

// A mask as rows of text from its low to its high offset, "." for 0.
std::vector<std::string> rowsOf(int size) {
    std::vector<std::string> rows;
    const Mask& m = brushMask(size);
    for (int dy = maskLow(size); dy <= maskHigh(size); ++dy) {
        std::string row;
        for (int dx = maskLow(size); dx <= maskHigh(size); ++dx) {
            const uint8_t b = maskAt(m, dx, dy);
            row += b == 0 ? '.' : char('0' + b);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(PaintBrushes, TheGivenMasks) {
    EXPECT_EQ(rowsOf(5), (std::vector<std::string>{"..77..", ".8996.", "199995", "199995", ".2994.", "..33.."}));
    EXPECT_EQ(rowsOf(1), (std::vector<std::string>{"1.", ".."}));
    EXPECT_EQ(rowsOf(2), (std::vector<std::string>{".7.", "195", ".3."}));
    EXPECT_EQ(rowsOf(3), (std::vector<std::string>{".77.", "1995", "1995", ".33."}));
}

TEST(PaintBrushes, EverySizeIsADiscWithItsEdgeOutside) {
    // Edge codes by the side they must not be on: the top run never codes
    // a bottom edge (2, 3, 4), and so on round.
    const auto codeOfSide = [](uint8_t b, std::initializer_list<uint8_t> wrong) {
        for (uint8_t w : wrong)
            if (b == w) return false;
        return true;
    };
    for (int size = 2; size <= kMaxBrush; ++size) {
        SCOPED_TRACE("size " + std::to_string(size));
        const Mask& m = brushMask(size);
        const auto used = [&](int dx, int dy) {
            return dx >= maskLow(size) && dx <= maskHigh(size) && dy >= maskLow(size) && dy <= maskHigh(size);
        };
        const auto at = [&](int dx, int dy) { return used(dx, dy) ? maskAt(m, dx, dy) : uint8_t(0); };
        int painted = 0;
        for (int dy = -kMaskOrigin; dy < 16 - kMaskOrigin; ++dy)
            for (int dx = -kMaskOrigin; dx < 16 - kMaskOrigin; ++dx) {
                const uint8_t b = maskAt(m, dx, dy);
                if (!used(dx, dy)) {
                    EXPECT_EQ(b, 0) << "outside the square at " << dx << "," << dy;
                    continue;
                }
                if (b == 0) continue;
                ++painted;
                const bool inner = at(dx - 1, dy) && at(dx + 1, dy) && at(dx, dy - 1) && at(dx, dy + 1);
                // Inner pixels paint, the rim mixes.
                EXPECT_EQ(b == kPaint, inner) << dx << "," << dy;
                EXPECT_TRUE(at(dx, dy - 1) || codeOfSide(b, {2, 3, 4})) << "top " << dx << "," << dy;
                EXPECT_TRUE(at(dx, dy + 1) || codeOfSide(b, {8, 7, 6})) << "bottom " << dx << "," << dy;
                EXPECT_TRUE(at(dx - 1, dy) || codeOfSide(b, {6, 5, 4})) << "left " << dx << "," << dy;
                EXPECT_TRUE(at(dx + 1, dy) || codeOfSide(b, {8, 1, 2})) << "right " << dx << "," << dy;
            }
        // The disc spans the whole square through its middle, symmetric
        // about its centre, and fills most of it.
        int across = 0, down = 0;
        for (int d = maskLow(size); d <= maskHigh(size); ++d) {
            across += at(d, 0) != 0;
            down += at(0, d) != 0;
            for (int e = maskLow(size); e <= maskHigh(size); ++e)
                EXPECT_EQ(at(d, e) != 0, at(maskLow(size) + maskHigh(size) - d, e) != 0) << d << "," << e;
        }
        EXPECT_EQ(across, size + 1);
        EXPECT_EQ(down, size + 1);
        EXPECT_GE(painted, (size + 1) * (size + 1) * 3 / 5);
    }
    EXPECT_EQ(kStrokeWidth[0], 2);
    EXPECT_EQ(kStrokeWidth[5], 8);
    EXPECT_EQ(kStrokeWidth[15], 19);
}

TEST(PaintBrushes, TheBroadBrushFollowsTheFingersSpeed) {
    struct Case {
        const char* what;
        std::vector<double> distances;  // between successive reports
        std::vector<int> sizes;         // after each
    };
    const Case cases[] = {
        // Five slow reports make one size more, never a step short.
        {"slow: +0.2 a report", {0, 1, 2, 2, 3, 1, 0, 0, 0, 0}, {3, 3, 3, 3, 4, 4, 4, 4, 4, 5}},
        {"fast: -1 a report, down to where speed puts it",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 20, 30},
         {3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 4, 3, 3}},
        {"fast from 3.4: 2.4", {0, 0, 20, 0}, {3, 3, 2, 2}},
        {"a middling speed of 8 aims at 7", {8, 8, 8, 8, 8, 8, 8, 8, 8, 8}, {3, 3, 3, 3, 4, 4, 4, 4, 4, 5}},
        {"at its aim it stays", {12, 12.5, 40}, {3, 3, 3}},
        {"11.9 pixels is not yet fast", {11.9, 11.9}, {3, 3}},
    };
    for (const Case& c : cases) {
        SpeedBrush brush;
        brush.start();
        std::vector<int> sizes;
        for (double d : c.distances) {
            brush.follow(d);
            sizes.push_back(brush.size());
        }
        EXPECT_EQ(sizes, c.sizes) << c.what;
    }
    // Still on the same spot for ever: 15 at most.
    SpeedBrush still;
    still.start();
    for (int i = 0; i < 200; ++i) still.follow(0);
    EXPECT_EQ(still.size(), 15);
}

TEST(PaintBrushes, TheRibbonRunsAcrossTheMotion) {
    struct Case {
        int dx, dy, motion, across;
    };
    const Case cases[] = {
        {0, -5, kUp, kRight},   {3, -5, kUp, kRight},   {-5, -5, kUp, kRight}, {5, -4, kRight, kDown},
        {5, 4, kRight, kDown},  {5, 5, kDown, kLeft},   {0, 5, kDown, kLeft},  {-5, 4, kLeft, kUp},
        {-5, 0, kLeft, kUp},    {0, 0, kUp, kRight},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(motionDirection(c.dx, c.dy), c.motion) << c.dx << "," << c.dy;
        EXPECT_EQ(crossDirection(c.motion), c.across) << c.motion;
    }
    // Within half the size in both axes a dab covers the way.
    EXPECT_TRUE(withinDab(2, -2, 5));
    EXPECT_FALSE(withinDab(3, 0, 5));
    EXPECT_TRUE(withinDab(3, 3, 6));
    EXPECT_TRUE(withinDab(0, 0, 0));
    EXPECT_FALSE(withinDab(1, 0, 0));
}

}  // namespace
}  // namespace vt::vtshow::paint
