// [sound]: the Sound Blaster card, its resources and its parts.
#pragma once

#include "platform/machine/settings.h"

namespace vt {

const SettingsSection& soundBlasterSettingsSection();

}  // namespace vt
