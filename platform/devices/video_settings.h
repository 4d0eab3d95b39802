// [video]: the display adapter, the monitor and the VBE the video BIOS offers.
#pragma once

#include "platform/machine/settings.h"

namespace vt {

const SettingsSection& videoSettings();

}  // namespace vt
