// Simulated serial touch controllers (615, 630, 730/7302 and the serial
// Vireo models), as far-side devices of a COM port.
#pragma once

#include <memory>
#include <string>

#include "platform/devices/serial_line.h"
#include "platform/machine/machine.h"
#include "platform/sim/glass.h"
#include "platform/sim/sim_options.h"

namespace vt {

// The controller for a model number ("7210", "615", ...), or nullptr with
// `error` set for a model that is not a serial controller.
std::unique_ptr<SerialDevice> makeSimulatedSerialController(const std::string& model, Machine& m, Glass& glass,
                                                            const SimOptions& options, std::string& error);

}  // namespace vt
