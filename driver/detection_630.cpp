// The 630: line rate and revision commands, each byte acknowledged, and the
// revision text.
#include "driver/detection_session.h"

namespace vt::vtdrvr::detection {

namespace {

constexpr uint8_t kAttention = 0x01;
constexpr uint8_t kAcknowledge = 0x01;
constexpr uint8_t kSetRate = 0xC1;
constexpr uint8_t kReportRevision = 0xC5;
constexpr int kPollAttempts = 30000;
constexpr size_t kRevisionSize = 40;
constexpr size_t kShortRevision = 7;  // a text starting with R is cut here

uint8_t baudCode(uint32_t baudRate) {
    if (baudRate == 300) return 0x66;
    if (baudRate == 1200) return 0xE6;
    return 0xA6;
}

bool waitAcknowledge(Session& s) {
    for (int i = 0; i < kPollAttempts; ++i) {
        if (std::optional<uint8_t> b = receiveControllerByte(s)) {
            return *b == kAcknowledge || s.fail(kNotRespondingCorrectly);
        }
    }
    return s.fail(kNotResponding);
}

bool command(Session& s, uint8_t code, uint8_t parameter) {
    for (uint8_t byte : {kAttention, code, parameter}) {
        if (!sendControllerByte(s, byte) || !waitAcknowledge(s)) return false;
    }
    return true;
}

// The reply up to its line feed in a buffer of end markers ('$'); a text
// that starts with R is cut after seven characters and closed with CR LF.
// A controller that stops before the line feed ends it after the time-out.
std::string revisionText(Session& s) {
    std::string text(kRevisionSize, '$');
    size_t length = 0;
    while (length < kRevisionSize - 1) {
        std::optional<uint8_t> b;
        if (!s.waitTicks(kWaitTicks, [&] { return (b = receiveControllerByte(s)).has_value(); })) break;
        text[length++] = char(*b);
        if (text[0] == 'R' && length == kShortRevision) {
            text[7] = '\r';
            text[8] = '\n';
            break;
        }
        if (*b == 0x0A) break;
    }
    return text.substr(0, text.find('$'));
}

}  // namespace

bool procedure630(Session& s) {
    uint8_t code = baudCode(s.request.baudRate);
    if (!command(s, kSetRate, code)) return false;
    receiveControllerByte(s);
    if (!command(s, kReportRevision, code)) return false;
    std::string text = revisionText(s);
    if (!text.empty()) s.print("Controller revision level: " + text);
    return true;
}

}  // namespace vt::vtdrvr::detection
