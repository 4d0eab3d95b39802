// A touch zone as every layout table of VTSHOW writes it: the menu's, each
// section's, and the artwork generator and its layout checks read the same
// rows. The rectangle is inclusive and in the order of the driver's zone
// record (its x range, then its y range); the kind and the value are what
// VTSHOW keeps in the record's application bytes 10 and 11. A table of
// places that answer no driver search (a bridge of the maze, a map's item)
// uses the same type, its kind and value left 0 where nothing reads them.
//
//   constexpr TouchZone kQuit{553, 639, 428, 479, kQuitKind, 7};
//   if (kQuit.contains(x, y)) ...
#pragma once

#include <cstdint>

namespace vt::vtshow {

struct TouchZone {
    int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    uint8_t kind = 0, value = 0;

    constexpr int width() const { return x2 - x1 + 1; }
    constexpr int height() const { return y2 - y1 + 1; }
    constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    // The rectangle left-right, top-bottom (inclusive) wholly inside the
    // zone, or meeting it in at least one pixel.
    constexpr bool holds(int left, int top, int right, int bottom) const {
        return left >= x1 && right <= x2 && top >= y1 && bottom <= y2;
    }
    constexpr bool meets(int left, int top, int right, int bottom) const {
        return left <= x2 && x1 <= right && top <= y2 && y1 <= bottom;
    }
    constexpr bool overlaps(const TouchZone& o) const { return meets(o.x1, o.y1, o.x2, o.y2); }
};

}  // namespace vt::vtshow
