// The overlay-windows section (menu value 15): ten movable windows stacked
// over a shaded text screen under a menu bar. The driver does the hit
// testing: the section hands it a window list of the closed template, the
// ten windows as bounded windows front to back, and the bar, so a touch
// always lands in the front-most window under the finger. Windows are
// dragged by their MOVE button, side strips and bottom edge, raised with
// TOP and put away with HIDE; their three options play sounds on lift.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs until QUIT is pressed or the idle prompt goes unanswered.
void OverlaySection(Framework& fw);

}  // namespace vt::vtshow
