// Blackjack's touch areas against what it draws: a touch is translated to
// text cells (columns 1-39, rows 1-24 over the 320x200 screen, rounded as
// the driver rounds), and each control must be found where it is drawn: its
// middle and most of it in its own area, and no two areas of a screen
// overlapping.
#include "demo/sections/blackjack/blackjack_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vt::vtshow::blackjack {
namespace {

// The driver's translation of a pixel from a calibration that spans the
// screen: half a cell added in pixels, then scaled.
int cellOf(int pixel, int pixels, int cells) {
    const int span = pixels - 1, steps = cells - 1;
    return 1 + (pixel + span / (2 * steps)) * steps / span;
}
bool inCells(int x, int y, const Box& cells) {
    return cells.contains(cellOf(x, 320, kColumns), cellOf(y, 200, kRows));
}

struct Control {
    const char* name;
    Box pixels, cells;
};

// The pile's touch area covers the tallest pile the cash can make.
Box pileBox(int x) { return {x, ChipTop(20), x + kChipWidth - 1, ChipBottom(1)}; }
Box buttonBox(const Button& b) { return {b.frame.left, b.frame.top, b.frame.right + 1, b.frame.bottom + 1}; }

std::vector<std::vector<Control>> screens() {
    std::vector<Control> betting, hand, prompt;
    const char* names[] = {"100s", "25s", "5s"};
    for (size_t p = 0; p < 3; ++p) {
        betting.push_back({names[p], pileBox(kCashPileX[p]), kCashPileCells[p]});
        betting.push_back({names[p], pileBox(kWagerPileX[p]), kWagerPileCells[p]});
    }
    betting.push_back({"DEAL", {kDealFrame.left, kDealFrame.top, kDealFrame.right + 1, kDealFrame.bottom + 1}, kDealCells});
    for (const Button* b : {&kHit, &kStand, &kDouble}) hand.push_back({b->label, buttonBox(*b), b->cells});
    for (const Button* b : {&kWager, &kQuit}) prompt.push_back({b->label, buttonBox(*b), b->cells});
    return {betting, hand, prompt};
}

TEST(BlackjackLayout, EachTouchAreaLiesOnItsControl) {
    for (const auto& screen : screens()) {
        for (const Control& c : screen) {
            SCOPED_TRACE(std::string(c.name) + " at x " + std::to_string(c.pixels.left));
            const Box& p = c.pixels;
            EXPECT_TRUE(inCells((p.left + p.right) / 2, (p.top + p.bottom) / 2, c.cells));
            int inside = 0, all = 0;
            for (int y = p.top; y <= p.bottom; ++y)
                for (int x = p.left; x <= p.right; ++x, ++all) inside += inCells(x, y, c.cells);
            EXPECT_GE(inside * 10, all * 8) << inside << " of " << all << " pixels";
        }
    }
}

TEST(BlackjackLayout, NoTwoAreasOfAScreenOverlap) {
    for (const auto& screen : screens())
        for (size_t i = 0; i < screen.size(); ++i)
            for (size_t j = i + 1; j < screen.size(); ++j) {
                const Box &a = screen[i].cells, &b = screen[j].cells;
                EXPECT_TRUE(a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top)
                    << screen[i].name << " and " << screen[j].name;
            }
}

TEST(BlackjackLayout, ButtonLabelsSitInsideTheirFrames) {
    for (const Button* b : {&kHit, &kStand, &kDouble, &kWager, &kQuit}) {
        const int left = 8 * (b->labelColumn - 1), top = 8 * (b->labelRow - 1);
        const int right = left + 8 * int(std::string(b->label).size()) - 1;
        EXPECT_TRUE(b->frame.contains(left, top) && b->frame.contains(right, top + 7)) << b->label;
    }
}

}  // namespace
}  // namespace vt::vtshow::blackjack
