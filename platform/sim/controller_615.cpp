/*
 * Builds the 615's four-byte touch packets: each 12-bit coordinate is split six bits a byte under
 * fixed top-bit tags, and one packet is sent per report.
 */
#include "platform/sim/controller_615.h"

namespace vt {

Controller615::Controller615(Glass& glass, const SimOptions& options)
    : SerialTouchController(glass, options, {kReportPeriod, 4}) {}

std::array<uint8_t, 4> Controller615::packet(int x, int y) {
    return {uint8_t(0xC0 | ((x >> 6) & 0x3F)), uint8_t(0x80 | (x & 0x3F)), uint8_t(0x40 | ((y >> 6) & 0x3F)),
            uint8_t(y & 0x3F)};
}

void Controller615::reportTouch(const SensorReading& r) { send(packet(r.x, r.y)); }

}  // namespace vt
