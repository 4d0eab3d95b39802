// The 730: the 55h, 3Fh, 01h handshake answered by three six-byte replies
// (presence, revision, self-test), then the Orvata report.
#include "driver/detection_session.h"

namespace vt::vtdrvr::detection {

namespace {

constexpr uint8_t kHandshake[3] = {0x55, 0x3F, 0x01};
constexpr int kAttempts = 2;
constexpr int kPollAttempts = 30000;

struct Reply {
    uint16_t v1 = 0, v2 = 0, v3 = 0;
};

std::optional<Reply> readReply(Session& s) {
    std::array<uint8_t, 6> b{};
    for (uint8_t& byte : b) {
        std::optional<uint8_t> got;
        for (int i = 0; i < kPollAttempts && !got; ++i) got = receiveControllerByte(s);
        if (!got) return std::nullopt;
        byte = *got;
    }
    return Reply{uint16_t((b[0] & 0x3F) * 64 + (b[1] & 0x3F)), uint16_t((b[2] & 0x3F) * 64 + b[3]),
                 uint16_t(b[4] * 64 + b[5])};
}

// Waits until more than one tick has passed.
void waitPastTick(Session& s) {
    TickTimer timer(s.m);
    while (timer.elapsed() <= 1) s.m.yield();
}

// One attempt: false with `ended` set when sending failed.
bool attempt(Session& s, bool& ended) {
    for (uint8_t byte : kHandshake) {
        if (!sendControllerByte(s, byte)) {
            ended = true;
            return false;
        }
        if (byte != kHandshake[2]) waitPastTick(s);
    }
    std::optional<Reply> r = readReply(s);
    return r && r->v1 == 0 && r->v2 == 1 && r->v3 == 0;
}

}  // namespace

bool procedure730(Session& s) {
    for (int i = 0; i < kAttempts; ++i) {
        bool ended = false;
        if (attempt(s, ended)) {
            Reply revision = readReply(s).value_or(Reply{});
            Reply selfTest = readReply(s).value_or(Reply{});
            printOrvataReport(s, revision.v1, revision.v2, uint8_t(selfTest.v1));
            return true;
        }
        if (ended) return false;
    }
    return true;  // not identified: nothing is reported
}

}  // namespace vt::vtdrvr::detection
