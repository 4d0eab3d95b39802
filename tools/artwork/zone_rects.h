// The menu's and the sections' zones (TouchZone, the driver's order: x
// range, then y range) as the artwork draws and checks them: as the
// canvas's rectangle, whether a drawn rectangle lies inside or on one, and
// how a problem names a place ("x1-x2, y1-y2").
#pragma once

#include <string>

#include "demo/framework/menu_layout.h"
#include "demo/framework/touch_zone.h"

namespace vt::artwork {

using vtshow::TouchZone;
using vtshow::menu::Rect;

constexpr Rect rectOf(const TouchZone& z) { return {z.x1, z.y1, z.x2, z.y2}; }
constexpr bool holds(const TouchZone& z, const Rect& r) { return z.holds(r.left, r.top, r.right, r.bottom); }
constexpr bool meets(const TouchZone& z, const Rect& r) { return z.meets(r.left, r.top, r.right, r.bottom); }

inline std::string where(int x1, int x2, int y1, int y2) {
    return std::to_string(x1) + "-" + std::to_string(x2) + ", " + std::to_string(y1) + "-" + std::to_string(y2);
}
inline std::string where(const TouchZone& z) { return where(z.x1, z.x2, z.y1, z.y2); }
inline std::string where(const Rect& r) { return where(r.left, r.right, r.top, r.bottom); }

}  // namespace vt::artwork
