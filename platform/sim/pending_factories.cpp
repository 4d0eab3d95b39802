// Scaffolding until the bus cards land: no card is plugged in. Replaced by
// the real factory.
#include "platform/sim/bus_cards.h"

namespace vt {

std::vector<std::unique_ptr<BusCard>> makeBusCards(Machine&, Glass&, const MachineProfile&, const SimOptions&,
                                                  std::string&) {
    return {};
}

}  // namespace vt
