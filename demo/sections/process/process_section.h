// The process-control simulation (menu value 1): a pasteurization and
// bottling line on the 320x200 256-colour screen. Holding the fill button
// fills the product tank, the burner heats it, the relief valve sets the
// pressure, and the bottling machine fills bottles on a conveyor at a speed
// and pace set by touch; holding START or STOP for five seconds, with a
// countdown, starts or stops the machine and its FM hum. An alarm line
// rotates through the alarms that stand.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs the section until QUIT or the idle timeout.
void ProcessSection(Framework& fw);

}  // namespace vt::vtshow
