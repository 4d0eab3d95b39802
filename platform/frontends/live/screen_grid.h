// The points a scenario script names on the screen: the pixels of a
// graphics mode (from 0, at the mode's native resolution) or the cells of a
// text mode (from 1), each touched at its centre. The script runner turns
// them into glass positions; a recording front end puts the finger on the
// nearest one, so that replaying its script touches the glass where the
// person did.
#pragma once

#include <string>
#include <utility>

#include "platform/pc/session.h"

namespace vt {

struct ScreenGrid {
    bool cells = true;    // text cells counted from 1, else pixels counted from 0
    int columns = 80, rows = 25;

    // The glass position (0..1) of the centre of point (x, y).
    std::pair<double, double> glassAt(long x, long y) const;
    // The point whose centre is nearest to glass position (gx, gy).
    std::pair<long, long> pointAt(double gx, double gy) const;
};

// The grid of what the session shows now (between slices).
ScreenGrid screenGridOf(const Session& session);

// What a front end's title names: "80x25 text", "640x480 graphics".
std::string modeName(const VideoFrame& frame, const TextSnapshot& screen);

}  // namespace vt
