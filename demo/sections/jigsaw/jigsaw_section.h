// The jigsaw puzzle (menu value 12): sixteen pieces of a built-in picture
// lie around an empty board on the CGA four-colour screen. The section
// first slides piece 1 home by itself, then the player drags the others
// with a finger; a piece brought within six pixels of its home snaps
// there. When all are home, or the player touches the quit corner and the
// program completes the puzzle, a finish image flashes and the menu comes
// back.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

void JigsawSection(Framework& fw);

}  // namespace vt::vtshow
