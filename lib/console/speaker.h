// The PC speaker as programs sound it: timer channel 2 as a square wave at
// the tone's frequency, switched to the speaker by the gate and data bits of
// port 61h. The console's Sound/NoSound and VTSHOW's tones share it.
#pragma once

#include "platform/machine/guest.h"

namespace vt {

// Sounds `hz` until speakerOff; a tone already sounding changes pitch.
// Frequencies below 19 Hz sound at 19 Hz (the divisor must fit in 16 bits).
void speakerOn(Guest& g, unsigned hz);
void speakerOff(Guest& g);

}  // namespace vt
