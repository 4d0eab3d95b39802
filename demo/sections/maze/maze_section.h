// The maze (menu value 11): on the 640x480, 16-colour screen the player
// walks a finger from the start at the top left along the paths to the goal
// at the bottom right. Footprints follow the finger with footsteps (hollow
// on the bridges), a clock runs from the first step out of the start
// corner, and a wall or a lift marks the spot until the finger comes back.
// The goal stops and blinks the clock, then a new maze run begins.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs walks until the quit corner (or a fresh touch on the goal corner
// during a walk) or the idle timeout; returns at once when graphics cannot
// be opened.
void MazeSection(Framework& fw);

}  // namespace vt::vtshow
