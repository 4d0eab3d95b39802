// [serial]: the four COM ports, their UARTs and what hangs on each.
#pragma once

#include "platform/machine/settings.h"

namespace vt {

const SettingsSection& serialSettings();

}  // namespace vt
