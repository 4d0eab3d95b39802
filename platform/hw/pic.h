// The two 8259A interrupt controllers of an AT as the BIOS sets them up:
// IRQ 0-7 on the master at vectors 08h-0Fh, IRQ 8-15 on the slave at
// 70h-77h, the slave cascaded into the master's line 2. Ports, the
// end-of-interrupt command and the arithmetic from an IRQ to its vector and
// mask bit, for the controller model and the programs that hook a line.
#pragma once

#include <cstdint>

namespace vt::pic {

constexpr uint16_t kMasterCommand = 0x20, kMasterMask = 0x21;
constexpr uint16_t kSlaveCommand = 0xA0, kSlaveMask = 0xA1;
constexpr uint8_t kEoi = 0x20;  // OCW2: non-specific end of interrupt
constexpr uint8_t kMasterVectorBase = 0x08, kSlaveVectorBase = 0x70;
constexpr int kCascadeLine = 2;

constexpr bool onSlave(int irq) { return irq >= 8; }
constexpr uint8_t vectorOf(int irq) {
    return uint8_t(onSlave(irq) ? kSlaveVectorBase + (irq - 8) : kMasterVectorBase + irq);
}
// The interrupt mask register holding the line, and its bit there.
constexpr uint16_t maskPortOf(int irq) { return onSlave(irq) ? kSlaveMask : kMasterMask; }
constexpr uint8_t maskBitOf(int irq) { return uint8_t(1u << (irq & 7)); }

static_assert(vectorOf(0) == 0x08 && vectorOf(7) == 0x0F && vectorOf(8) == 0x70 && vectorOf(15) == 0x77);
static_assert(maskPortOf(4) == 0x21 && maskPortOf(10) == 0xA1 && maskBitOf(10) == 0x04);

}  // namespace vt::pic
