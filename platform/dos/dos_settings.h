// [dos]: the DOS version and the start date and time; [drives]: the host
// directories behind the drive letters.
#pragma once

#include "platform/machine/settings.h"

namespace vt {

const SettingsSection& dosSettings();
const SettingsSection& driveSettings();

}  // namespace vt
