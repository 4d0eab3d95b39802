/*
 * Sends the 630's three-byte touch reports and runs its command interpreter, a three-state machine
 * over attention, command and parameter bytes. Each accepted byte is acknowledged; an unknown
 * command silently returns it to waiting for attention.
 */
#include "platform/sim/controller_630.h"

#include <string_view>

namespace vt {

Controller630::Controller630(Glass& glass, const SimOptions& options)
    : SerialTouchController(glass, options, {kReportPeriod, 3}) {}

// Shifting by 4 keeps the top eight of twelve bits: 2173 becomes 135.
std::array<uint8_t, 3> Controller630::packet(int x, int y) { return {kStart, uint8_t(x >> 4), uint8_t(y >> 4)}; }

void Controller630::reportTouch(const SensorReading& r) { send(packet(r.x, r.y)); }

void Controller630::acknowledge() {
    // The wrong-replies fault answers each byte with 02h, so a three-byte command draws 02h three
    // times.
    uint8_t ack = faults().wrongReplies ? kWrongAcknowledge : kAcknowledge;
    send(std::span(&ack, 1));
}

void Controller630::receive(uint8_t byte, const LineFormat&) {
    if (silent()) return;
    switch (expect_) {
    case Expect::Attention:
        if (byte != kAttention) return;  // not addressed to the command interpreter
        acknowledge();
        expect_ = Expect::Command;
        return;
    case Expect::Command:
        if (byte != kSetRate && byte != kReportRevision) {
            expect_ = Expect::Attention;  // unknown command: no acknowledgement
            return;
        }
        command_ = byte;
        acknowledge();
        expect_ = Expect::Parameter;
        return;
    case Expect::Parameter:
        // The parameter is acknowledged before any revision text, so the text follows the
        // acknowledgement on the line.
        acknowledge();
        expect_ = Expect::Attention;
        if (command_ == kSetRate) rateCode_ = byte;
        if (command_ == kReportRevision) {
            std::string_view text = kRevisionText;
            send(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        }
        return;
    }
}

}  // namespace vt
