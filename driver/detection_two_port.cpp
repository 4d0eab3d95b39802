// The two-port cards on the PC bus: the 616 and 731 checks, the 731's mode
// stepping and identification, and the report reading they share.
#include "driver/detection_session.h"

namespace vt::vtdrvr::detection {

namespace {

constexpr int kStatus = 2, kModeStep = 3;
constexpr uint8_t kReady = 0x80, kFirstHalf = 0x40;
constexpr uint8_t kBad616 = 0x02;  // the mode switches are in no valid setting
constexpr uint8_t kBad731 = 0x3B;  // not in 12-bit/Z mode, or switches wrong
constexpr int kMaxReportsInARow = 100;
constexpr uint16_t kIdentifyMode = 1;
constexpr uint16_t kNoValue = 0xFFF;

struct CardReport {
    uint16_t first = 0, second = 0;
    uint8_t nibble = 0;
};

uint16_t halfValue(Session& s) { return uint16_t(s.in(0) * 16 + s.in(1) / 16); }

// One complete report if one arrives within the time-out.
std::optional<CardReport> readReport(Session& s) {
    CardReport r;
    bool complete = false;
    s.waitTicks(kWaitTicks, [&] {
        uint8_t status = s.in(kStatus);
        if (!(status & kReady)) return false;
        if (status & kFirstHalf) {
            r.first = halfValue(s);
            s.waitTicks(kWaitTicks, [&] { return !(s.in(kStatus) & kFirstHalf); });
            return false;
        }
        uint8_t low = s.in(1);
        r.second = uint16_t(s.in(0) * 16 + low / 16);
        r.nibble = low & 0x0F;
        complete = true;
        return true;
    });
    if (!complete) return std::nullopt;
    s.waitTicks(kWaitTicks, [&] { return (s.in(kStatus) & (kReady | kFirstHalf)) != kReady; });
    return r;
}

bool pcBusChecks(Session& s, uint8_t badBits, const char* message) {
    if (isMicroChannel(s.m)) return s.fail(kNoPcBus);
    if (s.in(kStatus) & badBits) return s.fail(message);
    return true;
}

// Steps the card's mode until a report announces `mode`; false when a
// report is missing.
bool selectMode(Session& s, uint16_t mode) {
    bool selected = false;
    s.waitTicks(kWaitTicks, [&] {
        s.in(kModeStep);
        std::optional<CardReport> r = readReport(s);
        selected = r && r->second == mode;
        return !r || selected;
    });
    return selected;
}

void settle(Session& s) {
    TickTimer timer(s.m);
    while (timer.elapsed() < kWaitTicks) {
        std::optional<CardReport> r = readReport(s);
        if (!r || r->first == kNoValue || r->second == kNoValue) break;
    }
    s.waitTicks(kWaitTicks, [&] { return (s.in(kStatus) & (kReady | kFirstHalf)) != kReady; });
}

}  // namespace

bool procedure616(Session& s) {
    return pcBusChecks(s, kBad616,
                       "Controller not found at Base I/O Port address or has incorrect mode switches.");
}

bool procedure731(Session& s) {
    if (!pcBusChecks(s, kBad731, "Controller not found at Base I/O Port address or is not in 12-bit/Z-mode."))
        return false;
    if (!s.request.programSetup) return true;
    int inARow = 0;
    while (readReport(s)) {
        if (++inARow == kMaxReportsInARow) return true;  // keeps reporting: left as it is
    }
    if (!selectMode(s, kIdentifyMode)) return true;
    CardReport revision = readReport(s).value_or(CardReport{});
    CardReport selfTest = readReport(s).value_or(CardReport{});
    settle(s);
    selectMode(s, selfTest.second);
    settle(s);
    printOrvataReport(s, revision.first, revision.second, uint8_t(selfTest.first));
    return true;
}

}  // namespace vt::vtdrvr::detection
