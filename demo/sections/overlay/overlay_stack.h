// The overlay windows' screen bookkeeping: ten 21 x 12 windows stacked on
// the text screen, and which cells a change repaints. Only cells that a
// change uncovers are repainted, from the window behind or the shaded
// background, and nothing is ever written over a window in front: a
// coverage map of the screen marks the cells that must be left alone.
//
// Everything here is plain arithmetic on the stack as the section's driver
// records describe it; the section turns each repaint into a cell write.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vt::vtshow::overlay {

inline constexpr int kWindows = 10;
inline constexpr int kWidth = 21, kHeight = 12;
inline constexpr int kScreenColumns = 80, kScreenRows = 25;
inline constexpr int kFirstRow = 3;  // rows 1-2 are the menu bar's

// A window's top-left cell, 1-based screen column and row.
struct Origin {
    int column = 1, row = 1;
    bool operator==(const Origin&) const = default;
};

// Where window n opens the first time in a visit.
constexpr Origin OpeningOrigin(int n) { return {6 * n + 3, (3 * n) % 10 + 4}; }
// A wanted origin kept on the screen and off the menu bar: columns 1-60,
// rows 3-14.
Origin ClampOrigin(int column, int row);

struct Window {
    int number = 0;
    bool shown = false;
    Origin origin;
};
// The overlays front to back, as the driver searches them.
using Stack = std::vector<Window>;

// One cell to repaint: from cell (imageRow, imageColumn) of the overlay
// picture when `source` is a window number, else the background.
inline constexpr int kBackground = -1;
struct Repaint {
    int column = 0, row = 0;
    int source = kBackground;
    int imageRow = 0, imageColumn = 0;
    bool operator==(const Repaint&) const = default;
};
using PaintCell = std::function<void(const Repaint&)>;

class CoverageMap {
public:
    void clear() { cells_.fill(0); }
    bool marked(int column, int row) const;
    void mark(int column, int row);
    void markWindow(Origin origin);

    // Marks the shown windows in front of window n.
    void MarkFrontWindows(const Stack& stack, int n);
    // Window n's picture wherever no window in front covers it.
    void DrawOverlay(const Stack& stack, int n, const PaintCell& paint);
    // Window n's rectangle repainted from the shown windows behind it, then
    // the background; cells already marked are left alone.
    void UncoverArea(const Stack& stack, int n, const PaintCell& paint);
    // Window n taken off the screen.
    void EraseOverlay(const Stack& stack, int n, const PaintCell& paint);
    // Window n to (column, row), clamped: the old area it leaves is
    // uncovered, then it is drawn at its new place. False when the clamped
    // origin is where it already stands (then nothing is painted).
    bool MoveOverlay(Stack& stack, int n, int column, int row, const PaintCell& paint);

private:
    std::array<uint8_t, kScreenColumns * kScreenRows> cells_{};
};

// The stack entry of window n (it must be there).
const Window& windowOf(const Stack& stack, int n);

}  // namespace vt::vtshow::overlay
