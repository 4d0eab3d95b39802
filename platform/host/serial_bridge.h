// A COM port's far side that is a real serial device (or a pty) on the
// host: what the PC sends goes out of the host device, what arrives there
// reaches the PC, with the rate, framing and modem lines the guest programs.
#pragma once

#include <memory>
#include <string>

#include "platform/devices/serial_line.h"
#include "platform/machine/machine.h"

namespace vt {

// nullptr with `error` set when the device cannot be opened.
std::unique_ptr<SerialDevice> makeHostSerialBridge(const std::string& device, Machine& m, std::string& error);

}  // namespace vt
