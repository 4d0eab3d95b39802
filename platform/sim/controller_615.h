// The 615: four-byte packets of two 12-bit coordinates, six bits a byte, the
// two top bits of each byte counting down 11, 10, 01, 00 so that the first
// byte of a packet is recognisable. It takes no commands, echoes nothing and
// ends a touch by falling silent.
#pragma once

#include <array>

#include "platform/sim/serial_touch_controller.h"

namespace vt {

class Controller615 : public SerialTouchController {
public:
    Controller615(Glass& glass, const SimOptions& options);
    void receive(uint8_t, const LineFormat&) override {}

    static constexpr Nanos kReportPeriod = 20 * kMillisecond;  // 50 reports a second
    static std::array<uint8_t, 4> packet(int x, int y);

private:
    void reportTouch(const SensorReading& r) override;
};

}  // namespace vt
