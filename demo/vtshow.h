// VTSHOW, the touch demonstration: start-up, the main menu and its
// sections, shut-down.
#pragma once

#include "platform/dos/program.h"

namespace vt {

// Adds VTSHOW to the programs DOS can run.
void registerVtshow(ProgramRegistry& registry);

}  // namespace vt
