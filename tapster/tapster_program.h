// TAPSTER.EXE: the installer that leaves the resident touch-to-keystroke
// utility behind.
#pragma once

#include "platform/dos/program.h"

namespace vt {

// Adds TAPSTER to the programs DOS can run.
void registerTapster(ProgramRegistry& registry);

}  // namespace vt
