/*
 * Works out which screen cells to repaint when an overlay is drawn, erased or moved, given the
 * stack front to back. A coverage map marks cells that must be left alone: MarkFrontWindows first
 * marks the shown windows ahead of window n. DrawOverlay then paints n wherever unmarked.
 * UncoverArea refills n's rectangle from the shown windows behind it, then the background.
 * MoveOverlay also marks the new place before uncovering the old one.
 */
#include "demo/sections/overlay/overlay_stack.h"

#include <algorithm>
#include <cassert>

namespace vt::vtshow::overlay {

namespace {

// Window n must be in the stack, as the assert states.
size_t indexOf(const Stack& stack, int n) {
    auto it = std::find_if(stack.begin(), stack.end(), [n](const Window& w) { return w.number == n; });
    assert(it != stack.end());
    return size_t(it - stack.begin());
}

bool inside(Origin o, int column, int row) {
    return column >= o.column && column < o.column + kWidth && row >= o.row && row < o.row + kHeight;
}

// Calls f(column, row) for every on-screen cell of the window at `o`.
template <typename F>
void forEachCell(Origin o, F f) {
    // Clipped to the screen: a window at row 20 spans rows 20-31 but only rows 20-25 are visited.
    for (int row = std::max(o.row, 1); row < std::min(o.row + kHeight, kScreenRows + 1); ++row)
        for (int column = std::max(o.column, 1); column < std::min(o.column + kWidth, kScreenColumns + 1); ++column)
            f(column, row);
}

// Image coordinates are offsets from the origin: cell (10, 8) of a window at (9, 7) is image row
// 1, column 1.
Repaint fromWindow(const Window& w, int column, int row) {
    return {column, row, w.number, row - w.origin.row, column - w.origin.column};
}

}  // namespace

// Example: column 70 gives 70 + 21 > 81, so column 60; row 1 becomes 3; rows stop at 25 + 1 - 12 =
// 14.
Origin ClampOrigin(int column, int row) {
    Origin o{column, row};
    if (column < 1) o.column = 1;
    else if (column + kWidth > kScreenColumns + 1) o.column = kScreenColumns + 1 - kWidth;
    if (row < kFirstRow) o.row = kFirstRow;
    else if (row + kHeight > kScreenRows + 1) o.row = kScreenRows + 1 - kHeight;
    return o;
}

const Window& windowOf(const Stack& stack, int n) { return stack[indexOf(stack, n)]; }

bool CoverageMap::marked(int column, int row) const {
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return false;
    return cells_[size_t((row - 1) * kScreenColumns + column - 1)] != 0;
}

void CoverageMap::mark(int column, int row) {
    if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
    cells_[size_t((row - 1) * kScreenColumns + column - 1)] = 1;
}

void CoverageMap::markWindow(Origin origin) {
    forEachCell(origin, [this](int column, int row) { mark(column, row); });
}

void CoverageMap::MarkFrontWindows(const Stack& stack, int n) {
    clear();
    for (const Window& w : stack) {
        if (w.number == n) break;
        if (w.shown) markWindow(w.origin);
    }
}

void CoverageMap::DrawOverlay(const Stack& stack, int n, const PaintCell& paint) {
    MarkFrontWindows(stack, n);
    const Window& w = windowOf(stack, n);
    forEachCell(w.origin, [&](int column, int row) {
        if (!marked(column, row)) paint(fromWindow(w, column, row));
    });
}

void CoverageMap::UncoverArea(const Stack& stack, int n, const PaintCell& paint) {
    const size_t at = indexOf(stack, n);
    const Origin area = stack[at].origin;
    // Windows behind follow n in stack order, so the nearest one claims each cell first; marking
    // it stops farther windows overwriting it.
    for (size_t i = at + 1; i < stack.size(); ++i) {
        const Window& behind = stack[i];
        if (!behind.shown) continue;
        forEachCell(area, [&](int column, int row) {
            if (inside(behind.origin, column, row) && !marked(column, row)) {
                mark(column, row);
                paint(fromWindow(behind, column, row));
            }
        });
    }
    forEachCell(area, [&](int column, int row) {
        if (!marked(column, row)) paint({column, row, kBackground, 0, 0});
    });
}

void CoverageMap::EraseOverlay(const Stack& stack, int n, const PaintCell& paint) {
    MarkFrontWindows(stack, n);
    UncoverArea(stack, n, paint);
}

bool CoverageMap::MoveOverlay(Stack& stack, int n, int column, int row, const PaintCell& paint) {
    Window& w = stack[indexOf(stack, n)];
    const Origin to = ClampOrigin(column, row);
    // A clamped origin equal to the current one returns before the map is touched.
    if (to == w.origin) return false;
    MarkFrontWindows(stack, n);
    // Keeps UncoverArea off cells the window is about to cover at its new place.
    markWindow(to);
    UncoverArea(stack, n, paint);
    // Set only after uncovering, since UncoverArea reads the old origin from the stack.
    w.origin = to;
    DrawOverlay(stack, n, paint);
    return true;
}

}  // namespace vt::vtshow::overlay
