/*
 * Encodes the 730's six-byte touch and lift packets and serves its numbered commands. receive
 * counts how much of the two-byte lead-in 55h 3Fh has arrived in order and hands the byte after it
 * to command. command first announces the number, then sends identification replies or diagnostic
 * lists drawn from acoustic diagnostics computed once at construction.
 */
#include "platform/sim/controller_730.h"

#include <algorithm>

namespace vt {

Controller730::Controller730(Glass& glass, const SimOptions& options)
    : SerialTouchController(glass, options, {kReportPeriod, 6}), diagnostics_(acoustic::diagnostics(options.waveSamples)) {}

// V1 carries the 11 tag and V2 the 01 tag, while bytes 4 and 5 have none. For example, 2173 splits
// into 0xC0 | 33 = E1h and 0x80 | 61 = BDh.
std::array<uint8_t, 6> Controller730::packet(int v1, int v2, int v3) {
    return {uint8_t(0xC0 | ((v1 >> 6) & 0x3F)), uint8_t(0x80 | (v1 & 0x3F)), uint8_t(0x40 | ((v2 >> 6) & 0x3F)),
            uint8_t(v2 & 0x3F),                  uint8_t((v3 >> 6) & 0x3F),  uint8_t(v3 & 0x3F)};
}

void Controller730::reportTouch(const SensorReading& r) {
    auto p = packet(r.x, r.y, 0);
    // Clamped to 1..BFh, so a touch never carries the Z = 0 that marks a lift and never reaches
    // C0h; a pressure of 0 is sent as 1.
    p[5] = uint8_t(std::clamp(r.z, 1, kMaxPressure));  // Z is the whole last byte
    send(p);
}

void Controller730::reportLift(const SensorReading& r) { send(packet(r.x, r.y, 0)); }

void Controller730::receive(uint8_t byte, const LineFormat&) {
    if (silent()) return;
    // The lead-in is complete, so this byte is taken as the command number, whatever it is.
    if (leadInSeen_ == std::size(kLeadIn)) {
        leadInSeen_ = 0;
        command(byte);
        return;
    }
    if (byte == kLeadIn[leadInSeen_])
        ++leadInSeen_;
    else
        leadInSeen_ = byte == kLeadIn[0] ? 1 : 0;
}

void Controller730::command(uint8_t n) {
    // With wrong-replies the announcement carries n + 1, for example 2 for command 1.
    send(packet(0, faults().wrongReplies ? n + 1 : n, 0));
    const acoustic::Diagnostics& d = diagnostics_;
    switch (n) {
    case 1:
        send(packet(kRevisionMajor, kRevisionMinor, 0));
        send(packet(faults().selfTest[1], 0, 0));
        break;
    case 2:
        sendReports({{d.xAgc, d.yAgc}, {d.p[0], d.p[1]}, {d.p[2], d.p[3]}, {d.p[4], d.p[5]}, {d.p[6], 0}});
        break;
    case 3:
        // With stopsMidWave only the first half of wave A is sent, and no end marker follows.
        if (faults().stopsMidWave) {
            const auto& wave = d.waves[0];
            sendReports({wave.begin(), wave.begin() + ptrdiff_t(wave.size() / 2)}, false);
            break;
        }
        [[fallthrough]];
    case 4:
    // n − 3 maps commands 3, 4 and 5 to waves 0, 1 and 2.
    case 5: sendReports(d.waves[n - 3]); break;
    case 6:
        sendReports({{d.q[0], d.q[1]}, {d.q[4], d.q[5]}, {d.q[2], d.q[3]}, {d.q[6], d.q[7]}, {d.q[8], d.q[9]}});
        break;
    default: break;
    }
}

void Controller730::sendReports(const std::vector<acoustic::Sample>& reports, bool endMarker) {
    auto report = [this](uint16_t a, uint16_t b) {
        // Masking with FFFh keeps 12 bits for the two values, and only the first four bytes of the
        // packet go out.
        auto p = packet(a & kEndMarker, b & kEndMarker, 0);
        send(std::span(p.data(), 4));
    };
    for (const acoustic::Sample& r : reports) report(r.first, r.second);
    if (endMarker) report(kEndMarker, kEndMarker);
}

}  // namespace vt
