// Scaffolding until the host serial bridge lands. Replaced by the real one.
#include "platform/host/serial_bridge.h"

namespace vt {

std::unique_ptr<SerialDevice> makeHostSerialBridge(const std::string& device, Machine&, std::string& error) {
    error = "host serial devices are not supported in this build (" + device + ")";
    return nullptr;
}

}  // namespace vt
