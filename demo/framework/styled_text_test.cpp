// Styled text: a doubled caption is its single self and the same a pixel to
// the side, in its colour; the library's text settings and colour are what
// they were afterwards, whatever the style was.
#include "demo/framework/styled_text.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "lib/graphics/graph_test_support.h"

namespace vt::vtshow {
namespace {

using graphics::testing::GraphTest;
using Pixels = std::set<std::pair<int, int>>;

// The pixels of colour `colour` in the rectangle.
Pixels lit(graphics::Graph& g, int colour, int right, int bottom) {
    Pixels p;
    // Scans x 0..right and y 0..bottom inclusive, so the tests' (200, 80) corner covers a 201 x 81
    // area around text placed at (40, 20).
    for (int y = 0; y <= bottom; ++y)
        for (int x = 0; x <= right; ++x)
            if (g.getPixel(x, y) == colour) p.insert({x, y});
    return p;
}

// Moves every pixel dx across (left when dx is negative): with dx 1, (40, 20) becomes (41, 20).
Pixels shifted(const Pixels& p, int dx) {
    Pixels out;
    for (auto [x, y] : p) out.insert({x + dx, y});
    return out;
}

class StyledTextTest : public GraphTest {};

TEST_F(StyledTextTest, DoubledTextIsTheTextTwiceAPixelApart) {
    const TextStyle styles[] = {
        {.size = 2, .colour = 12, .doubledDx = 1},
        {.font = graphics::SmallFont, .size = 0, .multX = 2, .divX = 1, .multY = 2, .divY = 1, .colour = 4,
         .doubledDx = 1},
        {.font = graphics::GothicFont, .size = 3, .colour = 2, .doubledDx = -1},
    };
    draw([&](graphics::Graph& g, Machine&) {
        for (const TextStyle& style : styles) {
            SCOPED_TRACE(style.font);
            // The same style with doubling off gives the reference pixels the doubled drawing must
            // show twice.
            TextStyle single = style;
            single.doubledDx = 0;
            g.clearDevice();
            DrawStyledText(g, 40, 20, "Hello", single);
            const Pixels once = lit(g, style.colour, 200, 80);
            // More than 20 pixels keeps two empty sets from comparing equal and passing.
            ASSERT_GT(once.size(), 20u);
            g.clearDevice();
            DrawStyledText(g, 40, 20, "Hello", style);
            // The doubled caption is the union of the single drawing and its shifted copy; where
            // the copies overlap the set keeps one pixel, so the count need not double.
            Pixels expected = once;
            expected.merge(shifted(once, style.doubledDx));
            EXPECT_EQ(lit(g, style.colour, 200, 80), expected);
        }
    });
}

TEST_F(StyledTextTest, TheLibrarysSettingsAndColourComeBack) {
    draw([&](graphics::Graph& g, Machine&) {
        // Settings unlike any style used below, so a font, direction, size, justification, user
        // size or colour left over from DrawStyledText or StyledTextWidth shows in the checks.
        g.setUserCharSize(3, 2, 5, 4);
        g.setTextStyle(graphics::GothicFont, graphics::VertDir, 7);
        g.setTextJustify(graphics::RightText, graphics::BottomText);
        g.setColor(9);
        const auto before = g.getTextSettings();
        DrawStyledText(g, 10, 10, "Quit",
                       {.font = graphics::SmallFont, .size = 0, .multX = 2, .divX = 1, .multY = 2, .divY = 1,
                        .colour = 3, .doubledDx = 1});
        const int width = StyledTextWidth(g, "Quit", {.font = graphics::GothicFont, .size = 3});
        const auto after = g.getTextSettings();
        EXPECT_EQ(g.getColor(), 9);
        EXPECT_EQ(std::tuple(after.font, after.direction, after.size, after.horizontal, after.vertical),
                  std::tuple(before.font, before.direction, before.size, before.horizontal, before.vertical));
        // The user size is checked on its own: the small-font call set 2/1, 2/1, and the library
        // must hold 3/2, 5/4 again.
        EXPECT_EQ(std::tuple(after.userMultX, after.userDivX, after.userMultY, after.userDivY),
                  std::tuple(3, 2, 5, 4));
        // Set directly to the measured style, the library must give the width StyledTextWidth
        // returned.
        g.setTextStyle(graphics::GothicFont, graphics::HorizDir, 3);
        EXPECT_EQ(width, g.textWidth("Quit"));
        EXPECT_EQ(g.graphResult(), graphics::grOk);
    });
}

}  // namespace
}  // namespace vt::vtshow
