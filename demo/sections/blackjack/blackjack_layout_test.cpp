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
bool inCells(int x, int y, const TouchZone& cells) {
    return cells.contains(cellOf(x, 320, kColumns), cellOf(y, 200, kRows));
}

// A rectangle worked out here, x range then y range.
TouchZone rect(int x1, int x2, int y1, int y2) { return {int16_t(x1), int16_t(x2), int16_t(y1), int16_t(y2)}; }
// Nothing yet: the first point united with it is the rectangle.
const TouchZone kNothing = rect(320, -1, 200, -1);
TouchZone unite(const TouchZone& a, const TouchZone& b) {
    return rect(std::min(a.x1, b.x1), std::max(a.x2, b.x2), std::min(a.y1, b.y1), std::max(a.y2, b.y2));
}
TouchZone unite(const TouchZone& a, int x, int y) { return unite(a, rect(x, x, y, y)); }
bool holds(const TouchZone& outer, const TouchZone& inner) { return outer.holds(inner.x1, inner.y1, inner.x2, inner.y2); }
std::string text(const TouchZone& b) {
    return std::to_string(b.x1) + "-" + std::to_string(b.x2) + ", " + std::to_string(b.y1) + "-" + std::to_string(b.y2);
}

// The pixels a touch area answers for (its cells are whole columns and
// rows, so a rectangle).
TouchZone pixelsOf(const TouchZone& cells) {
    TouchZone b = kNothing;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (inCells(x, y, cells)) b = unite(b, x, y);
    return b;
}

// The ink of `s` written in the 8x8 font at column, row (from 1).
TouchZone inkOf(int column, int row, const std::string& s) {
    TouchZone b = kNothing;
    for (size_t i = 0; i < s.size(); ++i)
        for (int r = 0; r < 8; ++r)
            for (int bit = 0; bit < 8; ++bit)
                if (fonts::kCp437Font8x8[size_t(uint8_t(s[i])) * 8 + size_t(r)] & (0x80 >> bit))
                    b = unite(b, 8 * (column - 1 + int(i)) + bit, 8 * (row - 1) + r);
    return b;
}

struct Control {
    std::string name;
    TouchZone pixels, cells;
    bool button = false;
};

// A pile at the tallest the cash can make (under 2000 dollars, at most 18
// hundreds) with its label under it.
TouchZone pileBox(int x, int labelColumn, const char* label) {
    return unite(rect(x, x + kChipWidth - 1, ChipTop(20), ChipBottom(1)), inkOf(labelColumn, 20, label));
}
TouchZone shadowed(const TouchZone& f) { return rect(f.x1, f.x2 + 1, f.y1, f.y2 + 1); }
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
            const TouchZone area = pixelsOf(c.cells);
            EXPECT_TRUE(holds(area, c.pixels))
                << c.name << " is drawn at " << text(c.pixels) << ", its area answers " << text(area);
        }
}

TEST(BlackjackLayout, EveryAreaLiesOnItsControlAndNoOther) {
    for (const auto& screen : screens())
        for (const Control& c : screen) {
            SCOPED_TRACE(c.name);
            const TouchZone area = pixelsOf(c.cells);
            EXPECT_TRUE(c.pixels.contains((area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2))
                << "the middle of " << text(area) << " is off " << text(c.pixels);
            for (const Control& other : screen) {
                if (&other == &c) continue;
                EXPECT_FALSE(area.overlaps(other.pixels)) << "the area reaches onto " << other.name;
            }
            // A button is as wide as its area; HIT's area reaches into the
            // money box, and its frame starts where the hand's buttons are
            // cleared from, right of the box.
            if (c.button) {
                EXPECT_EQ(c.pixels.x1, std::max(area.x1, kPromptArea.x1)) << text(area);
                EXPECT_EQ(c.pixels.x2, area.x2) << text(area);
            }
        }
}

TEST(BlackjackLayout, NoTwoAreasOfAScreenOverlap) {
    for (const auto& screen : screens())
        for (size_t i = 0; i < screen.size(); ++i)
            for (size_t j = i + 1; j < screen.size(); ++j)
                EXPECT_FALSE(screen[i].cells.overlaps(screen[j].cells)) << screen[i].name << " and " << screen[j].name;
}

TEST(BlackjackLayout, TheHandsButtonsGoWithTheAreaClearedAfterIt) {
    EXPECT_GT(kPromptArea.x1, kMoneyBox.x2);
    for (const Button* b : {&kHit, &kStand, &kDouble, &kWager, &kQuit})
        EXPECT_TRUE(holds(kPromptArea, shadowed(b->frame))) << b->label;
}

TEST(BlackjackLayout, LabelsSitInsideTheirFrames) {
    // Clear of the frame's lines: inside the rectangle within them.
    const auto inside = [](const TouchZone& ink, const TouchZone& f) {
        return holds(rect(f.x1 + 1, f.x2 - 1, f.y1 + 1, f.y2 - 1), ink);
    };
    for (const Button* b : {&kHit, &kStand, &kDouble, &kWager, &kQuit})
        EXPECT_TRUE(inside(inkOf(b->labelColumn, b->labelRow, b->label), b->frame)) << b->label;
    EXPECT_TRUE(inside(inkOf(kDealColumn, kDealRow, "DEAL"), kDealFrame));
}

}  // namespace
}  // namespace vt::vtshow::blackjack
