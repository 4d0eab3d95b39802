// The 730 (and 7302): six-byte packets of X, Y and pressure Z. The first byte
// carries the top bits 11 so a packet start is recognisable; X and Y are two
// six-bit halves, Z the last byte (kept below C0h). The end of a touch is a
// packet with Z = 0 at the last position. It does not echo.
//
// Commands are 55h, 3Fh and the command number n. Each is announced with a
// six-byte reply of the values 0, n, 0. Command 1 (identification) then
// sends two more six-byte replies: the revision major and minor, and the
// self-test code (the second configured self-test byte). The diagnostic
// commands send lists of four-byte reports (the first four bytes of the
// six-byte layout: two 12-bit values), each list closed by the end marker
// pair FFFh, FFFh: 2 the gain levels and P3 to P9, 3 to 5 waves A to C,
// 6 the values Q1 to Q10.
#pragma once

#include <array>
#include <vector>

#include "platform/sim/acoustic_diagnostics.h"
#include "platform/sim/serial_touch_controller.h"

namespace vt {

class Controller730 : public SerialTouchController {
public:
    Controller730(Glass& glass, const SimOptions& options);
    void receive(uint8_t byte, const LineFormat& format) override;

    static constexpr Nanos kReportPeriod = 10 * kMillisecond;  // 100 reports a second
    static constexpr uint8_t kLeadIn[2] = {0x55, 0x3F};  // then the command number
    static constexpr uint16_t kEndMarker = 0xFFF;
    static constexpr int kRevisionMajor = 2, kRevisionMinor = 5;
    static constexpr int kMaxPressure = 0xBF;

    // Three values v1, v2, v3 in the six-byte layout: a touch is X, Y, Z.
    static std::array<uint8_t, 6> packet(int v1, int v2, int v3);

private:
    void reportTouch(const SensorReading& r) override;
    void reportLift(const SensorReading& r) override;
    void command(uint8_t n);
    void sendReports(const std::vector<acoustic::Sample>& reports, bool endMarker = true);

    acoustic::Diagnostics diagnostics_;
    size_t leadInSeen_ = 0;  // bytes of the lead-in received in order
};

}  // namespace vt
