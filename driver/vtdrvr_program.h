// VTDRVR.EXE: the installer that leaves the resident touch driver behind.
#pragma once

#include "platform/dos/program.h"

namespace vt {

// Adds VTDRVR to the programs DOS can run.
void registerVtdrvr(ProgramRegistry& registry);

}  // namespace vt
