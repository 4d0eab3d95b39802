// [touch]: the simulated controllers' sensor and faults; [cards]: the touch
// controller cards on the bus. Both are read when the PC is built
// (parseSimOptions, parseCardSection); here every line is checked as the
// profile is read, so a bad one is named with its line.
#pragma once

#include "platform/machine/settings.h"

namespace vt {

const SettingsSection& touchSettings();
const SettingsSection& cardSettings();

}  // namespace vt
