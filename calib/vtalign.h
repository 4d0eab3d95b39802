// VTALIGN: the calibration utility. For each video mode chosen from its
// catalogue it shows targets, collects touches through the driver, derives
// the driver's calibration range, programs the driver, keeps the ranges in
// the calibration file and writes the last one into the driver's line of
// the boot batch file.
#pragma once

#include "platform/dos/program.h"

namespace vt {

// Adds VTALIGN to the programs DOS can run.
void registerVtalign(ProgramRegistry& registry);

}  // namespace vt
