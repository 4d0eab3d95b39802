// One reading of the touch as the framework hands it to a section: what
// GetPoint answered, where the point stands in its touch, and whether a key
// was waiting. The framework follows the touch across every reading (its
// own, a zone list's poll): the first point since a section began, since
// the untouch report or since EndTouch starts a touch, the points after it
// continue it, the untouch report lifts it. Without untouch reports (a
// mode without them) a touch never lifts.
//
//   ZoneTouch t;
//   if (windows.Poll(t) && t.phase == TouchPhase::New) ...  // a touch begins on t.kind, t.value
//   if (t.keyTaken) ...                                     // a key came meanwhile
#pragma once

#include <cstdint>

namespace vt::vtshow {

enum class TouchPhase : uint8_t {
    None,       // no point
    New,        // the first point of a touch
    Continues,  // a later point of the same touch
    Lifted,     // the untouch report
};

struct TouchReading {
    // GetPoint's words as the driver hands them, also without a point: X
    // and Y (in zone mode the window's and the zone's index) and the
    // untouch flag.
    int16_t x = 0, y = 0;
    bool untouch = false;
    TouchPhase phase = TouchPhase::None;
    // No touch was under way before the point: a new one, or an untouch
    // report whose touch was never read.
    bool afterLift = false;
    // Every reading takes a waiting key, so that keys typed in a section do
    // not reach the menu after it; this says one was taken.
    bool keyTaken = false;

    bool point() const { return phase != TouchPhase::None; }
};

}  // namespace vt::vtshow
