// A stroked font of the graphics library: per printable ASCII character
// (32-127) its left and right edge and its strokes, in font units with y
// growing downward. Generated at build time from the Hershey fonts.
#pragma once

#include <cstdint>

namespace vt::graphics {

struct StrokeGlyph {
    int8_t left, right;
    uint16_t first, count;  // its points in StrokeFont::points, as (x, y) pairs
};

struct StrokeFont {
    static constexpr int8_t kPenUp = -128;  // a point with this x ends a stroke
    int8_t top, baseline;                   // of the capitals
    const StrokeGlyph* glyphs;              // 96, for characters 32-127
    const int8_t* points;
};

extern const StrokeFont kSmallStrokeFont;   // Hershey simplex (futural)
extern const StrokeFont kGothicStrokeFont;  // Hershey gothic English (gothiceng)

}  // namespace vt::graphics
