// Time measured in BIOS clock ticks (0040:006Ch, 18.2 a second), as every
// program of the kit measures it: the count runs from 0 to 1800AFh and starts
// again at 0 at midnight, so an elapsed time is never a plain difference.
#pragma once

#include <cstdint>

#include "platform/hw/bios_data.h"
#include "lib/biosclock/bios_ticks.h"
#include "platform/machine/guest.h"

namespace vt {

// The ticks from the reading `earlier` to the later reading `later`. A later
// reading below the earlier one has passed midnight. A count set past the day
// (1800B0h or more, by a program through INT 1Ah) ends the day at the next
// tick, when the count goes to 0.
constexpr uint32_t ticksBetween(uint32_t earlier, uint32_t later) {
    if (later >= earlier) return later - earlier;
    if (earlier >= bda::kTicksPerDay) return later + 1;
    return later + (bda::kTicksPerDay - earlier);
}

// The reading `ticks` ticks before the reading `now`, across midnight: the
// start a wait of `ticks` would have had (ticks below a day).
constexpr uint32_t ticksBefore(uint32_t now, uint32_t ticks) {
    return now >= ticks ? now - ticks : now + (bda::kTicksPerDay - ticks);
}

// A wait timed from its start, for a polling loop.
class TickTimer {
public:
    explicit TickTimer(Guest& m) : m_(m), start_(readBiosTicks(m)) {}
    // Ticks since the start (or the last restart).
    uint32_t elapsed() const { return ticksBetween(start_, readBiosTicks(m_)); }
    void restart() { start_ = readBiosTicks(m_); }

private:
    Guest& m_;
    uint32_t start_;
};

}  // namespace vt
