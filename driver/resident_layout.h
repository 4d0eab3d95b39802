// Where the resident driver keeps its entry points and records, as offsets
// in its data segment (the paragraph after its program prefix). The ring
// buffer follows the fixed part, and the driver's private stack follows the
// ring buffer.
#pragma once

#include <cstdint>

namespace vt::vtdrvr::layout {

constexpr uint16_t kEntry = 0x00;               // short jump, "VTDRVR", 0, far-call entry at +9
constexpr uint16_t kByteCallEntry = 0x0C;       // an outside port module's far call with a byte
constexpr uint16_t kByteInterruptEntry = 0x0E;  // the same from the module's interrupt routine
constexpr uint16_t kControllerInterrupt = 0x10; // the routine on the controller's IRQ vector
constexpr uint16_t kReturnAtOnce = 0x12;        // the default port hooks
constexpr uint16_t kDefaultHooks = 0x20;        // the built-in PortHooks record
constexpr uint16_t kDriverInfo = 0x40;
constexpr uint16_t kControllerInfo = 0x90;
constexpr uint16_t kPacketImage = 0xA4;         // 10 bytes
constexpr uint16_t kRingBuffer = 0xB0;
constexpr uint16_t kEntryBytes = 16;            // one ring-buffer slot
constexpr uint16_t kStackBytes = 512;

constexpr uint16_t stackBottom(uint16_t bufferSize) { return uint16_t(kRingBuffer + bufferSize * kEntryBytes); }
constexpr uint16_t stackTop(uint16_t bufferSize) { return uint16_t(stackBottom(bufferSize) + kStackBytes); }
// Paragraphs the resident driver keeps, its program prefix included.
constexpr uint16_t residentParas(uint16_t bufferSize) { return uint16_t(0x10 + (stackTop(bufferSize) + 15) / 16); }

}  // namespace vt::vtdrvr::layout
