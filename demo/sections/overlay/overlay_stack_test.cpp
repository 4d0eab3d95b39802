// The overlay windows' bookkeeping: where windows open and how far they may
// go, and which cells a move, a hide or a raise repaints, and from where.
#include "demo/sections/overlay/overlay_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace vt::vtshow::overlay {
namespace {

// Columns clamp to 1..60 and rows to 3..14, each axis on its own: (45, 1) only lifts its row to 3,
// and (-1, 20) moves both axes to (1, 14).
TEST(OverlayStack, OriginsAreClampedToTheScreenBelowTheBar) {
    struct Case {
        int column, row;
        Origin expected;
    };
    for (const Case& c : {Case{30, 10, {30, 10}}, Case{1, 3, {1, 3}}, Case{60, 14, {60, 14}},
                          Case{0, 2, {1, 3}}, Case{-7, -4, {1, 3}}, Case{61, 15, {60, 14}},
                          Case{200, 30, {60, 14}}, Case{45, 1, {45, 3}}, Case{-1, 20, {1, 14}}}) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        EXPECT_EQ(ClampOrigin(c.column, c.row), c.expected);
    }
}

// The column steps by 6 from 3. The row steps by 3 and wraps within 4..13, for example 13 + 3 goes
// to 6.
TEST(OverlayStack, WindowsOpenOnTheirDiagonal) {
    const std::pair<int, int> places[kWindows] = {{3, 4},   {9, 7},   {15, 10}, {21, 13}, {27, 6},
                                                  {33, 9},  {39, 12}, {45, 5},  {51, 8},  {57, 11}};
    for (int n = 0; n < kWindows; ++n) {
        EXPECT_EQ(OpeningOrigin(n), (Origin{places[n].first, places[n].second})) << n;
        // Clamping an opening place leaves it unchanged, so no window opens partly off the screen.
        EXPECT_EQ(ClampOrigin(places[n].first, places[n].second), OpeningOrigin(n)) << "already on the screen";
    }
}

// What the screen must show for a stack: each cell from the front-most
// shown window over it, else the background.
Repaint visible(const Stack& stack, int column, int row) {
    // Walks the stack front to back, so the first shown window containing the cell wins. The last
    // two values are the cell's row and column inside that window.
    for (const Window& w : stack)
        if (w.shown && column >= w.origin.column && column < w.origin.column + kWidth && row >= w.origin.row &&
            row < w.origin.row + kHeight)
            return {column, row, w.number, row - w.origin.row, column - w.origin.column};
    return {column, row, kBackground, 0, 0};
}

using Screen = std::map<std::pair<int, int>, Repaint>;
// Keyed by (column, row) and 1-based, covering every cell of the screen.
Screen render(const Stack& stack) {
    Screen s;
    for (int row = 1; row <= kScreenRows; ++row)
        for (int column = 1; column <= kScreenColumns; ++column) s[{column, row}] = visible(stack, column, row);
    return s;
}

enum class Op { Move, Hide, Raise };
// A cell the case names, and what must be painted there: a window's number,
// the background, or nothing at all.
constexpr int kUntouched = -2;
// source is a window's number, kBackground, or kUntouched, which means the operation must not
// paint the cell at all.
struct Probe {
    int column, row, source;
};

struct Case {
    const char* name;
    Stack stack;  // before, front to back
    Op op;
    int n;
    Origin to;  // Move: the wanted origin
    std::vector<Probe> probes;
    // The exact number of paint calls. A whole window is 252 cells (21 x 12, from the 16 * 9
    // overlap of windows at (10, 5) and (15, 8)).
    size_t repaints;
};

// Runs the operation on a screen that shows the stack correctly: every cell
// painted must be what the new stack shows there (so nothing lands on a
// window in front, not even for a moment), the screen afterwards is the new
// stack's, and the probes hold.
TEST(OverlayStack, ChangesRepaintOnlyWhatTheyUncover) {
    // Example: moving window 3 from (15, 8) to (20, 8) under window 2 leaves 5 x 3 uncovered cells
    // below it, 15 in all. It also paints 252 minus the 11 x 9 cells window 2 covers. A drag from
    // row 5 clamped to row 3 uncovers 2 rows of 21.
    const std::vector<Case> cases = {
        {"hiding the front window shows the one behind and the background",
         {{4, true, {27, 6}}, {1, true, {21, 8}}}, Op::Hide, 4, {},
         {{27, 8, 1}, {41, 17, 1}, {47, 6, kBackground}, {30, 7, kBackground}, {26, 8, kUntouched}}, 252},
        {"hiding a back window leaves the window in front alone",
         {{2, true, {10, 5}}, {3, true, {15, 8}}}, Op::Hide, 3, {},
         {{15, 8, kUntouched}, {30, 16, kUntouched}, {35, 19, kBackground}, {31, 8, kBackground}}, 252 - 16 * 9},
        {"a hidden window behind is not shown through",
         {{4, true, {27, 6}}, {1, false, {21, 8}}}, Op::Hide, 4, {}, {{27, 8, kBackground}}, 252},
        {"a small move repaints the strip it leaves and the window",
         {{0, true, {3, 4}}}, Op::Move, 0, {5, 4},
         {{3, 4, kBackground}, {4, 15, kBackground}, {5, 4, 0}, {25, 15, 0}, {26, 4, kUntouched}}, 252 + 24},
        {"a window moved under one in front stays under it",
         {{2, true, {10, 5}}, {3, true, {15, 8}}}, Op::Move, 3, {20, 8},
         {{20, 10, kUntouched}, {15, 18, kBackground}, {35, 19, 3}, {31, 8, 3}}, 15 + (252 - 11 * 9)},
        {"a move off a window behind shows it again",
         {{5, true, {33, 9}}, {6, true, {39, 12}}}, Op::Move, 5, {1, 3},
         {{39, 12, 6}, {53, 20, 6}, {33, 9, kBackground}, {38, 20, kBackground}, {1, 3, 5}, {60, 23, kUntouched}},
         252 + 252},
        {"a drag to the top stops at row 3",
         {{7, true, {45, 5}}}, Op::Move, 7, {45, -3},
         {{45, 3, 7}, {45, 16, kBackground}, {45, 15, kBackground}}, 252 + 2 * 21},
        {"TOP redraws the raised window whole over the one that covered it",
         {{1, true, {9, 7}}, {2, true, {15, 10}}}, Op::Raise, 2, {},
         {{15, 10, 2}, {29, 16, 2}, {35, 21, 2}, {9, 7, kUntouched}}, 252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MoveOverlay changes the origin in this copy, which is checked after the move.
        Stack stack = c.stack;
        Screen screen = render(stack);
        Stack expectedStack = stack;
        for (Window& w : expectedStack) {
            if (w.number != c.n) continue;
            if (c.op == Op::Hide) w.shown = false;
            if (c.op == Op::Move) w.origin = ClampOrigin(c.to.column, c.to.row);
        }
        if (c.op == Op::Raise) {
            auto it = std::find_if(expectedStack.begin(), expectedStack.end(),
                                   [&](const Window& w) { return w.number == c.n; });
            // Moves the raised window to the front and keeps the others in their order, so {1, 2}
            // raising 2 gives {2, 1}. The case's window must be in the stack.
            std::rotate(expectedStack.begin(), it, it + 1);
        }
        const Screen expected = render(expectedStack);

        std::map<std::pair<int, int>, Repaint> painted;
        size_t count = 0;
        // Every paint must already equal the final screen, so a cell briefly painted wrong fails
        // even if a later paint corrects it.
        auto paint = [&](const Repaint& r) {
            ++count;
            EXPECT_EQ(r, expected.at({r.column, r.row})) << "cell " << r.column << "," << r.row;
            painted[{r.column, r.row}] = r;
            screen[{r.column, r.row}] = r;
        };
        CoverageMap coverage;
        switch (c.op) {
            case Op::Hide:
                // Erase gets the stack as it was, with the window still shown.
                coverage.EraseOverlay(stack, c.n, paint);
                break;
            case Op::Move:
                EXPECT_TRUE(coverage.MoveOverlay(stack, c.n, c.to.column, c.to.row, paint));
                EXPECT_EQ(windowOf(stack, c.n).origin, windowOf(expectedStack, c.n).origin);
                break;
            case Op::Raise:
                // Raise gets the stack with the window already at the front.
                coverage.DrawOverlay(expectedStack, c.n, paint);
                break;
        }
        // Cells never painted kept render(stack), so this checks that every cell that needed to
        // change was painted.
        EXPECT_TRUE(screen == expected) << "the screen after the change";
        EXPECT_EQ(count, c.repaints);
        // The map holds one entry per cell, so a cell painted twice makes its size smaller than
        // the count.
        EXPECT_EQ(painted.size(), count) << "no cell painted twice";
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(std::to_string(p.column) + "," + std::to_string(p.row));
            auto it = painted.find({p.column, p.row});
            if (p.source == kUntouched) {
                EXPECT_EQ(it, painted.end());
            } else {
                // ASSERT returns from the whole test, so the cases after this one are skipped.
                ASSERT_NE(it, painted.end());
                EXPECT_EQ(it->second.source, p.source);
            }
        }
    }
}

TEST(OverlayStack, AMoveToWhereTheWindowStandsPaintsNothing) {
    // (75, 20) clamps to (60, 14), where the window already stands, so both requests are no move:
    // false and no paints.
    for (Origin wanted : {Origin{60, 14}, Origin{75, 20}}) {
        Stack stack = {{9, true, {60, 14}}};
        CoverageMap coverage;
        int painted = 0;
        EXPECT_FALSE(coverage.MoveOverlay(stack, 9, wanted.column, wanted.row, [&](const Repaint&) { ++painted; }));
        EXPECT_EQ(painted, 0);
    }
}

TEST(OverlayStack, OnlyShownWindowsInFrontAreMarked) {
    const Stack stack = {{0, true, {3, 4}}, {1, false, {40, 4}}, {2, true, {50, 12}}, {3, true, {1, 3}}};
    CoverageMap coverage;
    // Marks the shown windows in front of window 2. Window 0 at (3, 4) spans columns 3..23 and
    // rows 4..15, so (23, 15) is marked and (24, 15) is not.
    coverage.MarkFrontWindows(stack, 2);
    EXPECT_TRUE(coverage.marked(3, 4));
    EXPECT_TRUE(coverage.marked(23, 15));
    EXPECT_FALSE(coverage.marked(24, 15));
    EXPECT_FALSE(coverage.marked(45, 8)) << "window 1 is hidden";
    EXPECT_FALSE(coverage.marked(55, 13)) << "window 2 itself";
    EXPECT_FALSE(coverage.marked(1, 3)) << "window 3 is behind";
}

}  // namespace
}  // namespace vt::vtshow::overlay
