// [machine]: the bus, the processor class and the conventional memory.
#pragma once

#include "platform/machine/settings.h"

namespace vt {

const SettingsSection& machineSettings();

}  // namespace vt
