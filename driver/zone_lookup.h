// Zone lookup of VTDRVR: finds which touch zone of the application's window
// list contains a translated point, and leaves the point in the window the
// search stopped at.
#pragma once

#include <cstdint>

#include "platform/machine/memory.h"

namespace vt::vtdrvr {

// The answer of a lookup: `GetPoint` hands windowIndex out in BX, zoneIndex
// in CX, and the window as SI = segment, DI = offset.
struct ZoneHit {
    int16_t windowIndex = -1;  // position of `window` in the list, disabled windows counted
    int16_t zoneIndex = -1;    // -1 when no enabled zone contains the point
    FarPtr window;             // the window the search stopped at
};

// Searches the list front to back, so earlier windows cover later ones.
// A bounded window (bit 7 of byte 03h) takes its zones relative to its origin
// and captures every point inside its width and height, found or not; an
// unbounded window uses absolute coordinates and passes unmatched points on.
// Disabled windows and zones are skipped. The point (x, y, z and the untouch
// flag) is written at 20h..26h of the window the search stopped at, which is
// the last one visited when nothing matched.
//
// `firstWindow` is the registered window list and is never 0:0. The records
// are trusted as supplied, except that the search visits at most 32768
// windows (all a 16-bit window index can count), so a list whose next
// pointers loop back ends instead of hanging the machine.
ZoneHit lookupZone(Memory& mem, FarPtr firstWindow, int16_t x, int16_t y, int16_t z,
                   uint16_t untouch);

}  // namespace vt::vtdrvr
