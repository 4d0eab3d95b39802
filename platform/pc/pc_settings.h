// The machine profile's sections: every module of the PC adds the one it
// declares beside its code.
#pragma once

#include "platform/machine/settings.h"

namespace vt {

const SettingsRegistry& pcSettings();

}  // namespace vt
