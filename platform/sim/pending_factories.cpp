// Scaffolding until the simulated controllers land: every request fails with
// a clear message. Replaced by the real factories.
#include "platform/sim/bus_cards.h"
#include "platform/sim/serial_controllers.h"

namespace vt {

std::unique_ptr<SerialDevice> makeSimulatedSerialController(const std::string& model, Machine&, Glass&,
                                                            const SimOptions&, std::string& error) {
    error = "no simulated controller \"" + model + "\" in this build";
    return nullptr;
}

std::vector<std::unique_ptr<BusCard>> makeBusCards(Machine&, Glass&, const MachineProfile&, const SimOptions&,
                                                  std::string&) {
    return {};
}

std::string parseSimOptions(const std::map<std::string, std::string>&, SimOptions&) { return ""; }

}  // namespace vt
