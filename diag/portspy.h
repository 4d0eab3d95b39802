// PORTSPY: shows every byte received on a COM port, in hexadecimal or as
// characters, while the user steps through the baud rates.
#pragma once

#include "platform/dos/program.h"

namespace vt {

// Adds PORTSPY to the programs DOS can run.
void registerPortspy(ProgramRegistry& registry);

}  // namespace vt
