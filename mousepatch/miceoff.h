// MICEOFF: makes NOMOUSE.COM, a copy of the DOS mouse driver MOUSE.COM in
// the current directory that loads without a mouse connected.
#pragma once

#include "platform/dos/program.h"

namespace vt {

// Adds MICEOFF to the programs DOS can run.
void registerMiceoff(ProgramRegistry& registry);

}  // namespace vt
