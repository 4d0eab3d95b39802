// Simulated touch controller cards on the PC bus (616, 731/7525/7535,
// 7601/7201) and the Micro Channel (7702/7202), from the [cards] section of
// the machine profile.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine/device_context.h"
#include "platform/machine/profile.h"
#include "platform/sim/glass.h"
#include "platform/sim/sim_options.h"

namespace vt {

// [cards] as the profile gives it: each card's key ("card1", "slot3") and
// its line as written. A line is checked on its own as the profile is read;
// whether the cards fit the machine's bus and keep off each other's ports and
// the COM ports' is seen when the PC is built (makeBusCards), once [machine]
// and [serial] are known wherever they stand in the file.
struct BusCardSettings {
    std::map<std::string, std::string> cards;
    bool operator==(const BusCardSettings&) const = default;
};

// Something plugged into the machine's bus: a controller card, or on a Micro
// Channel machine the POS set-up registers the cards answer through. It
// claims its ports and IRQ line while it lives.
class BusCard {
public:
    virtual ~BusCard() = default;
};

// Every card the profile names, or an error message in `error` (naming the
// [cards] key at fault, such as a card on the ports of a COM port's UART or
// of another card) and no cards. On a Micro Channel machine the first
// element is the POS set-up logic (ports 94h, 96h, 100h-107h), present even
// with no cards, so the BIOS slot services always have registers to open.
std::vector<std::unique_ptr<BusCard>> makeBusCards(const DeviceContext& ctx, Glass& glass, const MachineProfile& profile,
                                                  const SimOptions& options, std::string& error);

}  // namespace vt
