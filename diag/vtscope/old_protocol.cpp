#include "diag/vtscope/old_protocol.h"

#include "lib/biosclock/elapsed_ticks.h"

namespace vt::vtscope {

namespace {

constexpr uint16_t kEndMarker12 = 0xFFF, kEndMarker8 = 0xFF;
constexpr uint32_t kTouchClearTicks = 275;
constexpr int kSerialAttempts = 5;
// Bounds on lists and retries, so a controller that never stops talking or
// never gets in step cannot hold the program forever: far more than any
// controller sends in one list, or any card has modes.
constexpr int kMaxListReports = 10000;
constexpr int kMaxResyncs = 64;
constexpr int kMaxLeadingBytes = 500;

class SerialTransport final : public OldTransport {
public:
    explicit SerialTransport(SerialLine& line) : line_(line) {}

    std::optional<OldReport> read() override {
        uint8_t b[4];
        for (int skipped = 0;; ++skipped) {
            auto lead = line_.readByte();
            if (!lead) return std::nullopt;
            if (*lead >= 0xC0) {
                b[0] = *lead;
                break;
            }
            if (skipped >= kMaxLeadingBytes) return std::nullopt;
        }
        for (int i = 1; i < 4; ++i) {
            auto next = line_.readByte();
            if (!next) return std::nullopt;
            b[i] = *next;
        }
        return OldReport{uint16_t(64 * (b[0] & 0x3F) + (b[1] & 0x3F)), uint16_t(64 * (b[2] & 0x3F) + (b[3] & 0x3F))};
    }

    void sendCommand(int n) override {
        line_.guest().delay(20 * kMillisecond);
        line_.send(0x55);
        line_.send(0x3F);
        line_.send(uint8_t(n));
    }

    bool pending() override { return line_.takeWaiting().has_value(); }
    uint16_t endMarker() const override { return kEndMarker12; }
    bool serial() const override { return true; }

private:
    SerialLine& line_;
};

class BusTransport final : public OldTransport {
public:
    BusTransport(Guest& m, uint16_t base) : m_(m), base_(base) {}

    std::optional<OldReport> read() override {
        TickTimer timer(m_);
        uint16_t a = 0, b = 0;
        for (;;) {
            uint8_t s = status();
            if (s & kReady) {
                if (s & kEightBit) {
                    eightBit_ = true;
                    uint16_t v1 = in(0);
                    return OldReport{v1, in(1)};
                }
                if (s & kFirstHalf) {
                    a = in(0);
                    b = in(1);
                    // The second half follows: status 80h to BFh.
                    while (!secondHalfShown(status())) {
                        if (timer.elapsed() >= kByteTicks) return std::nullopt;
                        m_.delay(kMillisecond);
                    }
                    continue;
                }
                eightBit_ = false;
                uint16_t c = in(0), d = in(1);
                return OldReport{uint16_t(16 * a + (b >> 4)), uint16_t(16 * c + (d >> 4))};
            }
            if (timer.elapsed() >= kByteTicks) return std::nullopt;
            m_.delay(kMillisecond);
        }
    }

    // Reading the command port is the request; the card steps by itself.
    void sendCommand(int) override { in(3); }
    bool pending() override { return status() & kReady; }
    void afterDrain() override {
        TickTimer timer(m_);
        while (secondHalfShown(in(0)) && timer.elapsed() < kByteTicks) m_.delay(kMillisecond);
    }
    uint16_t endMarker() const override { return eightBit_ ? kEndMarker8 : kEndMarker12; }
    bool serial() const override { return false; }

private:
    static constexpr uint8_t kReady = 0x80, kFirstHalf = 0x40, kEightBit = 0x01;
    static bool secondHalfShown(uint8_t v) { return v >= 0x80 && v <= 0xBF; }
    uint8_t in(int offset) { return m_.in8(uint16_t(base_ + offset)); }
    uint8_t status() { return in(2); }

    Guest& m_;
    uint16_t base_;
    bool eightBit_ = false;
};

}  // namespace

std::unique_ptr<OldTransport> serialTransport(SerialLine& line) { return std::make_unique<SerialTransport>(line); }
std::unique_ptr<OldTransport> busTransport(Guest& m, uint16_t base) { return std::make_unique<BusTransport>(m, base); }

bool OldProtocol::isEndMarker(const OldReport& r) const {
    uint16_t marker = t_.endMarker();
    return r.first == marker && r.second == marker;
}

void OldProtocol::drainReports() {
    for (int i = 0; i < kMaxListReports; ++i) {
        auto r = t_.read();
        if (!r || isEndMarker(*r)) break;
    }
    t_.afterDrain();
}

// Reports still coming from a touch are read away; a touch that does not
// end within 275 ticks fails.
bool OldProtocol::waitTouchClear() {
    if (!t_.pending()) return true;
    TickTimer timer(m_);
    while (t_.read()) {
        if (timer.elapsed() > kTouchClearTicks) return false;
    }
    return true;
}

// Sends command n until a report answers it with n as its second value.
bool OldProtocol::select(int n) {
    if (!waitTouchClear()) return false;
    if (t_.serial()) {
        for (int attempt = 0; attempt < kSerialAttempts; ++attempt) {
            t_.sendCommand(n);
            auto r = t_.read();
            if (r && r->second == n) return true;
            if (r) drainReports();
        }
        return false;
    }
    t_.sendCommand(n);
    auto r = t_.read();
    if (!r) return false;
    if (r->second == n) return true;
    drainReports();
    // Out of step: the card steps through its commands until it announces n.
    for (int i = 0; i < kMaxResyncs; ++i) {
        t_.sendCommand(n);
        r = t_.read();
        if (!r) return false;
        if (r->first == 0 && r->second == n) return true;
        drainReports();
    }
    return false;
}

// Samples until the end-marker pair, which is stored as the last sample;
// samples past the wave's room are read and dropped.
bool OldProtocol::readList(Wave& wave) {
    for (int i = 0; i < kMaxListReports; ++i) {
        auto r = t_.read();
        if (!r) return false;
        wave.add(r->first, r->second);
        if (isEndMarker(*r)) return true;
    }
    return false;
}

bool OldProtocol::runCommand(int n, AcqRecord& rec) {
    if (n >= 7) {
        drainReports();
        return true;
    }
    if (!select(n)) return false;
    OldReport r[5];
    auto readReports = [&](int count) {
        for (int i = 0; i < count; ++i) {
            auto got = t_.read();
            if (!got) return false;
            r[i] = *got;
        }
        return true;
    };
    switch (n) {
    case 1:
        if (!readReports(2)) return false;
        rec.romFirst = r[0].first, rec.romSecond = r[0].second;
        rec.selfTestFlags = r[1].first, rec.selfTestSecond = r[1].second;
        drainReports();
        return true;
    case 2:
        if (!readReports(5)) return false;
        rec.xAgc = r[0].first, rec.yAgc = r[0].second;
        rec.p[0] = r[1].first, rec.p[1] = r[1].second;  // P3, P4
        rec.p[2] = r[2].first, rec.p[3] = r[2].second;  // P5, P6
        rec.p[4] = r[3].first, rec.p[5] = r[3].second;  // P7, P8
        rec.p[6] = r[4].first;                          // P9
        drainReports();
        return true;
    case 6:
        if (!readReports(5)) return false;
        rec.q[0] = r[0].first, rec.q[1] = r[0].second;
        rec.q[4] = r[1].first, rec.q[5] = r[1].second;
        rec.q[2] = r[2].first, rec.q[3] = r[2].second;
        rec.q[6] = r[3].first, rec.q[7] = r[3].second;
        rec.q[8] = r[4].first, rec.q[9] = r[4].second;
        drainReports();
        return true;
    default: return readList(rec.waves[size_t(n - 3)]);
    }
}

}  // namespace vt::vtscope
