// The touch-zone showcase (menu value 4): one 640x480 screen crowded with
// touch controls that show what the driver's window list can do. Shapes of
// any outline light under the finger; blocks are dragged onto matching
// targets; two pull-down menus and a submenu follow the finger; toggle,
// momentary and radio buttons; a pop-up keypad feeds a six-digit display; a
// slider drives a level; a positioner pad with repeating arrows; three
// dials; a pop-up choice, a button that must be held for a second and a
// pressure meter; a scrolling directory. The driver finds the zones: the
// section hands it six windows (five pop-ups, shown only while up, and the
// main screen).
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs until QUIT is touched or the idle prompt goes unanswered; returns
// at once, touch stopped, when graphics cannot be opened.
void ShowcaseSection(Framework& fw);

}  // namespace vt::vtshow
