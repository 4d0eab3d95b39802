// The one rule for where devices of the machine profile may sit: no two of
// them (a COM port's UART, a touch card) may answer the same I/O port, or
// the one plugged in last would silently take the ports from the other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/profile.h"

namespace vt {

// The I/O ports one device of the profile answers, and the profile key that
// put it there.
struct PortClaim {
    std::string section;  // "serial", "cards"
    std::string key;      // "com1", "card2", "slot3"
    uint32_t first = 0;
    uint32_t count = 0;
};

// The first claim whose ports overlap those of an earlier one, as
// "[cards] card2: its ports overlap those of com1"; "" when none do.
std::string findPortOverlap(const std::vector<PortClaim>& claims);

// The eight ports of each COM port's UART (none for a port set to "none").
std::vector<PortClaim> comPortClaims(const MachineProfile& profile);

// What the PC's own devices take before any card: the COM ports' UARTs,
// then the Sound Blaster's sixteen ports from its base ("blaster") and,
// with its FM part, the AdLib pair at 388h ("fm").
std::vector<PortClaim> onboardPortClaims(const MachineProfile& profile);

}  // namespace vt
