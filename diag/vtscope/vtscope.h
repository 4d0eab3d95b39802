// VTSCOPE: the service diagnostic for the Orvata acoustic-wave controllers,
// on a serial line or the PC bus. It gathers the controller's self-test
// results, gain levels, counters and received waves, shows them and saves
// them in a .ACQ file.
#pragma once

#include "platform/dos/program.h"

namespace vt {

// Adds VTSCOPE to the programs DOS can run.
void registerVtscope(ProgramRegistry& registry);

}  // namespace vt
