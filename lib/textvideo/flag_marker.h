// The marker the kit's installers write in front of "Invalid ... flag.": a
// short arrow at the cursor, blinking in the colours already there, so the
// eye finds the refused command line at once.
#pragma once

#include "platform/machine/guest.h"

namespace vt {

// Writes the marker through the video BIOS at the cursor of the active page,
// one character at a time, leaving the cursor behind it.
void writeFlagMarker(Guest& m);

}  // namespace vt
