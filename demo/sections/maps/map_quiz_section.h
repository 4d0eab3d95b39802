// The map quiz (menu value 9): on the 320x200, 256-colour screen the player
// chooses the United States or Europe, then touches ten named states or
// countries; a marker follows the finger and lifting answers. A score screen
// ends the game.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs the section until the score screen, the quit zone or the idle
// timeout. When graphics cannot be opened the whole program ends, after its
// normal shut-down, with exit code 1.
void MapQuizSection(Framework& fw);

}  // namespace vt::vtshow
