// The 616 PC-bus card: two-port readings, 8-bit or 12-bit as its mode
// switches select, no pressure. A touch ends in silence: the card simply
// stops reporting when the finger lifts.
//
// Status port (+2): bit 7 report ready, bit 6 first half shown, bit 1 the
// mode switches are in no valid setting, bit 0 8-bit readings.
#pragma once

#include "platform/sim/card_two_port.h"

namespace vt {

class Card616 final : public TwoPortCard {
public:
    static constexpr uint16_t kPortCount = 3;

    Card616(const DeviceContext& ctx, Glass& glass, const SimOptions& options, uint16_t base, int irq, bool eightBitSwitch,
            bool switchFault);

protected:
    uint8_t setupBits() const override;
    void touchReading(const SensorReading& r) override;
    void fingerLifted() override {}
    void idleReport() override;

private:
    bool eightBit_;
    TwoPortReport last_;
};

}  // namespace vt
