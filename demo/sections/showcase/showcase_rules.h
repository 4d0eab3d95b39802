// The touch-zone showcase's rules, apart from the screen: how a finger
// turns a dial and where its needle goes, what the keypad does to the
// number and how the display shows it, the radio buttons, where the
// slider, the positioner and a dragged block go for a touch, the level's
// steps, and how the directory list scrolls.
#pragma once

#include <array>
#include <cstdint>

#include "demo/sections/showcase/showcase_layout.h"

namespace vt::vtshow::showcase {

// ---- Dials -----------------------------------------------------------------

// The direction of (dx, dy) from a dial's centre in screen coordinates
// (y down), in radians clockwise from straight up, 0 to 2 pi.
double TouchAngle(int dx, int dy);
// A touch this close to a dial's centre turns nothing.
bool InDeadCentre(int dx, int dy);
// The dial's angle after the finger went round its centre from `from` to
// `to`. A needle drawn at a larger angle stands further anticlockwise, so
// the angle goes down as the finger goes clockwise and the needle follows
// the finger. The angle stays within 0-2 pi, and a limited dial within its
// limits.
double TurnDial(const Dial& dial, double angle, double from, double to);
struct Line {
    int x1, y1, x2, y2;
};
// The needle of `dial` at `angle` (every coordinate truncated).
Line Needle(const Dial& dial, double angle);

// ---- Keypad and number display ----------------------------------------------

// The number after `key` (0-9 a digit, kBackspaceKey): the first key of a
// keypad visit replaces the number, backspace drops the last digit, and
// later digits are appended while the number stays within six digits.
uint32_t KeypadEntry(uint32_t number, int key, bool firstKey);

// ---- Radio buttons ----------------------------------------------------------

// The choice after button `b` (0-4) is touched while `choice` (-1 none) is
// lit: the button, or none when it was the lit one.
int RadioAfterTouch(int choice, int b);

// ---- Slider and level ---------------------------------------------------------

// The knob's top for a touch at height y.
int KnobTopFor(int y);
// The level the knob at `knobTop` sets.
int LevelTarget(int knobTop);
// One step of the level towards its target.
int LevelStep(int level, int target);

// ---- Positioner ---------------------------------------------------------------

// The marker's top-left corner for a touch at (x, y) on the pad.
At PadMarker(int x, int y);
// The marker one pixel further by an arrow (kLeftArrow..kDownArrow), never
// past the pad's edges.
At ArrowStep(At marker, int arrow);

// ---- Drag and drop -------------------------------------------------------------

// Where a dragged block's grip goes for a touch at (x, y).
At DragPoint(int x, int y);
// The target of a zone value 10-21; null for any other.
const Target* TargetOf(int value);

// ---- Directory list ----------------------------------------------------------

// The view for a touch at height y on the scroll bar: the bar's length runs
// through the first entries, and its bottom end through the rows of the
// last page.
ListView ScrollBarView(int y);
// Scrolling by a finger beside the list: up above it, down below it, by
// pressure (harder is faster) or by distance (further is faster); nothing
// while the finger is level with the list.
struct EdgeScroll {
    int direction = 0;  // -1 up, +1 down, 0 none
    int ticks = 0;      // ticks between steps
};
EdgeScroll EdgeScrollFor(int y, bool pressureMeasured, int z);
// The first entry after one step in `direction`, kept on the list.
int ScrollFirst(int first, int direction);

// ---- Timed button ---------------------------------------------------------------

// The countdown image while `count` (100 down to 1) steps are left.
int CountdownImage(int count);

}  // namespace vt::vtshow::showcase
