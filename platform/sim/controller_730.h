// The 730 (and 7302): six-byte packets of X, Y and pressure Z. The first byte
// carries the top bits 11 so a packet start is recognisable; X and Y are two
// six-bit halves, Z the last byte (kept below C0h). The end of a touch is a
// packet with Z = 0 at the last position. It does not echo.
//
// The handshake 55h, 3Fh, 01h is answered with three six-byte replies of
// three values each: 0, 1, 0 (present), the revision major and minor, and
// the self-test code (the second configured self-test byte).
#pragma once

#include <array>

#include "platform/sim/serial_touch_controller.h"

namespace vt {

class Controller730 : public SerialTouchController {
public:
    Controller730(Glass& glass, const SimOptions& options);
    void receive(uint8_t byte, const LineFormat& format) override;

    static constexpr Nanos kReportPeriod = 10 * kMillisecond;  // 100 reports a second
    static constexpr uint8_t kHandshake[3] = {0x55, 0x3F, 0x01};
    static constexpr int kRevisionMajor = 2, kRevisionMinor = 5;
    static constexpr int kMaxPressure = 0xBF;

    // Three values v1, v2, v3 in the six-byte layout: a touch is X, Y, Z.
    static std::array<uint8_t, 6> packet(int v1, int v2, int v3);

private:
    void reportTouch(const SensorReading& r) override;
    void reportLift(const SensorReading& r) override;

    size_t handshakeSeen_ = 0;  // bytes of the handshake received in order
};

}  // namespace vt
