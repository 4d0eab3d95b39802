// How the BIOS beeps: timer channel 2 as a square wave at `divisor` of the
// timer's clock, gated to the speaker through port 61h for `length`, then
// port 61h as it was.
#pragma once

#include <cstdint>

#include "platform/hw/pit.h"
#include "platform/machine/machine.h"

namespace vt {

inline void speakerBeep(Machine& m, uint16_t divisor, Nanos length) {
    m.out8(pit::kControl, pit::kChannel2SquareWave);
    m.out8(pit::kChannel2, uint8_t(divisor));
    m.out8(pit::kChannel2, uint8_t(divisor >> 8));
    uint8_t portB = m.in8(pit::kPortB);
    m.out8(pit::kPortB, uint8_t(portB | pit::kPortBSpeakerOn));
    m.delay(length);
    m.out8(pit::kPortB, uint8_t(portB & ~pit::kPortBSpeakerOn));
}

}  // namespace vt
