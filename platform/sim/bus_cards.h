// Simulated touch controller cards on the PC bus (616, 731/7525/7535,
// 7601/7201) and the Micro Channel (7702/7202), from the [cards] section of
// the machine profile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/profile.h"
#include "platform/sim/glass.h"
#include "platform/sim/sim_options.h"

namespace vt {

// A card plugged into the machine; it claims its ports and IRQ line while it
// lives.
class BusCard {
public:
    virtual ~BusCard() = default;
};

// Every card the profile names, or an error message in `error`.
std::vector<std::unique_ptr<BusCard>> makeBusCards(Machine& m, Glass& glass, const MachineProfile& profile,
                                                  const SimOptions& options, std::string& error);

}  // namespace vt
