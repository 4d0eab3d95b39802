// PortHooks: the record an outside port module hands to SetPortHooks when
// the driver's ComPort is 0. Offsets from its start: four far pointers to
// the module's enable, disable, start and stop routines, the base port and
// IRQ the driver copies, and the two byte entries the driver fills in.
#pragma once

#include <cstdint>

namespace vt::vtdrvr::port_hooks {
constexpr uint16_t kEnable = 0x00, kDisable = 0x04, kStart = 0x08, kStop = 0x0C;
constexpr uint16_t kBasePort = 0x14, kIrq = 0x16;
constexpr uint16_t kByteCallEntry = 0x18, kByteInterruptEntry = 0x1C;
constexpr uint16_t kSize = 0x20;
}  // namespace vt::vtdrvr::port_hooks
