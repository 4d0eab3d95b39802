/*
 * Implements the 616 card on the shared two-port card base. It puts its 8-bit and switch-fault
 * status bits together and queues each touch reading, keeping the last one so that idle reports
 * repeat it.
 */
#include "platform/sim/card_616.h"

namespace vt {

Card616::Card616(const DeviceContext& ctx, Glass& glass, const SimOptions& options, uint16_t base, int irq, bool eightBitSwitch,
                 bool switchFault)
    : TwoPortCard(ctx, glass, options, base, kPortCount, irq, switchFault), eightBit_(eightBitSwitch) {
    powerOn();
}

uint8_t Card616::setupBits() const {
    return uint8_t((eightBit_ ? kEightBit : 0) | (switchFault() ? kSwitchFault : 0));
}

void Card616::touchReading(const SensorReading& r) {
    // The pressure field is always 0 on this card.
    last_ = TwoPortReport{units(r.x), units(r.y), 0, eightBit_};
    queueTouchReport(last_);
}

// A card that keeps reporting repeats the last point it saw.
void Card616::idleReport() { queueTouchReport(last_); }

}  // namespace vt
