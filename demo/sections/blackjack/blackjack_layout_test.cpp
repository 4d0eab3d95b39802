// Blackjack's touch areas against what it draws, both ways: a touch is
// translated to text cells (columns 1-39, rows 1-24 over the 320x200 screen,
// rounded as the driver rounds), and each control (a frame with its shadow
// and label, a pile at its tallest with its label) must lie wholly in its
// area, each area on its control and on no other, and no two areas of a
// screen overlap.
#include "demo/sections/blackjack/blackjack_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/devices/fonts/rom_fonts.h"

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

// The pixels a touch area answers for (its cells are whole columns and
// rows, so a rectangle).
Box pixelsOf(const Box& cells) {
    Box b{320, 200, -1, -1};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (inCells(x, y, cells))
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
    return b;
}

Box unite(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
bool overlaps(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
std::string text(const Box& b) {
    return std::to_string(b.left) + "-" + std::to_string(b.right) + ", " + std::to_string(b.top) + "-" +
           std::to_string(b.bottom);
}

// The ink of `s` written in the 8x8 font at column, row (from 1).
Box inkOf(int column, int row, const std::string& s) {
    Box b{320, 200, -1, -1};
    for (size_t i = 0; i < s.size(); ++i)
        for (int r = 0; r < 8; ++r)
            for (int bit = 0; bit < 8; ++bit)
                if (fonts::kCp437Font8x8[size_t(uint8_t(s[i])) * 8 + size_t(r)] & (0x80 >> bit)) {
                    const int x = 8 * (column - 1 + int(i)) + bit, y = 8 * (row - 1) + r;
                    b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
                }
    return b;
}

struct Control {
    std::string name;
    Box pixels, cells;
    bool button = false;
};

// A pile at the tallest the cash can make (under 2000 dollars, at most 18
// hundreds) with its label under it.
Box pileBox(int x, int labelColumn, const char* label) {
    return unite({x, ChipTop(20), x + kChipWidth - 1, ChipBottom(1)}, inkOf(labelColumn, 20, label));
}
Box shadowed(const Box& f) { return {f.left, f.top, f.right + 1, f.bottom + 1}; }
Control buttonControl(const Button& b) {
    return {b.label, unite(shadowed(b.frame), inkOf(b.labelColumn, b.labelRow, b.label)), b.cells, true};
}

std::vector<std::vector<Control>> screens() {
    // The pile labels "100  25   5 " from columns 5 and 25.
    struct PileLabel {
        int offset;
        const char* text;
    };
    const PileLabel labels[] = {{0, "100"}, {5, "25"}, {10, "5"}};
    std::vector<Control> betting, hand, prompt;
    for (size_t p = 0; p < 3; ++p) {
        const std::string name = labels[p].text;
        betting.push_back({"cash " + name, pileBox(kCashPileX[p], 5 + labels[p].offset, labels[p].text), kCashPileCells[p]});
        betting.push_back({"wager " + name, pileBox(kWagerPileX[p], 25 + labels[p].offset, labels[p].text), kWagerPileCells[p]});
    }
    betting.push_back({"DEAL", unite(shadowed(kDealFrame), inkOf(kDealColumn, kDealRow, "DEAL")), kDealCells});
    for (const Button* b : {&kHit, &kStand, &kDouble}) hand.push_back(buttonControl(*b));
    for (const Button* b : {&kWager, &kQuit}) prompt.push_back(buttonControl(*b));
    return {betting, hand, prompt};
}

TEST(BlackjackLayout, EveryControlLiesWhollyInItsArea) {
    for (const auto& screen : screens())
        for (const Control& c : screen) {
            const Box area = pixelsOf(c.cells);
            EXPECT_TRUE(c.pixels.left >= area.left && c.pixels.right <= area.right && c.pixels.top >= area.top &&
                        c.pixels.bottom <= area.bottom)
                << c.name << " is drawn at " << text(c.pixels) << ", its area answers " << text(area);
        }
}

TEST(BlackjackLayout, EveryAreaLiesOnItsControlAndNoOther) {
    for (const auto& screen : screens())
        for (const Control& c : screen) {
            SCOPED_TRACE(c.name);
            const Box area = pixelsOf(c.cells);
            EXPECT_TRUE(c.pixels.contains((area.left + area.right) / 2, (area.top + area.bottom) / 2))
                << "the middle of " << text(area) << " is off " << text(c.pixels);
            for (const Control& other : screen) {
                if (&other == &c) continue;
                EXPECT_FALSE(overlaps(area, other.pixels)) << "the area reaches onto " << other.name;
            }
            // A button is as wide as its area; HIT's area reaches into the
            // money box, and its frame starts where the hand's buttons are
            // cleared from, right of the box.
            if (c.button) {
                EXPECT_EQ(c.pixels.left, std::max(area.left, kPromptArea.left)) << text(area);
                EXPECT_EQ(c.pixels.right, area.right) << text(area);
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

TEST(BlackjackLayout, TheHandsButtonsGoWithTheAreaClearedAfterIt) {
    EXPECT_GT(kPromptArea.left, kMoneyBox.right);
    for (const Button* b : {&kHit, &kStand, &kDouble, &kWager, &kQuit}) {
        const Box f = shadowed(b->frame);
        EXPECT_TRUE(kPromptArea.contains(f.left, f.top) && kPromptArea.contains(f.right, f.bottom)) << b->label;
    }
}

TEST(BlackjackLayout, LabelsSitInsideTheirFrames) {
    const auto inside = [](const Box& ink, const Box& f) {
        return ink.left > f.left && ink.right < f.right && ink.top > f.top && ink.bottom < f.bottom;
    };
    for (const Button* b : {&kHit, &kStand, &kDouble, &kWager, &kQuit})
        EXPECT_TRUE(inside(inkOf(b->labelColumn, b->labelRow, b->label), b->frame)) << b->label;
    EXPECT_TRUE(inside(inkOf(kDealColumn, kDealRow, "DEAL"), kDealFrame));
}

}  // namespace
}  // namespace vt::vtshow::blackjack
