// [sound]: the Sound Blaster card, its resources and its parts. The PC's
// assembly reads them as profile.module<SoundBlasterSettings>().
#pragma once

#include <cstdint>

#include "platform/devices/opl2_core.h"
#include "platform/machine/settings.h"

namespace vt {

// The card as [sound] describes it: blaster, base, irq and dma, and
// `dsp = no` (the DSP never answers reset), `fm = no` (no FM part) and
// `fm_core` (the OPL2's synthesis core).
struct SoundBlasterSettings {
    bool present = true;
    uint16_t base = 0x220;
    int irq = 5, dma = 1;
    bool dspAnswers = true;  // false: a DSP that never answers its reset
    bool fm = true;          // false: a card without its FM part
    opl::FmCore fmCore = opl::FmCore::Nuked;
    bool operator==(const SoundBlasterSettings&) const = default;
};

const SettingsSection& soundBlasterSettingsSection();

}  // namespace vt
