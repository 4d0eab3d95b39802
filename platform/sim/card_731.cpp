#include "platform/sim/card_731.h"

namespace vt {

Card731::Card731(const DeviceContext& ctx, Glass& glass, const SimOptions& options, uint16_t base, int irq, int mode,
                 bool switchFault)
    : TwoPortCard(ctx, glass, options, base, kPortCount, irq, switchFault), mode_(mode),
      lastTouchMode_(mode == kModeIdentify ? kModeTouchZ : mode) {
    powerOn();
}

uint8_t Card731::setupBits() const {
    return uint8_t((mode_ << 3) | (eightBit() ? kEightBit : 0) | (switchFault() ? kSwitchFault : 0));
}

uint8_t Card731::extraPort(int offset) {
    if (offset != 3) return 0xFF;
    stepMode();
    return 0;
}

void Card731::stepMode() {
    if (faults().silent) return;
    mode_ = (mode_ + 1) % kModeCount;
    discardQueuedReports();
    queueReport(TwoPortReport{0, uint16_t(mode_), 0});
    if (touchMode()) {
        lastTouchMode_ = mode_;
        return;
    }
    // The self-test code is the second byte of the pair the card's
    // controller reports (the one the driver shows as "code").
    queueReport(TwoPortReport{kRevisionMajor, kRevisionMinor, 0});
    queueReport(TwoPortReport{faults().selfTest[1], uint16_t(lastTouchMode_), 0});
}

void Card731::touchReading(const SensorReading& r) {
    if (!touchMode()) return;
    last_ = TwoPortReport{units(r.x), units(r.y), eightBit() ? uint8_t(0) : pressureNibble(r.z), eightBit()};
    queueTouchReport(last_);
}

void Card731::fingerLifted() {
    if (mode_ != kModeTouchZ) return;
    last_.z = 0;
    queueReport(last_);
}

// A card that keeps reporting sends its last point, without pressure.
void Card731::idleReport() {
    if (!touchMode()) return;
    last_.z = 0;
    queueTouchReport(last_);
}

}  // namespace vt
