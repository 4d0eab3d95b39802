// The piano (menu value 8): a keyboard of 26 keys on the 640x480,
// 16-colour screen. A touched key plays and shows itself pressed; sliding
// plays each new key the finger reaches. With the Sound Blaster's FM chip
// the notes sound on four voices in turn with the "PIANO" instrument, as
// loud as the touch is firm where the controller measures pressure; without
// it the speaker plays each key's own pitch.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs until "Quit" or the idle timeout; returns at once when graphics
// cannot be opened.
void PianoSection(Framework& fw);

}  // namespace vt::vtshow
