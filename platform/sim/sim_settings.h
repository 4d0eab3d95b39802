// [touch]: the simulated controllers' sensor and faults; [cards]: the touch
// controller cards on the bus. Every line is checked as the profile is read,
// so a bad one is named with its line, and goes into the module's struct:
// profile.module<SimOptions>() (parseSimOptions) and
// profile.module<BusCardSettings>() (the cards as written; parseCardSection
// reads them when the PC is built, once the bus and the COM ports are known).
#pragma once

#include "platform/machine/settings.h"

namespace vt {

const SettingsSection& touchSettings();
const SettingsSection& cardSettings();

}  // namespace vt
