// The BIOS tick count (0040:006Ch), as programs and services read it.
#pragma once

#include <cstdint>

#include "platform/hw/bios_data.h"
#include "platform/machine/guest.h"

namespace vt {

// Reads the tick count with interrupts held off, so the timer interrupt
// cannot change it between its two words; IF is left as it was.
//
// A program reading the tick itself is waiting for time to pass: the read
// counts as an empty poll (Guest::idlePoll), so a loop that waits for the
// tick to change reaches the next tick in one jump instead of creeping up to
// it. Inside a service the read is that service's business: the service
// reports an empty poll itself when it found nothing.
inline uint32_t readBiosTicks(Guest& m) {
    if (!m.inService()) m.idlePoll();
    bool wasEnabled = m.interruptsEnabled();
    m.cli();
    uint32_t ticks = m.mem().rd32(bda::at(bda::kTicks));
    if (wasEnabled) m.sti();
    return ticks;
}

}  // namespace vt
