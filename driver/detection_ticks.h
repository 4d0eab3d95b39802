// Time-outs in BIOS clock ticks (0040:006C), for polling loops.
#pragma once

#include <cstdint>

#include "lib/biosclock/elapsed_ticks.h"
#include "platform/machine/guest.h"

namespace vt::vtdrvr::detection {

// The time-out for waits that have no limit of their own.
inline constexpr uint32_t kWaitTicks = 2;

// Polls `ready` until it holds (true) or `n` ticks have passed (false).
template <class Ready>
bool waitTicks(Guest& m, uint32_t n, Ready ready) {
    TickTimer timer(m);
    while (!ready()) {
        if (timer.elapsed() >= n) return false;
    }
    return true;
}

}  // namespace vt::vtdrvr::detection
