// The screen command's mode change: the BIOS mode, and on an EGA showing
// mode 2 or 3 with its 14-line font the cursor and underline treatment and
// the mode set once more. (The caller adds the pause.)
#pragma once

#include <cstdint>
#include <functional>

#include "platform/machine/guest.h"

namespace vt::tapster {

constexpr int kAdapterEga = 3;

void setScreenMode(Guest& m, const std::function<void(Regs&)>& videoBios, int adapterClass, uint8_t mode);

}  // namespace vt::tapster
