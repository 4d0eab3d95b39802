// The showcase artwork's small shared pieces: housings, captions and a
// painter for shapes given as unions of rectangles.
#pragma once

#include <span>
#include <string_view>

#include "demo/framework/zone_windows.h"
#include "tools/artwork/sections/showcase/busybox_art.h"
#include "tools/artwork/zone_rects.h"

namespace vt::artwork::busybox {

inline Rect inset(const Rect& r, int n) { return {r.left + n, r.top + n, r.right - n, r.bottom - n}; }
inline Rect rectAt(At at, int width, int height) { return {at.x, at.y, at.x + width - 1, at.y + height - 1}; }

// A control's housing: a slate plate, lit from the top left, outlined.
void housing(Canvas& c, const Rect& r);
// A recess in a housing (a display window, a slot), lit from below.
void recess(Canvas& c, const Rect& r, int face);
// A caption in the 8x8 font centred on x, its top at y.
void caption(Canvas& c, int x, int y, std::string_view text, int colour = kLightCyan);
// The same in the small stroked font at mult/div, bold.
void smallCaption(Canvas& c, int x, int y, std::string_view text, int mult, int div, int colour = kLightCyan);

// A shape made of rectangles (inclusive), clipped to `clip`: its face,
// a light edge along its top and left, a dark edge along its bottom and
// right, and a black outline.
struct ShapeLook {
    int face, light, dark, outline;
    int edge = 2;  // pixels of the light and dark edges
};
void paintShape(Canvas& c, std::span<const Rect> rects, const Rect& clip, const ShapeLook& look);

}  // namespace vt::artwork::busybox
