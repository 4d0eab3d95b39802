#include "platform/sim/controller_730.h"

#include <algorithm>

namespace vt {

Controller730::Controller730(Glass& glass, const SimOptions& options)
    : SerialTouchController(glass, options, {kReportPeriod, 6}) {}

std::array<uint8_t, 6> Controller730::packet(int v1, int v2, int v3) {
    return {uint8_t(0xC0 | ((v1 >> 6) & 0x3F)), uint8_t(0x80 | (v1 & 0x3F)), uint8_t(0x40 | ((v2 >> 6) & 0x3F)),
            uint8_t(v2 & 0x3F),                  uint8_t((v3 >> 6) & 0x3F),  uint8_t(v3 & 0x3F)};
}

void Controller730::reportTouch(const SensorReading& r) {
    auto p = packet(r.x, r.y, 0);
    p[5] = uint8_t(std::clamp(r.z, 1, kMaxPressure));  // Z is the whole last byte
    send(p);
}

void Controller730::reportLift(const SensorReading& r) { send(packet(r.x, r.y, 0)); }

void Controller730::receive(uint8_t byte, const LineFormat&) {
    if (silent()) return;
    if (byte != kHandshake[handshakeSeen_]) {
        handshakeSeen_ = byte == kHandshake[0] ? 1 : 0;
        return;
    }
    if (++handshakeSeen_ < std::size(kHandshake)) return;
    handshakeSeen_ = 0;
    send(packet(0, faults().wrongReplies ? 2 : 1, 0));
    send(packet(kRevisionMajor, kRevisionMinor, 0));
    send(packet(faults().selfTest[1], 0, 0));
}

}  // namespace vt
