// The pixels of a straight line, Bresenham's way: one a step along the
// longer axis (x when the two are equal), the shorter one stepping when
// the error, started at half the longer extent, runs out. The library's
// lines and the programs that lay pixels of their own (finger paint) walk
// a line the same way.
#pragma once

#include <cstdlib>

namespace vt::graphics {

// Calls visit(i, x, y) for the line's pixels from (x1, y1), i counting
// from 0, up to (x2, y2) included or, with `withEnd` false, left out (then
// nothing when the two are the same point). Returns whether x is the
// longer axis.
template <class Visit>
bool walkLine(int x1, int y1, int x2, int y2, bool withEnd, Visit visit) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    int err = major / 2;
    int x = x1, y = y1;
    for (int i = 0; i < major + (withEnd ? 1 : 0); ++i) {
        visit(i, x, y);
        err -= minor;
        if (err < 0) {
            err += major;
            if (xMajor) y += sy;
            else x += sx;
        }
        if (xMajor) x += sx;
        else y += sy;
    }
    return xMajor;
}

}  // namespace vt::graphics
